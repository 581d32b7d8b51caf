/*
 * Builds the sign-in and registration dialog: three line edits and five painted buttons over a
 * painted panel, with every value kept in the landing screen's fields rather than in the dialog.
 * Edits push text into those fields, and refresh pulls them back into the edits, resizes the
 * dialog for the mode and any auth error, and lays out the children again; it runs on each mode
 * switch and on each AuthProvider change. rowsOf is the one layout calculation shared by layOut,
 * paintEvent, errorRect and panelHeight, so the child widgets and the painted rows stay aligned.
 * Submits go to the landing screen, which is passed the dialog itself.
 */
#include "screens/start/login_register_dialog.h"

#include "config/theme.h"
#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/start/landing_dialog_panel.h"
#include "screens/start/landing_icons.h"
#include "screens/start/landing_screen.h"
#include "screens/start/landing_style.h"
#include "screens/start/landing_texts.h"
#include "shell/line_breaks.h"
#include "widgets/painted_button.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace landing_style;
namespace texts = landing_texts;

namespace {

// Vertical layout of the panel body, as computed by rowsOf; inputs holds two rows in sign-in mode
// and three when registering.
struct Rows {
    QList<QRectF> inputs; // account name, password and, when registering, the confirmation
    QRectF options;       // sign-in mode only
    // Measured from the panel's top, not in widget coordinates, so panelHeight can add heights to
    // it directly.
    double errorTop = 0;  // where the error begins, shown or not
    // Left empty when there is no error text; otherwise exactly as tall as the wrapped lines,
    // rounded up.
    QRectF error;
    // Already wrapped and cut to the lines that fit above the buttons; paintEvent draws them one
    // per errorPitch.
    QStringList errorLines;
    QRectF buttons;
};

QFont optionFont()
{
    return AppTheme::darkTheme().font(kOptionTextSize, QFont::Bold);
}

QFont errorFont()
{
    return AppTheme::darkTheme().font(kErrorTextSize);
}

// Line step of the error text; rowsOf sizes the error rect with it and paintEvent advances by it,
// so both agree.
double errorPitch()
{
    return QFontMetricsF(errorFont()).lineSpacing();
}

// The same width offsets the line edits in layOut and sizes the painted label column in
// paintEvent.
int labelWidthFor(double dialogWidth)
{
    return dialogWidth < kWideDialog ? kInputLabelWidthNarrow : kInputLabelWidth;
}

// Rows 0 and 1 change with the mode; any other index gets the confirmation hint, which is the same
// in both modes.
QString hintText(LoginRegisterDialog::Mode mode, int row)
{
    const bool signIn = mode == LoginRegisterDialog::Mode::SignIn;
    switch (row) {
    case 0:
        return signIn ? texts::kUsernameHintSignIn : texts::kUsernameHintRegister;
    case 1:
        return signIn ? texts::kPasswordHintSignIn : texts::kPasswordHintRegister;
    default:
        return texts::kConfirmPasswordHint;
    }
}

// Out-of-range rows are clamped, so row 5 gets the confirmation label and row -1 the account name
// label.
const QString& labelText(int row)
{
    static const QString labels[3] = {texts::kUsernameLabel, texts::kPasswordLabel, texts::kConfirmPasswordLabel};
    return labels[std::clamp(row, 0, 2)];
}

} // namespace

