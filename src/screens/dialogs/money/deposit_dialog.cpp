/*
 * Builds the top-up dialog. Step one lists the deposit accounts beside an amount field and
 * quick-amount chips; step two shows the chosen account's holder and number with a copy button and
 * asks for the transfer reference. m_selected indexes m_accounts and m_step picks the page; every
 * handler updates them and calls redraw, which fills the title, tiles, header and account box from
 * the selected account's JSON. Confirm sends the method, note and amount to WalletProvider and
 * registers the returned id with DepositStatusService. With no accounts, only a notice page is
 * built.
 */
#include "screens/dialogs/money/deposit_dialog.h"

#include "platform/env.h"
#include "platform/url_launcher.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "providers/wallet_provider.h"
#include "screens/dialogs/character_limit.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/style.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/style.h"
#include "services/deposit_status_service.h"
#include "shell/shell_style.h"
#include "shell/wrapped_text.h"
#include "widgets/smart_cached_image.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace money_style;
namespace mw = money_widgets;

namespace {

constexpr int kLogoSize = 20;
constexpr int kIconSize = 16;
constexpr int kAccountIconGap = 6;
constexpr int kAccountTileHeight = 40;

// The account's logo, or the method's icon when it has none or the logo fails.
QWidget* accountLogo(const QString& logoUrl, const QString& icon, QWidget* parent)
{
    CachedNetworkImage::Fields fields;
    fields.imageUrl = logoUrl;
    fields.width = kLogoSize;
    fields.height = kLogoSize;
    // The icon string is copied into the fallback lambda so it stays valid whenever the image
    // builds the fallback; the builder ignores its two string arguments.
    fields.fallbackBuilder = [icon](QWidget* p, const QString&, const QString&) -> QWidget* {
        return mw::label(icon, dialog_style::kWhite, kIconSize, false, p);
    };
    auto* image = new CachedNetworkImage(fields, parent);
    // The widget is 4 pixels larger than the logo each way, 24 by 24 for the 20-pixel logo.
    image->setFixedSize(kLogoSize + 4, kLogoSize + 4);
    return image;
}

} // namespace

DepositDialog::DepositDialog(DialogFrame* frame)
    : QWidget(frame->contentArea()), m_frame(frame), m_accounts(provider<GameProvider>().paymentAccounts())
{
    auto* outer = new QVBoxLayout(frame->contentArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);

    m_steps = new QStackedLayout(this);
    m_steps->setContentsMargins(0, 0, 0, 0);
    // With no accounts the stack holds only the notice page, so the step-two widgets and labels
    // are never created.
    if (m_accounts.isEmpty()) {
        m_steps->addWidget(buildNoAccounts());
    } else {
        m_steps->addWidget(buildStep1());
        m_steps->addWidget(buildStep2());
    }

    // The Next button lives in the frame's bottom bar rather than on page one, which is why redraw
    // toggles its visibility by step.
    m_next = mw::button(money_texts::kThatsRight, kGreenTop, kGreenBottom, kLightGreen, dialog_style::kWhite,
                        16);
    m_next->setFixedSize(kStep1ButtonWidth, kStep1ButtonHeight);
    frame->setBottomButton(m_next, kStep1ButtonGap);
    // Without accounts the button stays visible but does nothing.
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (!m_accounts.isEmpty())
            goToStep2();
    });
    redraw();
}

DepositDialog::~DepositDialog() = default;

DepositDialog* DepositDialog::open(QWidget* context)
{
    DialogFrameSpec frameSpec = dialog_frames::deposit();
    frameSpec.tapClearsFocus = true;
    auto* frame = new DialogFrame(frameSpec, money_texts::kDepositTitle);
    auto* dialog = new DepositDialog(frame);
    if (!DialogFrame::open(context, frame).isOpen())
        return nullptr;
    return dialog;
}

const QList<int>& DepositDialog::depositAmounts()
{
    // Chips appear in this order; the values are full amounts, and chipLabel makes their captions.
    static const QList<int> amounts{2000, 5000, 10000, 30000, 50000, 100000, 200000, 500000};
    return amounts;
}

