/*
 * Builds the withdraw page inside a dialog frame and sends a withdrawal through the wallet
 * provider. The page is a notice when the server allows none of the table's methods. Otherwise it
 * is a form with an amount field, a bank row, a slider and quick buttons. The send button sits in
 * the frame's bottom bar in both cases. redraw keeps the bank row, shown amount and slider in line
 * with the typed text and the signed-in user, and runs on every edit and every auth change.
 * submitWithdraw checks the input with the static helpers, awaits the request and stops if the
 * dialog or frame has gone away meanwhile.
 */
#include "screens/dialogs/money/withdraw_dialog.h"

#include "models/user_model.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "providers/wallet_provider.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/style.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/style.h"
#include "shell/shell_style.h"
#include "shell/wrapped_text.h"
#include "widgets/elided_label.h"
#include "widgets/smart_cached_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace money_style;
namespace mw = money_widgets;

namespace {

// The balance, bound bank and bound account helpers read the signed-in user afresh on each call;
// with no user they give 0 or empty text.
double balance()
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    return user ? user->points() : 0.0;
}

QString boundBank()
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    return user ? user->boundBank() : QString();
}

QString boundAccountNumber()
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    return user ? user->boundAccountNumber() : QString();
}

QWidget* coin(QWidget* parent)
{
    CachedNetworkImage::Fields fields;
    fields.imageUrl = QStringLiteral("assets/images/coin.png");
    fields.width = kCoinSize;
    fields.height = kCoinSize;
    // Gives a coin-glyph label for the image to use in place of the picture.
    fields.fallbackBuilder = [](QWidget* p, const QString&, const QString&) -> QWidget* {
        return mw::label(QStringLiteral("🪙"), dialog_style::kYellowAccent, 28, false, p);
    };
    auto* image = new CachedNetworkImage(fields, parent);
    image->setFixedSize(kCoinSize, kCoinSize);
    return image;
}

} // namespace

WithdrawDialog::WithdrawDialog(DialogFrame* frame)
    : QWidget(frame->contentArea()), m_frame(frame),
      m_allowed(payment_methods::allowed(provider<GameProvider>().withdrawMethods())),
      m_send(new BusyButton(money_texts::kSend))
{
    // The dialog fills the frame's content area through a margin-free layout.
    auto* outer = new QVBoxLayout(frame->contentArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // m_allowed is set in the initialiser list, so it is known here; on the closed page the form's
    // widgets are never created.
    column->addWidget(m_allowed.isEmpty() ? buildClosed() : buildContent());

    mw::style(m_send, kGreenTop, kGreenBottom, kLightGreen, dialog_style::kWhite, 16);
    m_send->setFixedSize(kSendWidth, kSendHeight);
    frame->setBottomButton(m_send, kSendGap);
    // m_submitting drops taps while a request is in flight.
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (!m_submitting)
            submitWithdraw();
    });
    // Auth changes, such as a user reload after a withdrawal, refresh the bank row and the
    // slider's range.
    connect(&provider<AuthProvider>(), &AuthProvider::changed, this, &WithdrawDialog::redraw);
    // First fill; on the closed page redraw returns at once, since there is no amount field.
    redraw();
}

WithdrawDialog::~WithdrawDialog() = default;

WithdrawDialog* WithdrawDialog::open(QWidget* context)
{
    DialogFrameSpec frameSpec = dialog_frames::withdraw();
    frameSpec.tapClearsFocus = true;
    auto* frame = new DialogFrame(frameSpec, money_texts::kWithdrawTitle);
    auto* dialog = new WithdrawDialog(frame);
    // The dialog is built into the frame before the frame opens; nullptr reports that the frame
    // did not open.
    if (!DialogFrame::open(context, frame).isOpen())
        return nullptr;
    return dialog;
}