// The line edits are built in the initializer list so they exist before any painter or connection
// refers to them; setMode at the end runs the first refresh, which fills the edits and sizes the
// dialog.
LoginRegisterDialog::LoginRegisterDialog(LandingScreen* landing, int width, QWidget* parent)
    : QWidget(parent), m_landing(landing), m_width(width), m_username(inputField(false)), m_password(inputField(true)),
      m_confirm(inputField(true))
{
    m_close = new PaintedButton(
        [](QPainter& painter, const QRectF& area) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(kCloseButtonColour));
            painter.drawEllipse(area.adjusted(1, 1, -1, -1));
            const QRectF icon(area.center().x() - kCloseIconSize / 2.0, area.center().y() - kCloseIconSize / 2.0,
                              kCloseIconSize, kCloseIconSize);
            landing_icons::close(painter, icon, QColor::fromRgba(kWhite));
        },
        this);
    // The check mark follows the landing screen's rememberMe flag at paint time; without a landing
    // screen the box is painted empty.
    m_remember = new PaintedButton(
        [this](QPainter& painter, const QRectF& area) {
            const QRectF box(area.left(), area.center().y() - kCheckBoxSize / 2.0, kCheckBoxSize, kCheckBoxSize);
            painter.fillRect(box, QColor::fromRgba(kWhite));
            if (m_landing && m_landing->fields().rememberMe) {
                const QRectF mark(box.center().x() - kCheckMarkSize / 2.0, box.center().y() - kCheckMarkSize / 2.0,
                                  kCheckMarkSize, kCheckMarkSize);
                landing_icons::checkMark(painter, mark, QColor::fromRgba(kBlue));
            }
            painter.setFont(optionFont());
            painter.setPen(QColor::fromRgba(kWhite));
            painter.drawText(area.adjusted(kCheckBoxSize + kOptionGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             texts::kRememberMe);
        },
        this);
    m_remember->setText(texts::kRememberMe);
    m_forgot = new PaintedButton(
        [](QPainter& painter, const QRectF& area) {
            const QFontMetricsF metrics(optionFont());
            const double textWidth = metrics.horizontalAdvance(texts::kForgotPassword);
            // The circle sits left of the right-aligned text, found by measuring that text, which
            // matches the width layOut gives this button.
            const QRectF circle(area.right() - textWidth - kOptionGap - kQuestionCircleSize,
                                area.center().y() - kQuestionCircleSize / 2.0, kQuestionCircleSize,
                                kQuestionCircleSize);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(kGreen));
            painter.drawEllipse(circle);
            const QRectF mark(circle.center().x() - kQuestionMarkSize / 2.0,
                              circle.center().y() - kQuestionMarkSize / 2.0, kQuestionMarkSize, kQuestionMarkSize);
            landing_icons::questionMark(painter, mark, QColor::fromRgba(kWhite));
            painter.setFont(optionFont());
            painter.setPen(QColor::fromRgba(kYellowAccent));
            painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, texts::kForgotPassword);
        },
        this);
    m_forgot->setCursor(Qt::ArrowCursor);
    // In sign-in mode this is an outlined button leading to registration; in registration mode a
    // filled button going back.
    m_left = new PaintedButton(
        [this](QPainter& painter, const QRectF& area) {
            const bool signIn = m_mode == Mode::SignIn;
            // Shrinking by half the pen width keeps the whole outline inside the button's area.
            const double half = kOutlineWidth / 2;
            const QRectF box = area.adjusted(half, half, -half, -half);
            if (!signIn)
                painter.fillRect(box, QColor::fromRgba(kCancelColour));
            else {
                painter.setPen(QPen(QColor::fromRgba(kYellowAccent), kOutlineWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            painter.setFont(AppTheme::darkTheme().font(kSignInButtonTextSize, QFont::Bold));
            painter.setPen(QColor::fromRgba(signIn ? kYellowAccent : kWhite));
            painter.drawText(box, Qt::AlignCenter, signIn ? texts::kToRegistration : texts::kBack);
        },
        this);
    m_right = new PaintedButton(
        [this](QPainter& painter, const QRectF& area) {
            const double half = kOutlineWidth / 2;
            const QRectF box = area.adjusted(half, half, -half, -half);
            painter.fillRect(box, QColor::fromRgba(kConfirmColour));
            painter.setPen(QPen(QColor::fromRgba(kYellowAccent), kOutlineWidth));
            painter.drawRect(box);
            painter.setFont(AppTheme::darkTheme().font(kSignInButtonTextSize, QFont::Bold));
            painter.setPen(QColor::fromRgba(kWhite));
            // Drawn from the button's own text, which refresh sets to the loading label while
            // AuthProvider is loading.
            painter.drawText(box, Qt::AlignCenter, rightButton()->text());
        },
        this);
    m_username->setObjectName(QStringLiteral("username"));
    m_password->setObjectName(QStringLiteral("password"));
    m_confirm->setObjectName(QStringLiteral("confirmPassword"));

    // textEdited fires only on user edits, not on setText, so refresh writing the fields back into
    // the edits does not feed back into the landing screen's fields.
    connect(m_username, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_landing)
            m_landing->fields().username = text;
    });
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_landing)
            m_landing->fields().password = text;
    });
    connect(m_confirm, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_landing)
            m_landing->fields().confirmPassword = text;
    });
    // Closing goes through the dialog handle, not by hiding the widget.
    connect(m_close, &PaintedButton::clicked, this, [this] {
        if (m_landing)
            m_landing->playClickSound();
        m_handle.close();
    });
    // Only the shared flag changes and only the toggle repaints; the saved preferences are not
    // touched here.
    connect(m_remember, &PaintedButton::clicked, this, [this] {
        if (!m_landing)
            return;
        m_landing->playClickSound();
        m_landing->fields().rememberMe = !m_landing->fields().rememberMe;
        m_remember->update();
    });
    // Going to registration clears the account name and password but keeps the remember flag.
    // Going back resets every field except rememberMe, then loadSavedCredentials refills them
    // before setMode's refresh copies them into the edits.
    connect(m_left, &PaintedButton::clicked, this, [this] {
        if (!m_landing)
            return;
        m_landing->playClickSound();
        SignInFields& fields = m_landing->fields();
        if (m_mode == Mode::SignIn) {
            fields.username.clear();
            fields.password.clear();
            setMode(Mode::Registration);
            return;
        }
        fields = SignInFields{{}, {}, {}, fields.rememberMe};
        m_landing->loadSavedCredentials();
        setMode(Mode::SignIn);
    });
    // The landing screen handles the submit; this lambda only picks the call by mode.
    connect(m_right, &PaintedButton::clicked, this, [this] {
        if (!m_landing)
            return;
        if (m_mode == Mode::SignIn)
            m_landing->submitSignIn(this);
        else
            m_landing->submitRegistration(this);
    });
    // Each auth change, such as loading starting or an error arriving, reruns refresh, which can
    // resize the dialog for a new error.
    connect(&provider<AuthProvider>(), &AuthProvider::changed, this, &LoginRegisterDialog::refresh);
    setMode(Mode::SignIn);
}