QString DepositDialog::chipLabel(int amount)
{
    if (amount < 1000)
        return QString::number(amount);
    // Integer division truncates: 2500 gives "2K", and 100000 gives "100K".
    return QString::number(amount / 1000) + QLatin1Char('K');
}

QWidget* DepositDialog::buildNoAccounts()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->addWidget(
        mw::wrappedText(money_texts::kNoDepositAccounts, dialog_style::kYellowAccent, 16, false, page), 1);
    return page;
}

QWidget* DepositDialog::buildStep1()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* list = new QWidget(page);
    list->setObjectName(QStringLiteral("accountList"));
    list->setFixedWidth(kAccountListWidth);
    list->setAttribute(Qt::WA_StyledBackground);
    list->setStyleSheet(QStringLiteral("#accountList { border-right: 1px solid %1; }")
                            .arg(mw::rgba(dialog_style::kYellowAccentHalf)));
    auto* tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(0, 0, kAccountListGap, 0);
    tiles->setSpacing(8);
    for (int i = 0; i < m_accounts.size(); ++i) {
        // Each account's provider text picks its PaymentMethod for the name and icon; a missing
        // field passes an empty string.
        const QString provider = payment_methods::accountText(m_accounts.at(i), "provider").value_or(QString());
        const PaymentMethod method = payment_methods::byAccount(provider);
        QPushButton* tile = mw::methodTile(
            accountLogo(payment_methods::accountText(m_accounts.at(i), "logoUrl").value_or(QString()), method.icon,
                        nullptr),
            method.name, kAccountIconGap, false, list);
        tile->setFixedHeight(kAccountTileHeight);
        // The tile's index is captured, so selection is by position in m_accounts.
        connect(tile, &QPushButton::clicked, this, [this, i] {
            HomeDialogs::playSound(this);
            selectAccount(i);
        });
        m_tiles.append(tile);
        tiles->addWidget(tile);
    }
    tiles->addStretch();
    // The list grows rather than cut a method's name.
    int widest = 0;
    for (QPushButton* tile : m_tiles)
        widest = std::max(widest, tile->layout()->sizeHint().width());
    list->setFixedWidth(std::max(kAccountListWidth, widest + kAccountListGap));
    row->addWidget(list);

    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    m_headerIcon = new QWidget(right);
    m_headerIcon->setFixedSize(28, 28);
    m_headerIcon->setObjectName(QStringLiteral("headerIcon"));
    m_headerIcon->setAttribute(Qt::WA_StyledBackground);
    m_headerIcon->setStyleSheet(QStringLiteral("#headerIcon { background: white; border-radius: 4px; }"));
    // Built with m_headerIcon as its parent, this layout becomes m_headerIcon's layout; redraw
    // swaps the logo inside it.
    new QHBoxLayout(m_headerIcon);
    m_headerIcon->layout()->setContentsMargins(2, 2, 2, 2);
    header->addWidget(m_headerIcon);
    m_header = mw::label(QString(), dialog_style::kYellowAccent, 14, true, right);
    m_header->setObjectName(QStringLiteral("depositHeader"));
    header->addWidget(m_header, 1);
    column->addLayout(header);
    // The amount field gets no length argument, while the transfer field gets kTransferLength.
    m_amount = buildDialogInput(money_texts::kAmountHint, std::nullopt, right);
    column->addWidget(m_amount);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < depositAmounts().size(); ++i) {
        const int amount = depositAmounts().at(i);
        QPushButton* chip = mw::button(chipLabel(amount), kChipTop, kChipBottom, dialog_style::kYellowAccent,
                                       0xFF000000, 14, right);
        chip->setFixedHeight(36);
        // A chip writes the full number, such as 10000, not its "10K" caption.
        connect(chip, &QPushButton::clicked, this, [this, amount] {
            HomeDialogs::playSound(this);
            m_amount->setText(QString::number(amount));
        });
        m_chips.append(chip);
        // Chips fill row by row with kChipColumns per row, so index i goes to row i / kChipColumns
        // and column i % kChipColumns.
        grid->addWidget(chip, i / kChipColumns, i % kChipColumns);
    }
    column->addLayout(grid);
    column->addStretch();
    row->addWidget(mw::scrolling(right, page), 1);
    return page;
}