std::optional<QString> WithdrawDialog::checkWithdraw(double amount, double balance, const QString& boundAccountNumber)
{
    // Checks run in order and the first failure wins. e.g. 5000 with a balance of 0 reports the
    // minimum, not the balance. An amount equal to the balance passes.
    if (amount <= 0)
        return money_texts::kEnterAmount;
    if (amount < kMinimumWithdraw)
        return money_texts::kBelowMinimum;
    if (amount > balance)
        return money_texts::kNotEnoughPoints;
    if (boundAccountNumber.isEmpty())
        return money_texts::kPleaseBind;
    return std::nullopt;
}

QString WithdrawDialog::methodId(const QString& boundBank, const QList<PaymentMethod>& allowed)
{
    // A bound bank wins even if the server does not list it; failing that the first allowed method
    // is used, then the default id.
    if (!boundBank.isEmpty())
        return boundBank;
    if (!allowed.isEmpty())
        return allowed.front().id;
    return money_texts::kDefaultMethodId;
}

std::optional<QString> WithdrawDialog::bankRowText(const QString& boundBank, const QString& boundAccountNumber)
{
    // No row text without an account number, even when a bank is bound. e.g. bank "abc" and number
    // "123" give "ABC : 123" when "abc" is no table id.
    if (boundAccountNumber.isEmpty())
        return std::nullopt;
    return payment_methods::boundBankName(boundBank) + money_texts::kBoundSeparator + boundAccountNumber;
}

QString WithdrawDialog::maximumText(double balance)
{
    // Non-finite or non-positive balances show "0"; others are rounded down, e.g. 12345.9 gives
    // "12345".
    if (!std::isfinite(balance) || balance <= 0)
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::floor(balance)));
}

int WithdrawDialog::sliderMaximum(double balance)
{
    // At least 1, so the slider always has a positive span. e.g. 0.5 gives 1 and 25000.7 gives
    // 25000; 3e9 is capped at the int maximum.
    if (!std::isfinite(balance) || balance < 1)
        return 1;
    return static_cast<int>(std::min(std::floor(balance), 2147483647.0));
}

QWidget* WithdrawDialog::buildClosed()
{
    return mw::wrappedText(money_texts::kWithdrawClosed, dialog_style::kYellowAccent, 16, false, this);
}

QWidget* WithdrawDialog::rowBox(const QString& label, QWidget* value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("rowBox"));
    // A plain QWidget paints its style-sheet background only with this attribute, and the
    // object-name selector keeps the rule off the child label and field.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(kRowHeight);
    box->setStyleSheet(QStringLiteral("#rowBox { background: %1; border: 1px solid %2; border-radius: 6px; }")
                           .arg(mw::hex(kPanelFill), mw::rgba(dialog_style::kYellowAccentHalf)));
    auto* row = new QHBoxLayout(box);
    // Right margin only, so the label cell starts at the box's left edge.
    row->setContentsMargins(0, 0, 8, 0);
    QLabel* cell = mw::label(label, dialog_style::kWhite, 14, true, box);
    cell->setFixedWidth(kLabelCellWidth);
    cell->setAlignment(Qt::AlignCenter);
    row->addWidget(cell);
    row->addWidget(value, 1);
    return box;
}