LoginRegisterDialog::~LoginRegisterDialog() = default;

// Makes a frameless bold child line edit; the style sheet passes the obscuring character as its
// code point, the numeric form that lineedit-password-character takes, and only obscured fields
// switch to Password echo mode.
QLineEdit* LoginRegisterDialog::inputField(bool obscure)
{
    auto* field = new QLineEdit(this);
    field->setFrame(false);
    field->setFont(AppTheme::darkTheme().font(kInputTextSize, QFont::Bold));
    // Compact; the fill and the focused outline stay the theme's input defaults.
    field->setStyleSheet(QStringLiteral("QLineEdit { padding: 2px 8px; border-radius: 0px; color: #ffffff;"
                                        " lineedit-password-character: %1; }")
                             .arg(texts::kObscureChar.unicode()));
    // The placeholder colour is set through the palette, since the style sheet only sets the text
    // colour.
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(kWhite54));
    field->setPalette(palette);
    if (obscure)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

QString LoginRegisterDialog::title() const
{
    return m_mode == Mode::SignIn ? texts::kSignInTitle : texts::kRegisterTitle;
}

// Empty when the provider holds no error, so every isEmpty check in this file means no error.
QString LoginRegisterDialog::errorText() const
{
    return provider<AuthProvider>().error().value_or(QString());
}

// The widget is larger than the panel by kPanelOverflow on every side, the margin fitToContent
// adds back.
QRectF LoginRegisterDialog::panel() const
{
    return QRectF(rect()).adjusted(kPanelOverflow, kPanelOverflow, -kPanelOverflow, -kPanelOverflow);
}

// Visibility changes before refresh so the size and layout it computes match what is shown.
void LoginRegisterDialog::setMode(Mode mode)
{
    m_mode = mode;
    m_confirm->setVisible(mode == Mode::Registration);
    m_remember->setVisible(mode == Mode::SignIn);
    m_forgot->setVisible(mode == Mode::SignIn);
    refresh();
}

// Clamped to the parent's size and centred in it: a wanted 500 by 400 in a 1280 by 360 parent
// becomes 500 by 360, centred. Without a parent only the size is set.
void LoginRegisterDialog::fitToContent()
{
    const QSize wanted(m_width + 2 * kPanelOverflow, panelHeight() + 2 * kPanelOverflow);
    if (QWidget* layer = parentWidget()) {
        QRect area(QPoint(0, 0), wanted.boundedTo(layer->size()));
        area.moveCenter(layer->rect().center());
        setGeometry(area);
    } else {
        resize(wanted);
    }
}

