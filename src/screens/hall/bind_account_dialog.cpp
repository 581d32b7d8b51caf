/*
 * Builds the panel that binds a guest account: three input fields, a cancel and confirm row and a
 * hidden spinner, stacked in a fixed-width column over a painted background picture. open() puts a
 * new instance into the DialogHost found for a widget and stores the returned handle, which both
 * buttons' paths use to close it. A confirm tap runs the confirm() coroutine, which checks the
 * texts with checkInput, swaps the buttons for the spinner through setBinding, and awaits
 * AuthService::bindAccount. On success it closes, shows a message on the window's bar and asks
 * AuthProvider to re-check the sign-in; on failure it shows the returned message and brings the
 * buttons back.
 */
#include "screens/hall/bind_account_dialog.h"

#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/hall/home_style.h"
#include "screens/hall/home_texts.h"
#include "services/auth_service.h"
#include "shell/message_bar.h"
#include "widgets/busy_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Vertical gaps in pixels: title to the first field, between fields, and the last field to the
// button row.
constexpr int kTitleGap = 20;
constexpr int kFieldGap = 12;
constexpr int kButtonsGap = 24;

// With no MessageBar found for w, the text is not shown at all.
void showMessage(QWidget* w, const QString& text)
{
    if (MessageBar* bar = MessageBar::of(w))
        bar->showMessage(text);
}

} // namespace

// m_buttons must be built before m_cancel and m_submit, which take it as their parent; the header
// declares it first, so the initialiser list runs in that order.
BindAccountDialog::BindAccountDialog(QWidget* parent)
    : QWidget(parent), m_name(buildTextField(home_texts::kNameHint, false, this)),
      m_password(buildTextField(home_texts::kPasswordHint, true, this)),
      m_confirm(buildTextField(home_texts::kConfirmHint, true, this)), m_buttons(new QWidget(this)),
      m_cancel(new QPushButton(home_texts::kCancel, m_buttons)),
      m_submit(new QPushButton(home_texts::kConfirm, m_buttons)),
      m_spinner(new BusySpinner(QColor(Qt::white), 36, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_background.setSource(QStringLiteral("assets/images/dialog_bg.png"), this);

    auto* title = new QLabel(home_texts::kBindTitle, this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(home_style::kBindTitleSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    title->setAlignment(Qt::AlignCenter);

    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: grey; background: transparent; border: none;"
                                           " padding: 8px 16px; }"));
    m_submit->setCursor(Qt::PointingHandCursor);
    // Masking with 0xFFFFFF drops the alpha byte, and the field width 6 with '0' padding always
    // yields six hex digits for the stylesheet, e.g. 0xFF0000FF becomes "0000ff".
    m_submit->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #%1; border: none;"
                                           " border-radius: 4px; padding: 8px 16px; }")
                                .arg(home_style::kBindConfirmBlue & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    // Stretches before, between and after the buttons spread the two evenly across the row.
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(m_cancel);
    row->addStretch();
    row->addWidget(m_submit);
    row->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(home_style::kBindPaddingH, home_style::kBindPaddingV,
                               home_style::kBindPaddingH, home_style::kBindPaddingV);
    column->setSpacing(0);
    column->addWidget(title);
    column->addSpacing(kTitleGap);
    column->addWidget(m_name);
    column->addSpacing(kFieldGap);
    column->addWidget(m_password);
    column->addSpacing(kFieldGap);
    column->addWidget(m_confirm);
    column->addSpacing(kButtonsGap);
    column->addWidget(m_buttons);
    // The spinner sits below the button row; setBinding shows only one of the two at a time.
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_spinner->hide();
    // Width is fixed first so that adjustSize only has to fit the height to the column.
    setFixedWidth(home_style::kBindPanelWidth);
    adjustSize();

    connect(m_cancel, &QPushButton::clicked, this, [this] { m_handle.close(); });
    connect(m_submit, &QPushButton::clicked, this, [this] { confirm(); });
}

BindAccountDialog::~BindAccountDialog() = default;

DialogHandle BindAccountDialog::open(QWidget* context)
{
    DialogHost* host = DialogHost::of(context);
    if (!host)
        return {};
    // Created without a parent and handed to the host, which places it.
    auto* dialog = new BindAccountDialog;
    DialogOptions options;
    // Taps outside the dialog do not close it.
    options.barrierDismissible = false;
    dialog->m_handle = host->open(dialog, options);
    return dialog->m_handle;
}

std::optional<QString> BindAccountDialog::checkInput(const QString& name, const QString& password,
                                                     const QString& confirm)
{
    // Only the name is trimmed before counting: "  ab  " counts as 2, while spaces in the password
    // count.
    const qsizetype nameLength = name.trimmed().size();
    if (nameLength < home_style::kBindNameMin || nameLength > home_style::kBindNameMax)
        return home_texts::kNameLength;
    if (password.size() < home_style::kBindPasswordMin || password.size() > home_style::kBindPasswordMax)
        return home_texts::kPasswordLength;
    // The checks run in order name, password length, match; the first failure's message is
    // returned.
    if (password != confirm)
        return home_texts::kPasswordsDiffer;
    return std::nullopt;
}

QLineEdit* BindAccountDialog::buildTextField(const QString& hint, bool hidden, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (hidden)
        field->setEchoMode(QLineEdit::Password);
    // Only the alpha of kBindFieldFill is used; the fill itself is always black at that alpha.
    const QColor fill = QColor::fromRgba(home_style::kBindFieldFill);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: rgba(0, 0, 0, %1); border: none;"
                       " padding: 12px 16px; lineedit-password-character: 8226; }")
            .arg(fill.alpha()));
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(home_style::kBindHint));
    field->setPalette(palette);
    QFont font = field->font();
    font.setPixelSize(home_style::kBindFieldHintSize);
    field->setFont(font);
    return field;
}

void BindAccountDialog::setBinding(bool binding)
{
    // m_binding blocks a second confirm while a request is pending; hiding the buttons also
    // removes the way to send one.
    m_binding = binding;
    m_buttons->setVisible(!binding);
    m_spinner->setVisible(binding);
}

QCoro::Task<> BindAccountDialog::confirm()
{
    if (m_binding)
        co_return;
    // The name is trimmed here too, so the trimmed text is what gets checked and sent.
    const QString name = m_name->text().trimmed();
    const QString password = m_password->text();
    if (const std::optional<QString> failure = checkInput(name, password, m_confirm->text())) {
        showMessage(this, *failure);
        co_return;
    }
    setBinding(true);
    // The QPointer turns to null if the dialog is deleted during the await, which is tested before
    // self is touched again.
    QPointer<BindAccountDialog> self(this);
    const BindResult result = co_await AuthService::bindAccount(name, password);
    // Closed meanwhile (its page was removed): the outcome is dropped.
    if (!self || !self->m_handle.isOpen())
        co_return;
    self->setBinding(false);
    if (result.success) {
        // The window is taken before closing, so the success message goes to that window's bar
        // rather than through the closed dialog.
        QWidget* window = self->window();
        self->m_handle.close();
        showMessage(window, home_texts::kBindSucceeded);
        provider<AuthProvider>().checkAuth();
        co_return;
    }
    // A failure without a message shows an empty text.
    showMessage(self, result.message.value_or(QString()));
}

void BindAccountDialog::paintEvent(QPaintEvent* /*event*/)
{
    // Until the picture has loaded nothing is painted, so only the child controls show on the
    // translucent background.
    if (!m_background.isReady())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched over the whole widget, its aspect ratio not kept.
    painter.drawImage(QRectF(rect()), m_background.image());
}