QWidget* DepositDialog::buildStep2()
{
    // inner gets its parent when mw::scrolling wraps it.
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(10);
    column->addWidget(
        mw::wrappedText(money_texts::kTransferInstruction, dialog_style::kWhite, 12, true, inner));

    auto* box = new QWidget(inner);
    box->setObjectName(QStringLiteral("accountBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#accountBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
                           .arg(mw::hex(kPanelFill), mw::hex(dialog_style::kYellowAccent)));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setSpacing(6);
    m_methodName = mw::label(QString(), dialog_style::kWhite, 14, true, box);
    m_accountName = mw::label(QString(), dialog_style::kOrangeAccent, 13, true, box);
    boxColumn->addWidget(m_methodName, 0, Qt::AlignHCenter);
    boxColumn->addWidget(m_accountName, 0, Qt::AlignHCenter);
    auto* numberRow = new QHBoxLayout;
    m_accountNumber = mw::label(QString(), dialog_style::kYellowAccent, 18, true, box);
    QFont spaced = m_accountNumber->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_accountNumber->setFont(spaced);
    // The number can be selected with the mouse as well as copied with the button.
    m_accountNumber->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_copy = mw::button(money_texts::kCopy, kCopyBlue, kCopyBlue, kCopyBlue, dialog_style::kWhite, 12, box);
    connect(m_copy, &QPushButton::clicked, this, &DepositDialog::copyAccountNumber);
    numberRow->addStretch();
    numberRow->addWidget(m_accountNumber);
    numberRow->addWidget(m_copy);
    numberRow->addStretch();
    boxColumn->addLayout(numberRow);
    column->addWidget(box);

    m_transfer = buildDialogInput(money_texts::kTransferHint, kTransferLength, inner);
    column->addWidget(m_transfer);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_back = mw::button(money_texts::kBack, kBackRed, kBackRed, dialog_style::kWhite, dialog_style::kWhite, 16, inner);
    m_confirm = new BusyButton(money_texts::kConfirm, inner);
    mw::style(m_confirm, kGreenTop, kGreenBottom, kLightGreen, dialog_style::kWhite, 16);
    m_back->setFixedHeight(kStep2ButtonHeight);
    m_confirm->setFixedHeight(kStep2ButtonHeight);
    buttons->addWidget(m_back, 1);
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);
    column->addStretch();
    connect(m_back, &QPushButton::clicked, this, [this] {
        // Back is ignored during a submission, on top of being disabled by setSubmitting.
        if (m_submitting)
            return;
        HomeDialogs::playSound(this);
        goToStep1();
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!m_submitting)
            confirmDeposit();
    });
    return mw::scrolling(inner, this);
}

PaymentMethod DepositDialog::selectedMethod() const
{
    // With no valid selection, byAccount receives an empty string.
    return payment_methods::byAccount(selectedField("provider").value_or(QString()));
}

std::optional<QString> DepositDialog::selectedField(const char* key) const
{
    // An out-of-range index gives nullopt, and callers then fall back to kMissingField or an empty
    // string.
    if (m_selected < 0 || m_selected >= m_accounts.size())
        return std::nullopt;
    return payment_methods::accountText(m_accounts.at(m_selected), key);
}

QString DepositDialog::accountNameText() const
{
    // The labels exist only when step two was built; with no accounts they are null, and an empty
    // string is returned.
    return m_accountName ? m_accountName->text() : QString();
}

QString DepositDialog::accountNumberText() const
{
    return m_accountNumber ? m_accountNumber->text() : QString();
}

void DepositDialog::selectAccount(int index)
{
    m_selected = index;
    // Clearing the amount keeps a value typed for one account from carrying over to another.
    m_amount->clear();
    redraw();
}

void DepositDialog::goToStep2()
{
    // Any text that parseAmount reads as zero or less is refused with a message and no click
    // sound.
    if (parseAmount(m_amount->text()) <= 0) {
        mw::showMessage(this, money_texts::kEnterAmount, QColor::fromRgba(kMessageFailure));
        return;
    }
    HomeDialogs::playSound(this);
    m_step = 2;
    redraw();
}