void LoginRegisterDialog::refresh()
{
    if (m_landing) {
        const SignInFields& fields = m_landing->fields();
        // Compared first, since setText moves the cursor to the end and would disturb editing a
        // field that has not changed.
        if (m_username->text() != fields.username)
            m_username->setText(fields.username);
        if (m_password->text() != fields.password)
            m_password->setText(fields.password);
        if (m_confirm->text() != fields.confirmPassword)
            m_confirm->setText(fields.confirmPassword);
    }
    m_username->setPlaceholderText(hintText(m_mode, 0));
    m_password->setPlaceholderText(hintText(m_mode, 1));
    m_confirm->setPlaceholderText(hintText(m_mode, 2));
    const bool loading = provider<AuthProvider>().isLoading();
    m_left->setText(m_mode == Mode::SignIn ? texts::kToRegistration : texts::kBack);
    m_right->setText(loading ? texts::kLoading : (m_mode == Mode::SignIn ? texts::kEnterGame : texts::kRegisterConfirm));
    fitToContent();
    // layOut is also called directly because setGeometry sends no resize event when the size is
    // unchanged, for example when only the button texts change.
    layOut();
    update();
    m_left->update();
    m_right->update();
    m_remember->update();
}

namespace {

// Stacks the input rows from kSignInBodyTop, then the options row in sign-in mode, then the error,
// while the buttons are pinned to the panel bottom. If the error starts at 230, the buttons at
// 300, kErrorGap is 10 and the pitch is 20, fitting is floor(60 / 20) = 3 lines.
Rows rowsOf(const QRectF& panel, LoginRegisterDialog::Mode mode, const QString& error)
{
    Rows rows;
    const int inset = dialog_panel::bodyInset(panel.width());
    const double left = panel.left() + inset;
    // Never negative, even for a panel narrower than both insets.
    const double width = std::max(0.0, panel.width() - 2.0 * inset);
    double top = panel.top() + kSignInBodyTop;
    const int inputCount = mode == LoginRegisterDialog::Mode::SignIn ? 2 : 3;
    for (int i = 0; i < inputCount; ++i) {
        rows.inputs.append(QRectF(left, top, width, kInputRowHeight));
        top += kInputRowHeight + kInputRowGap;
    }
    if (mode == LoginRegisterDialog::Mode::SignIn) {
        rows.options = QRectF(left, top, width, kCheckBoxSize);
        top += kCheckBoxSize + kOptionsRowGap;
    }
    // Set whether or not there is an error, so panelHeight can measure from it.
    rows.errorTop = top - panel.top();
    rows.buttons = QRectF(left, panel.bottom() - kDialogBodyBottom - kDialogButtonHeight, width, kDialogButtonHeight);
    if (!error.isEmpty()) {
        // Never over the buttons: the lines that do not fit above them and the gap end in an ellipsis.
        const int fitting = static_cast<int>(std::floor((rows.buttons.top() - kErrorGap - top) / errorPitch()));
        // fitting is negative when the rows already reach the buttons, so it is clamped to zero
        // lines.
        rows.errorLines = line_breaks::wrapLines(error, errorFont(), width, std::max(0, fitting));
        // Rounded up: 3 lines at a pitch of 18.4 give 56.
        rows.error = QRectF(left, top, width, std::ceil(rows.errorLines.size() * errorPitch()));
    }
    return rows;
}

} // namespace

// Lays out a panel of the mode's least height with no error, only to learn where the error starts
// and how wide it is, then wraps the whole error with no line limit. With errorTop 230, 4 lines at
// 20, a gap of 10, a button height of 50 and a bottom of 30 the result is max(least, 400).
int LoginRegisterDialog::panelHeight() const
{
    const int least = m_mode == Mode::SignIn ? kSignInHeight : kRegisterHeight;
    const QString error = errorText();
    if (error.isEmpty())
        return least;
    // Tall enough for the whole error above the buttons; the window bounds it.
    const Rows rows = rowsOf(QRectF(0, 0, m_width, least), m_mode, {});
    const qsizetype lines = line_breaks::wrapLines(error, errorFont(), rows.buttons.width()).size();
    const double needed =
        rows.errorTop + lines * errorPitch() + kErrorGap + kDialogButtonHeight + kDialogBodyBottom;
    return std::max(least, static_cast<int>(std::ceil(needed)));
}