QWidget* WithdrawDialog::buildContent()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* tabs = new QWidget(page);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setAttribute(Qt::WA_StyledBackground);
    tabs->setFixedWidth(kTabColumnWidth);
    tabs->setStyleSheet(QStringLiteral("#tabs { border-right: 1px solid %1; }").arg(mw::hex(dialog_style::kYellowAccent)));
    auto* tabColumn = new QVBoxLayout(tabs);
    tabColumn->setContentsMargins(0, 0, 8, 0);
    QPushButton* tab = mw::button(money_texts::kBankCardTab, kGoldTop, kGoldBottom, kGoldBottom, 0xFF000000, 16, tabs);
    tab->setFixedHeight(48);
    // The single tab is always drawn as selected, and clicking it only plays the tap sound.
    connect(tab, &QPushButton::clicked, this, [this] { HomeDialogs::playSound(this); });
    tabColumn->addWidget(tab);
    tabColumn->addStretch();
    row->addWidget(tabs);

    // No parent yet; scrolling later places it in the scroll area.
    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(10);

    m_amount = new QLineEdit;
    m_amount->setPlaceholderText(QStringLiteral("0"));
    m_amount->setAlignment(Qt::AlignCenter);
    // Only a hint to on-screen keyboards; the text is not validated here and is read through
    // parseAmount.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: transparent; border: none;"
                                           " font-size: 16px; font-weight: bold; }")
                                .arg(mw::hex(dialog_style::kYellowAccent)));
    // Every edit goes through redraw, whether it comes from typing, the slider, the clear button
    // or the maximum button.
    connect(m_amount, &QLineEdit::textChanged, this, &WithdrawDialog::redraw);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(rowBox(money_texts::kMoneyLabel, m_amount, right), 1);
    m_record = mw::button(money_texts::kWithdrawRecordButton, kPurple, kPurple, kPurple, dialog_style::kWhite, 12, right);
    m_record->setFixedHeight(kRowHeight);
    connect(m_record, &QPushButton::clicked, this, [this] { HomeDialogs::showWithdrawRecordDialog(this); });
    amountRow->addWidget(m_record);
    column->addLayout(amountRow);

    m_bank = mw::styled(new ElidedLabel, dialog_style::kWhite, 12, true);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(rowBox(money_texts::kBankLabel, m_bank, right), 1);
    m_bind = mw::button(money_texts::kBindBankButton, kPurple, kPurple, kPurple, dialog_style::kWhite, 12, right);
    m_bind->setFixedHeight(kRowHeight);
    connect(m_bind, &QPushButton::clicked, this, [this] { HomeDialogs::showBindBankCardDialog(this); });
    bankRow->addWidget(m_bind);
    column->addLayout(bankRow);

    WrappedText* notice =
        mw::wrappedText(money_texts::kWithdrawNotice1 + QLatin1Char('\n') + money_texts::kWithdrawNotice2,
                        dialog_style::kNoticeRed, 12, true, right);
    notice->setObjectName(QStringLiteral("withdrawNotice"));
    column->addWidget(notice);
    column->addWidget(buildAmountPanel(right));
    column->addStretch();

    row->addWidget(mw::scrolling(right, page), 1);
    return page;
}

QWidget* WithdrawDialog::buildAmountPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("amountPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#amountPanel { background: %1; border: 1px solid rgba(255, 255, 0, 153);"
                                        " border-radius: 8px; }")
                             .arg(mw::hex(kDeepFill)));
    auto* column = new QVBoxLayout(panel);
    column->addWidget(mw::label(money_texts::kWithdrawAmountHeading, dialog_style::kOrangeAccent, 14, true, panel));
    auto* row = new QHBoxLayout;
    row->addWidget(coin(panel));
    // The amount takes the row's free width, so that however long it grows the column keeps its
    // width and the buttons stay where they are.
    m_shown = mw::styled(new ElidedLabel(panel), dialog_style::kWhite, 24, true);
    // Starts as "0", the same text redraw shows for an empty field.
    m_shown->setText(QStringLiteral("0"));
    m_shown->setAlignment(Qt::AlignCenter);
    m_shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_shown, 1);
    m_clear = mw::button(QStringLiteral("✕"), kBackRed, kBackRed, kBackRed, dialog_style::kWhite, 14, panel);
    m_clear->setFixedSize(28, 28);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        // Clearing emits textChanged, so redraw puts "0" back in the shown amount and the slider
        // back at 0.
        m_amount->clear();
    });
    row->addWidget(m_clear);
    m_maximum = mw::button(money_texts::kMaximum, kPurple, kPurple, kPurple, dialog_style::kWhite, 12, panel);
    connect(m_maximum, &QPushButton::clicked, this, &WithdrawDialog::setMaximum);
    row->addWidget(m_maximum);
    column->addLayout(row);

    m_slider = new QSlider(Qt::Horizontal, panel);
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 6px; background: %1; border-radius: 3px; }"
                       " QSlider::sub-page:horizontal { background: %2; border-radius: 3px; }"
                       " QSlider::handle:horizontal { background: %2; width: 18px; margin: -6px 0; border-radius: 9px; }")
            .arg(mw::hex(kSliderInactive), mw::hex(dialog_style::kYellowAccent)));
    // Chain: a slider move calls onSliderMoved, which sets the text, which runs redraw, which sets
    // the slider value again under m_syncing.
    connect(m_slider, &QSlider::valueChanged, this, &WithdrawDialog::onSliderMoved);
    column->addWidget(m_slider);
    return panel;
}