void DepositDialog::goToStep1()
{
    m_step = 1;
    redraw();
}

void DepositDialog::copyAccountNumber()
{
    HomeDialogs::playSound(this);
    // This copies the raw field from the account data, not the label, so a missing number copies
    // an empty string rather than kMissingField.
    platform::Env::get().clipboard().setText(selectedField("accountNumber").value_or(QString()));
    mw::showMessage(this, money_texts::kCopied, QColor::fromRgba(kMessageSuccess));
}

QCoro::Task<> DepositDialog::confirmDeposit()
{
    const QString transfer = m_transfer->text().trimmed();
    // The trimmed reference must reach kTransferLength characters as counted by characterCount.
    if (characterCount(transfer) < kTransferLength) {
        mw::showMessage(this, money_texts::kTransferTooShort, QColor::fromRgba(kMessageFailure));
        co_return;
    }
    HomeDialogs::playSound(this);
    setSubmitting(true);
    // The amount is parsed again at submit time from the step-one field, which keeps its text
    // while step two is shown.
    const double amount = parseAmount(m_amount->text());
    QString method = selectedField("provider").value_or(QString());
    // The backend receives the reference prefixed with kNotePrefix.
    QString note = money_texts::kNotePrefix + transfer;
    // Guard pointers, because the dialog or frame may be destroyed during the await.
    QPointer<DepositDialog> self(this);
    QPointer<DialogFrame> frame(m_frame);
    const std::optional<QString> id =
        co_await provider<WalletProvider>().deposit(std::move(method), std::move(note), amount);
    // The deposit exists on the backend once it has an id: it is followed even when the player
    // has closed the dialog meanwhile.
    if (id && !id->isEmpty())
        DepositStatusService::addPendingId(*id);
    if (!self || !frame || !frame->isOpen())
        co_return;
    self->setSubmitting(false);
    // A present but empty id is treated like no id and takes the error path.
    if (id && !id->isEmpty()) {
        // The window is taken before frame->close(), so the success message has a widget to appear
        // on after the dialog closes.
        QWidget* window = self->window();
        frame->close();
        mw::showMessage(window, money_texts::kDepositSent, QColor::fromRgba(kMessageSuccess));
        co_return;
    }
    // The provider's error text is shown when it is non-empty, otherwise the generic failure text.
    const QString error = provider<WalletProvider>().error().value_or(QString());
    mw::showMessage(self, error.isEmpty() ? money_texts::kFailed : error, QColor::fromRgba(kMessageFailure));
}

void DepositDialog::setSubmitting(bool submitting)
{
    // Sets the flag that the Back and Confirm handlers check, shows the busy state, and locks both
    // step-two buttons.
    m_submitting = submitting;
    m_confirm->setBusy(submitting);
    m_back->setEnabled(!submitting);
    m_confirm->setEnabled(!submitting);
}

void DepositDialog::redraw()
{
    // The title and Next visibility update even without accounts; everything after the early
    // return needs the step pages.
    m_frame->setTitle(m_step == 1 ? money_texts::kDepositTitle : money_texts::kTransferTitle);
    m_next->setVisible(m_step == 1);
    if (m_accounts.isEmpty())
        return;
    m_steps->setCurrentIndex(m_step - 1);
    const PaymentMethod method = selectedMethod();
    for (int i = 0; i < m_tiles.size(); ++i)
        mw::styleTile(m_tiles.at(i), i == m_selected);
    m_header->setText(method.name + money_texts::kTopUpTo);
    // Removes the previous logo, deleting both its widget and its layout item; the first redraw
    // finds nothing to remove.
    QLayoutItem* old = m_headerIcon->layout()->takeAt(0);
    if (old) {
        delete old->widget();
        delete old;
    }
    m_headerIcon->layout()->addWidget(accountLogo(selectedField("logoUrl").value_or(QString()), method.icon, m_headerIcon));
    m_methodName->setText(method.name);
    // Missing fields show kMissingField.
    m_accountName->setText(selectedField("accountName").value_or(money_texts::kMissingField));
    m_accountNumber->setText(selectedField("accountNumber").value_or(money_texts::kMissingField));
}