// Uses the current panel, so after fitToContent clamps the height the rect holds only the lines
// that fit.
QRectF LoginRegisterDialog::errorRect() const
{
    return rowsOf(panel(), m_mode, errorText()).error;
}

void LoginRegisterDialog::resizeEvent(QResizeEvent*)
{
    layOut();
}

// The edits sit right of the label column, the remember and forgot buttons get icon, gap and text
// width and are pinned to the left and right, and the two bottom buttons share the row.
void LoginRegisterDialog::layOut()
{
    const QRectF area = panel();
    const Rows rows = rowsOf(area, m_mode, errorText());
    QLineEdit* const fields[3] = {m_username, m_password, m_confirm};
    const int labelWidth = labelWidthFor(area.width());
    // Only as many edits as rows; in sign-in mode the hidden confirm field keeps its earlier
    // geometry.
    for (int i = 0; i < rows.inputs.size(); ++i)
        fields[i]->setGeometry(rows.inputs[i].adjusted(labelWidth, 0, 0, 0).toRect());
    if (m_mode == Mode::SignIn) {
        const QFontMetricsF metrics(optionFont());
        const double rememberWidth = kCheckBoxSize + kOptionGap + metrics.horizontalAdvance(texts::kRememberMe) + 2;
        const double forgotWidth = kQuestionCircleSize + kOptionGap + metrics.horizontalAdvance(texts::kForgotPassword) + 2;
        m_remember->setGeometry(QRectF(rows.options.left(), rows.options.top(), rememberWidth, kCheckBoxSize).toRect());
        m_forgot->setGeometry(
            QRectF(rows.options.right() - forgotWidth, rows.options.top(), forgotWidth, kCheckBoxSize).toRect());
    }
    // A 400-wide button row with a 20 gap gives two buttons 190 wide.
    const double each = std::max(0.0, (rows.buttons.width() - kDialogButtonGap) / 2);
    m_left->setGeometry(QRectF(rows.buttons.left(), rows.buttons.top(), each, kDialogButtonHeight).toRect());
    m_right->setGeometry(
        QRectF(rows.buttons.left() + each + kDialogButtonGap, rows.buttons.top(), each, kDialogButtonHeight).toRect());
    // Placed with its right edge kCloseButtonBeyond past the panel's right edge, and
    // kCloseButtonTop below its top.
    m_close->setGeometry(QRectF(area.right() + kCloseButtonBeyond - kCloseButtonSize, area.top() + kCloseButtonTop,
                                kCloseButtonSize, kCloseButtonSize)
                             .toRect());
}

// Paints only the backdrop, title plate, label column, row fills and error lines; the edits and
// buttons are child widgets drawn over it.
void LoginRegisterDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = panel();
    dialog_panel::paintBackground(painter, area,
                                  {kSignInFallbackPanel, kSignInFallbackInsetX, kSignInRoofHeight, kSignInFallbackInsetX});
    dialog_panel::paintTitlePlate(painter, area, title(), kTitleTextSize);
    const QString error = errorText();
    // The same rowsOf call as layOut, so the painted rows sit under the edits.
    const Rows rows = rowsOf(area, m_mode, error);
    const int labelWidth = labelWidthFor(area.width());
    painter.setFont(AppTheme::darkTheme().font(kInputLabelTextSize, QFont::Bold));
    for (int i = 0; i < rows.inputs.size(); ++i) {
        const QRectF row = rows.inputs[i];
        painter.fillRect(row, QColor::fromRgba(kInputRowFill));
        const QRectF label(row.left(), row.top(), labelWidth, row.height());
        painter.fillRect(label, QColor::fromRgba(kInputLabelFill));
        painter.setPen(QColor::fromRgba(kYellowAccent));
        painter.drawText(label, Qt::AlignCenter, labelText(i));
    }
    if (!error.isEmpty()) {
        painter.setFont(errorFont());
        painter.setPen(QColor::fromRgba(kYellowAccent));
        const double line = errorPitch();
        double y = rows.error.top();
        // Draws only errorLines, which rowsOf has already cut to the lines that fit.
        for (const QString& text : rows.errorLines) {
            painter.drawText(QRectF(rows.error.left(), y, rows.error.width(), line),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            y += line;
        }
    }
}