void WithdrawDialog::setMaximum()
{
    HomeDialogs::playSound(this);
    // e.g. a balance of 25000.7 writes "25000"; as with any edit, redraw then moves the slider.
    m_amount->setText(maximumText(balance()));
}

void WithdrawDialog::onSliderMoved(int value)
{
    // redraw sets this while it moves the slider. Without it, that programmatic move would write
    // back into the field and loop through textChanged.
    if (m_syncing)
        return;
    m_amount->setText(QString::number(value));
}

void WithdrawDialog::redraw()
{
    if (!m_amount)
        return;
    const std::optional<QString> bank = bankRowText(boundBank(), boundAccountNumber());
    m_bank->setText(bank.value_or(money_texts::kNoBoundAccount));
    QFont font = m_bank->font();
    // Bold and full white when an account is bound, plain and dimmed otherwise.
    font.setBold(bank.has_value());
    m_bank->setFont(font);
    m_bank->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                              .arg(mw::rgba(bank ? dialog_style::kWhite : dialog_style::kWhite54)));
    // The raw typed text is shown, not the parsed amount.
    m_shown->setText(m_amount->text().isEmpty() ? QStringLiteral("0") : m_amount->text());

    m_syncing = true;
    const int end = sliderMaximum(balance());
    // setRange can move the value itself, so it stays inside the m_syncing span too.
    m_slider->setRange(0, end);
    const double typed = parseAmount(m_amount->text());
    // The typed value is clamped into the range. e.g. 40000 typed with a range of 0–25000 puts the
    // handle at the end while the text stays 40000.
    m_slider->setValue(static_cast<int>(std::clamp(typed, 0.0, static_cast<double>(end))));
    m_syncing = false;
}

QCoro::Task<> WithdrawDialog::submitWithdraw()
{
    // The closed page has no field, so the amount is 0 and the first check fails with the
    // enter-amount message.
    const double amount = m_amount ? parseAmount(m_amount->text()) : 0.0;
    if (const std::optional<QString> failure = checkWithdraw(amount, balance(), boundAccountNumber())) {
        mw::showMessage(this, *failure, QColor::fromRgba(kMessageFailure));
        co_return;
    }
    HomeDialogs::playSound(this);
    // Busy is set before awaiting, so further taps are dropped and the button shows its spinner.
    m_submitting = true;
    m_send->setBusy(true);
    QString method = methodId(boundBank(), m_allowed);
    QString note = boundAccountNumber();
    // The dialog or frame may be destroyed while awaiting. If either is gone, or the frame is no
    // longer open, nothing on them is touched afterwards, including the busy state.
    QPointer<WithdrawDialog> self(this);
    QPointer<DialogFrame> frame(m_frame);
    const bool sent = co_await provider<WalletProvider>().withdraw(std::move(method), std::move(note), amount);
    if (!self || !frame || !frame->isOpen())
        co_return;
    self->m_submitting = false;
    self->m_send->setBusy(false);
    if (sent) {
        AuthProvider& auth = provider<AuthProvider>();
        // Lowered at once; the reload brings the backend's balance, which may show the amount
        // taken twice until it answers.
        auth.updatePoints(balance() - amount);
        auth.refreshUser();
        // The window is taken before closing, so the message still has a place to appear once the
        // frame is closed.
        QWidget* window = self->window();
        frame->close();
        mw::showMessage(window, money_texts::kWithdrawSent, QColor::fromRgba(kMessageSuccess));
        co_return;
    }
    // An absent or empty provider error falls back to the generic failure text.
    const QString error = provider<WalletProvider>().error().value_or(QString());
    mw::showMessage(self, error.isEmpty() ? money_texts::kFailed : error, QColor::fromRgba(kMessageFailure));
}
