/*
 * Builds the landing page: a cover background, a top-aligned logo, a column of side buttons (exit,
 * Viber, Telegram) and two bottom buttons (password sign-in, guest entry), each drawn by a paint
 * lambda given to PaintedButton. The links and the logo URL come from GameProvider assets and are
 * reread on its changed signal, which also relays out so a button with an empty link hides. Every
 * dialog goes through openDialog, whose close callback lowers the matching open flag. Sign-in
 * coroutines check connectivity first and hold m_signInInFlight through SignInFlight. After each
 * await they confirm the screen and dialog still exist, then replace the page with the loading
 * screen or report the failure.
 */
#include "screens/start/landing_screen.h"

#include "config/theme.h"
#include "platform/anim_controller.h"
#include "platform/env.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/url_launcher.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "screens/start/game_loading_screen.h"
#include "screens/start/landing_dialog_panel.h"
#include "screens/start/landing_icons.h"
#include "screens/start/landing_style.h"
#include "screens/start/landing_texts.h"
#include "screens/start/login_register_dialog.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "widgets/painted_button.h"
#include "widgets/screen_paint.h"
#include "widgets/smart_cached_image.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace landing_style;
namespace texts = landing_texts;

namespace {

// Each side button widget is larger than its square by this much on every side, so the glow and
// drop shadow are not clipped. The glow reaches kSideGlowBlur + kSideGlowSpread = 9 px out and the
// drop shadow 4 + 2 = 6 px. Layout subtracts the margin back, so the squares keep their stated
// positions.
constexpr int kSideMargin = 10; // room for the side buttons' shadows
const QString kLandingBackground = QStringLiteral("assets/images/landing_bg.png");

using IconFn = void (*)(QPainter&, const QRectF&, const QColor&);

// Shared by sideButtonSize and the paint lambda, so the measured label width matches the drawn
// pill.
QFont sideLabelFont()
{
    return AppTheme::darkTheme().font(kSideLabelSize, QFont::Black);
}

// Widget size for a side button, shadow margin included. With no label it is 55 + 2·10 = 75
// square. With a label, the width is at least the text advance plus 16 (the pill's 12 of padding
// plus 4 to spare), and the height gains the label gap, one text line and 4 px, enough for the
// pill's line plus 2. A label 40 px wide gives max(55, 56) + 20 = 76 wide.
QSize sideButtonSize(const QString& label)
{
    int width = kSideButtonSize;
    int height = kSideButtonSize;
    if (!label.isEmpty()) {
        const QFontMetrics metrics(sideLabelFont());
        width = std::max(width, metrics.horizontalAdvance(label) + 16);
        height += kSideLabelGap + metrics.height() + 4;
    }
    return {width + 2 * kSideMargin, height + 2 * kSideMargin};
}

// Two soft shadows stand in for the blurred ones: a coloured glow and a dark drop.
void paintSoftShadow(QPainter& painter, const QRectF& box, QColor color, int blur, QPointF offset, int spread)
{
    // Each pass fills a rectangle grown by step + spread around the offset box, largest first, all
    // at the same small alpha, so the layers stack and darken toward the box. With alpha 0.6 and
    // blur 8, each layer carries 0.6 / 9 ≈ 0.067; the outer ring gets one layer and the box itself
    // eight. The box area is covered too and must be painted over afterwards. color is a by-value
    // parameter, so changing its alpha leaves the caller's value alone.
    const double alpha = color.alphaF();
    for (int step = blur; step >= 1; --step) {
        color.setAlphaF(alpha / (blur + 1));
        painter.fillRect(box.translated(offset).adjusted(-step - spread, -step - spread, step + spread, step + spread),
                         color);
    }
}

// The paint lambda runs long after this call returns, so it captures the icon, both colours and
// the label by value. colours[0] starts the diagonal gradient; colours[1] ends it and also tints
// the glow and the label text.
PaintedButton* sideButton(IconFn icon, const QRgb (&colours)[2], const QString& label, QWidget* parent)
{
    auto* button = new PaintedButton(
        [icon, top = colours[0], bottom = colours[1], label](QPainter& painter, const QRectF& area) {
            // The square sits kSideMargin below the widget's top and is centred horizontally, so a
            // wider labelled widget keeps its square in the middle.
            const QRectF box(area.center().x() - kSideButtonSize / 2.0, area.top() + kSideMargin, kSideButtonSize,
                             kSideButtonSize);
            QColor glow = QColor::fromRgba(bottom);
            glow.setAlphaF(kSideGlowOpacity);
            // Glow first, then drop shadow, then the gradient fill, which hides the shadow layers
            // stacked under the square.
            paintSoftShadow(painter, box, glow, kSideGlowBlur, {}, kSideGlowSpread);
            paintSoftShadow(painter, box, QColor::fromRgba(kBlack45), kSideShadowBlur, QPointF(0, kSideShadowOffsetY), 0);
            QLinearGradient fill(box.topLeft(), box.bottomRight());
            fill.setColorAt(0, QColor::fromRgba(top));
            fill.setColorAt(1, QColor::fromRgba(bottom));
            painter.fillRect(box, fill);
            const QRectF iconBox(box.center().x() - kSideIconSize / 2.0, box.center().y() - kSideIconSize / 2.0,
                                 kSideIconSize, kSideIconSize);
            icon(painter, iconBox, QColor::fromRgba(kWhite));
            // Without a label the widget has no room below the square (see sideButtonSize), so
            // painting stops here.
            if (label.isEmpty())
                return;
            const QFont font = sideLabelFont();
            const QFontMetricsF metrics(font);
            // 6 px of padding on either side and 1 px above and below the text line, within the
            // room sideButtonSize reserved.
            const QSizeF pill(metrics.horizontalAdvance(label) + 12, metrics.height() + 2);
            const QRectF pillBox(area.center().x() - pill.width() / 2, box.bottom() + kSideLabelGap, pill.width(),
                                 pill.height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(kWhite));
            // A radius of half the height gives fully round ends.
            painter.drawRoundedRect(pillBox, pill.height() / 2, pill.height() / 2);
            painter.setFont(font);
            painter.setPen(QColor::fromRgba(bottom));
            painter.drawText(pillBox, Qt::AlignCenter, label);
        },
        parent);
    button->setText(label);
    button->resize(sideButtonSize(label));
    return button;
}

// Spreads the colours at equal stops from top to bottom, so three colours land at 0, 0.5 and 1.
// Every caller here passes three.
QLinearGradient verticalGradient(const QRectF& area, std::initializer_list<QRgb> colours)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    const double last = static_cast<double>(colours.size() - 1);
    int i = 0;
    for (const QRgb colour : colours)
        gradient.setColorAt(i++ / last, QColor::fromRgba(colour));
    return gradient;
}

} // namespace

// Members are initialised in declaration order. The side buttons and the spinner come from the
// initialiser list, while the logo and the bottom buttons are made in the body. The spinner
// controller runs on the environment's clock with a period of kSpinnerTurnMs.
LandingScreen::LandingScreen(QWidget* parent)
    : Page(parent),
      m_exitButton(sideButton(&landing_icons::exitArrow, kExitColours, {}, this)),
      m_viberButton(sideButton(&landing_icons::telephone, kViberColours, texts::kViberLabel, this)),
      m_telegramButton(sideButton(&landing_icons::telegram, kTelegramColours, texts::kTelegramLabel, this)),
      m_spinner(new platform::AnimController(platform::Env::get().clock(), kSpinnerTurnMs, this))
{
    // Strong focus lets the page take the Escape and Back keys that keyPressEvent turns into the
    // exit dialog.
    setFocusPolicy(Qt::StrongFocus);
    m_exitButton->setObjectName(QStringLiteral("exit"));
    m_viberButton->setObjectName(QStringLiteral("viber"));
    m_telegramButton->setObjectName(QStringLiteral("telegram"));

    CachedNetworkImage::Fields logo;
    logo.fit = BoxFit::Contain;
    logo.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // Contain keeps the whole picture inside the box, and the top alignment pins it to the box top
    // that layOutControls sets.
    m_logo = new CachedNetworkImage(std::move(logo), this);
    m_logo->setObjectName(QStringLiteral("centerLogo"));
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lowering it below the side buttons, which already exist as its siblings, keeps them on top.
    // The bottom buttons are created afterwards and stack above it anyway.
    m_logo->lower();

    m_passwordButton = new PaintedButton(
        [](QPainter& painter, const QRectF& area) {
            // The border pen is centred on the box edge, so the box is inset by half the pen width
            // (1.25 px) to keep the whole stroke inside the widget.
            const double half = kPasswordButtonBorderWidth / 2;
            const QRectF box = area.adjusted(half, half, -half, -half);
            painter.fillRect(box, verticalGradient(box, {kPasswordButtonGradient[0], kPasswordButtonGradient[1],
                                                         kPasswordButtonGradient[2]}));
            const QPen border(QColor::fromRgba(kPasswordButtonBorder), kPasswordButtonBorderWidth);
            painter.setPen(border);
            painter.drawRect(box);
            // The left kPadlockBlockWidth pixels form a block for the padlock, set off by a
            // vertical line; the label is centred in the rest of the box.
            const QRectF lockBlock(box.left(), box.top(), kPadlockBlockWidth, box.height());
            painter.drawLine(lockBlock.topRight(), lockBlock.bottomRight());
            const QRectF lock(lockBlock.center().x() - kPadlockIconSize / 2.0,
                              lockBlock.center().y() - kPadlockIconSize / 2.0, kPadlockIconSize, kPadlockIconSize);
            landing_icons::openPadlock(painter, lock, QColor::fromRgba(kYellowAccent));
            painter.setFont(AppTheme::darkTheme().font(kPasswordButtonTextSize, QFont::Bold));
            painter.setPen(QColor::fromRgba(kWhite));
            painter.drawText(box.adjusted(kPadlockBlockWidth, 0, 0, 0), Qt::AlignCenter, texts::kPasswordSignIn);
        },
        this);
    m_passwordButton->setObjectName(QStringLiteral("passwordSignIn"));
    m_passwordButton->setText(texts::kPasswordSignIn);

    m_quickButton = new PaintedButton(
        [this](QPainter& painter, const QRectF& area) {
            painter.fillRect(area, verticalGradient(area, {kQuickButtonGradient[0], kQuickButtonGradient[1],
                                                           kQuickButtonGradient[2]}));
            // While a guest login runs, a spinner replaces the label.
            if (m_isGuestLoading) {
                const QRectF spinner(area.center().x() - kSpinnerSize / 2.0, area.center().y() - kSpinnerSize / 2.0,
                                     kSpinnerSize, kSpinnerSize);
                painter.setPen(QPen(QColor::fromRgba(kWhite), kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
                // Qt arc angles are in sixteenths of a degree and grow counter-clockwise. Scaling
                // the controller's value by 360·16 and negating it moves the start angle
                // clockwise, one full turn per unit of value. The arc spans 270°, and the gap
                // shows the motion.
                const int start = static_cast<int>(-m_spinner->value() * 360 * 16);
                painter.drawArc(spinner.adjusted(1, 1, -1, -1), start, 270 * 16);
                return;
            }
            painter.setFont(AppTheme::darkTheme().font(kQuickButtonTextSize, QFont::Bold));
            painter.setPen(QColor::fromRgba(kWhite70));
            painter.drawText(area, Qt::AlignCenter, texts::kQuickEntry);
        },
        this);
    m_quickButton->setObjectName(QStringLiteral("quickEntry"));
    m_quickButton->setText(texts::kQuickEntry);
    // Each spinner tick repaints just this button; qOverload picks the argument-less update slot.
    connect(m_spinner, &platform::AnimController::valueChanged, m_quickButton, qOverload<>(&QWidget::update));

    // The exit and link buttons play the click at once. The password button leaves it to
    // showLoginRegisterDialog, which plays it only when a dialog actually opens.
    connect(m_exitButton, &PaintedButton::clicked, this, [this] {
        playClickSound();
        showExitDialog();
    });
    connect(m_viberButton, &PaintedButton::clicked, this, [this] {
        playClickSound();
        launchUrl(m_viberLink);
    });
    connect(m_telegramButton, &PaintedButton::clicked, this, [this] {
        playClickSound();
        launchUrl(m_telegramLink);
    });
    connect(m_passwordButton, &PaintedButton::clicked, this, [this] { showLoginRegisterDialog(); });
    // Taps during a guest login are ignored, and the returned task is not kept.
    connect(m_quickButton, &PaintedButton::clicked, this, [this] {
        if (!m_isGuestLoading)
            handleGuestLogin();
    });

    GameProvider& games = provider<GameProvider>();
    // A later change in the game assets rereads the links and the logo.
    connect(&games, &GameProvider::changed, this, &LandingScreen::applyLinks);
    // Lifecycle changes feed didChangeAppLifecycleState, which acts only on a return to the
    // foreground.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &LandingScreen::didChangeAppLifecycleState);
    m_background.setSource(kLandingBackground, this);
    // Applied once now, so the current assets show without waiting for a change signal.
    applyLinks();
    loadSavedCredentials();
    NetworkMonitor::markAppResumed();
}

LandingScreen::~LandingScreen() = default;

// Each time the page is shown, the background music stops and the game assets load. If that
// changes the provider, its changed signal brings the new links through applyLinks.
void LandingScreen::onShown()
{
    GameProvider& games = provider<GameProvider>();
    games.stopBgm();
    games.loadAssets();
}

// Relaying out here matters because whether the Viber and Telegram buttons show depends on their
// links being non-empty.
void LandingScreen::applyLinks()
{
    const GameProvider& games = provider<GameProvider>();
    m_viberLink = games.asset(QStringLiteral("viberLink"));
    m_telegramLink = games.asset(QStringLiteral("telegramLink"));
    m_logo->setImageUrl(games.asset(QStringLiteral("centerLogo")));
    layOutControls();
    update();
}

void LandingScreen::resizeEvent(QResizeEvent*)
{
    layOutControls();
}

void LandingScreen::layOutControls()
{
    // The logo's width is fixed and its height follows the picture: top-aligned in the space below.
    const int logoWidth =
        static_cast<int>(std::min(width() * kLogoWidthFraction, double(kLandingLogoMaxWidth)));
    // On a 400 × 800 page the logo is min(220, 450) = 220 wide, its top is at 64 and its box is
    // 736 tall.
    const int logoTop = static_cast<int>(height() * kLogoTopFraction);
    m_logo->setGeometry((width() - logoWidth) / 2, logoTop, logoWidth, std::max(0, height() - logoTop));

    // Starting kSideMargin above the column top puts the first square at exactly kSideColumnTop,
    // since each square is drawn kSideMargin below its widget's top.
    int top = kSideColumnTop - kSideMargin;
    const int left = kSideColumnLeft - kSideMargin;
    const auto place = [&](PaintedButton* button, bool shown) {
        button->setVisible(shown);
        if (!shown)
            return;
        // Centres the widget on a 55 px column whose left edge is kSideColumnLeft. A 75-wide exit
        // button gets x = 35 + 10 + 27 − 37 = 35, which puts its square at 45.
        button->move(left + kSideMargin + kSideButtonSize / 2 - button->width() / 2, top);
        // After a 75-tall exit button, top goes from 25 to 96, so the next square sits at 106 = 35
        // + 55 + 16: kSideGap below the previous widget's visible bottom. Hidden buttons do not
        // advance top, so Telegram moves up when Viber has no link.
        top += button->height() - 2 * kSideMargin + kSideGap;
    };
    place(m_exitButton, true);
    place(m_viberButton, !m_viberLink.isEmpty());
    place(m_telegramButton, !m_telegramLink.isEmpty());

    // On a 400-wide page the quick button is min(260, 220) = 220 wide and the password button
    // min(340, 300) = 300 wide.
    const int quickWidth = std::min(static_cast<int>(width() * kQuickButtonWidthFraction), kQuickButtonMaxWidth);
    const int passwordWidth =
        std::min(static_cast<int>(width() * kPasswordButtonWidthFraction), kPasswordButtonMaxWidth);
    // The quick button sits 30 px above the bottom. On an 800-tall page its top is 726, and the
    // password button, 12 px higher and 50 tall, starts at 664.
    const int quickTop = height() - kBottomBlockBelowLanding - kQuickButtonHeight;
    m_quickButton->setGeometry((width() - quickWidth) / 2, quickTop, quickWidth, kQuickButtonHeight);
    m_passwordButton->setGeometry((width() - passwordWidth) / 2, quickTop - kBottomButtonsGap - kPasswordButtonHeight,
                                  passwordWidth, kPasswordButtonHeight);
}

void LandingScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Black is painted first, so any part the cover picture leaves unpainted stays black.
    painter.fillRect(rect(), QColor::fromRgba(kBlack));
    screen_paint::drawCover(painter, rect(), m_background.image());
    const QFont versionFont = AppTheme::darkTheme().font(kVersionTextSize, QFont::Bold);
    painter.setFont(versionFont);
    painter.setPen(QColor::fromRgba(kWhite70));
    const QFontMetrics metrics(versionFont);
    // drawText at a point places the baseline. Lifting it by the font descent keeps the lowest
    // glyph parts kVersionBottom above the bottom edge.
    painter.drawText(QPoint(kVersionLeft, height() - kVersionBottom - metrics.descent()), texts::kVersionLabel);
}

void LandingScreen::keyPressEvent(QKeyEvent* event)
{
    // The landing page is never popped: a back request asks whether to leave instead.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        showExitDialog();
        return;
    }
    // Every other key goes to Page.
    Page::keyPressEvent(event);
}

void LandingScreen::playClickSound()
{
    provider<GameProvider>().playClickSound();
}

bool LandingScreen::isInternetFailure(const QString& text)
{
    // A case-sensitive substring test: the text counts as an internet failure when it contains any
    // one of the listed words.
    return std::any_of(texts::kInternetWords.begin(), texts::kInternetWords.end(),
                       [&text](const QString& word) { return text.contains(word, Qt::CaseSensitive); });
}

DialogHandle LandingScreen::openDialog(QWidget* content, const std::function<void()>& onClosed)
{
    DialogOptions options;
    options.barrierColor = QColor::fromRgba(kDialogBarrier);
    // Tapping the barrier does nothing, so a dialog closes only through its own buttons or its
    // handle.
    options.barrierDismissible = false;
    options.openingMs = kDialogOpeningMs;
    const DialogHandle handle = DialogHost::of(this)->open(content, options);
    // onClosed writes the screen's flags, so it runs only while the screen is still mounted.
    handle.closed().then(this, [this, onClosed](const QVariant&) {
        if (isMounted())
            onClosed();
    });
    return handle;
}

std::function<void()> LandingScreen::clickAndClose(std::shared_ptr<DialogHandle> handle,
                                                   std::function<void()> then)
{
    QPointer<LandingScreen> self(this);
    // The handle is shared because the buttons are built before the dialog opens. The caller
    // assigns the handle afterwards, and the lambda reads the assigned value at click time. If the
    // screen is gone the click is skipped, but the dialog still closes and then still runs, in
    // that order.
    return [self, handle = std::move(handle), then = std::move(then)] {
        if (self)
            self->playClickSound();
        handle->close();
        if (then)
            then();
    };
}

void LandingScreen::showTempleDialog(std::function<void()> confirm)
{
    // One flag covers this dialog and the sign-in dialog, so a second tap or a Back press while
    // either is open does nothing.
    if (m_isDialogOpen)
        return;
    m_isDialogOpen = true;
    update();
    playClickSound();
    const int w = dialog_panel::widthFor(window()->width(), kWarningWidthFraction, kWarningMaxWidth);
    auto handle = std::make_shared<DialogHandle>();
    const QList<TempleDialog::Button> buttons = {
        {texts::kConfirm, kConfirmColour, clickAndClose(handle, std::move(confirm))},
        {texts::kCancel, kCancelColour, clickAndClose(handle)},
    };
    // The handle is filled only once the dialog is open; both button lambdas hold this same shared
    // handle.
    auto* dialog = new TempleDialog(texts::kWarningTitle, kTitleTextSize, texts::kExitMessage, buttons, w);
    dialog->setObjectName(QStringLiteral("exitDialog"));
    *handle = openDialog(dialog, [this] {
        m_isDialogOpen = false;
        update();
    });
}

void LandingScreen::showExitDialog()
{
    // Confirming quits the whole application; cancel only closes the dialog.
    showTempleDialog([] { QCoreApplication::quit(); });
}

void LandingScreen::showInternetErrorDialog()
{
    // This dialog has its own flag, so it can stack over the sign-in dialog but never over another
    // internet dialog.
    if (m_isInternetDialogOpen)
        return;
    m_isInternetDialogOpen = true;
    update();
    playClickSound();
    const int w = dialog_panel::widthFor(window()->width(), kWarningWidthFraction, kWarningMaxWidth);
    auto handle = std::make_shared<DialogHandle>();
    const QList<TempleDialog::Button> buttons = {{texts::kOk, kConfirmColour, clickAndClose(handle)}};
    auto* dialog = new TempleDialog(texts::kInternetTitle, kInternetTitleTextSize, texts::kInternetMessage, buttons, w);
    dialog->setObjectName(QStringLiteral("internetDialog"));
    *handle = openDialog(dialog, [this] {
        m_isInternetDialogOpen = false;
        update();
    });
}

QCoro::Task<> LandingScreen::showLoginRegisterDialog()
{
    // m_dialogOpening blocks a second tap while the connectivity check is pending, before
    // m_isDialogOpen is set.
    if (m_isDialogOpen || m_dialogOpening)
        co_return;
    QPointer<LandingScreen> self(this);
    m_dialogOpening = true;
    const bool online = co_await NetworkMonitor::hasInternet();
    // The screen may be gone after the await, so return before touching any member.
    if (!mounted(self))
        co_return;
    m_dialogOpening = false;
    if (!online) {
        showInternetErrorDialog();
        co_return;
    }
    // The exit dialog may have opened while the answer was awaited.
    if (m_isDialogOpen)
        co_return;
    m_isDialogOpen = true;
    update();
    playClickSound();
    const int w = dialog_panel::widthFor(window()->width(), kSignInWidthFraction, kSignInMaxWidth);
    auto* dialog = new LoginRegisterDialog(this, w);
    // The dialog receives its handle so it can close itself; the close callback lowers the shared
    // open flag.
    dialog->setHandle(openDialog(dialog, [this] {
        m_isDialogOpen = false;
        update();
    }));
}

void LandingScreen::launchUrl(const QString& link)
{
    // An empty or malformed link, or a launch the platform refuses, ends quietly; only the refusal
    // is logged.
    if (link.isEmpty())
        return;
    // StrictMode rejects input that tolerant parsing would repair, so such links count as invalid.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return;
    if (!platform::Env::get().urlLauncher().open(url))
        platform::logDebug(texts::kCouldNotLaunchLog + link);
}

void LandingScreen::loadSavedCredentials()
{
    const platform::Preferences& prefs = platform::Env::get().preferences();
    // The username is restored only when the remember choice is on. The password is never read
    // back and always starts empty.
    m_fields.rememberMe = prefs.value(landing_prefs::kRememberMe).toBool();
    if (m_fields.rememberMe)
        m_fields.username = prefs.text(landing_prefs::kSavedUsername);
    m_fields.password.clear();
}

void LandingScreen::rememberAccount(const QString& username)
{
    platform::Preferences& prefs = platform::Env::get().preferences();
    // The choice itself is always written. Switching it off also removes the stored name, so the
    // next start restores none.
    prefs.setValue(landing_prefs::kRememberMe, m_fields.rememberMe);
    if (m_fields.rememberMe)
        prefs.setValue(landing_prefs::kSavedUsername, username);
    else
        prefs.remove(landing_prefs::kSavedUsername);
}

void LandingScreen::replaceWithLoadingScreen()
{
    // With no navigator, nothing happens.
    if (Navigator* navigator = this->navigator())
        navigator->replace(new GameLoadingScreen, Transition::standard());
}

void LandingScreen::routeSignInFailure(const QString& text)
{
    // Failures that name the internet get the dialog. Any other text shows in the message bar for
    // kMessageMs (4 s), and without a bar it is dropped.
    if (isInternetFailure(text))
        showInternetErrorDialog();
    else if (MessageBar* bar = MessageBar::of(this))
        bar->showMessage(text, {}, kMessageMs);
}

namespace {

// Holds the landing screen's in-flight flag for one sign-in; lowers it when the sign-in ends,
// whichever way, while the screen lives.
class SignInFlight final {
public:
    SignInFlight(QPointer<LandingScreen> screen, bool& flag) : m_screen(std::move(screen)), m_flag(&flag)
    {
        *m_flag = true;
    }
    ~SignInFlight()
    {
        // The flag lives inside the screen, so it is written only while the QPointer says the
        // screen still exists. As a local of a coroutine, the guard ends at whichever co_return
        // the coroutine takes, so no exit path leaves the flag raised.
        if (m_screen)
            *m_flag = false;
    }
    // Not copyable, so only one guard lowers a given flag.
    SignInFlight(const SignInFlight&) = delete;
    SignInFlight& operator=(const SignInFlight&) = delete;

private:
    QPointer<LandingScreen> m_screen;
    bool* m_flag;
};

bool isShown(const QPointer<LoginRegisterDialog>& dialog)
{
    // A deleted dialog reads as a null pointer and counts as not shown.
    return dialog && dialog->isShownOpen();
}

} // namespace

QCoro::Task<> LandingScreen::handleGuestLogin()
{
    // Refuses to start during a guest login or any other sign-in.
    if (m_isGuestLoading || m_signInInFlight)
        co_return;
    QPointer<LandingScreen> self(this);
    // The flag goes up before the connectivity check, so a second tap during the check is refused.
    const SignInFlight flight(self, m_signInInFlight);
    const bool online = co_await confirmOnline();
    if (!online || !mounted(self))
        co_return;
    // The click plays only once the device is known to be online.
    playClickSound();
    m_isGuestLoading = true;
    m_spinner->repeat();
    m_quickButton->update();
    // The provider is held by QPointer because it could be gone after the await; the failure text
    // then falls back to an empty string.
    QPointer<AuthProvider> auth(&provider<AuthProvider>());
    const bool ok = co_await auth->guestLogin();
    if (!mounted(self))
        co_return;
    // The loading state is cleared before either branch, on success and failure alike.
    m_isGuestLoading = false;
    m_spinner->stop();
    m_quickButton->update();
    if (ok) {
        replaceWithLoadingScreen();
        co_return;
    }
    routeSignInFailure(auth ? auth->error().value_or(QString()) : QString());
}

QCoro::Task<bool> LandingScreen::confirmOnline()
{
    QPointer<LandingScreen> self(this);
    // If the screen is gone, the answer is false and nothing is shown.
    const bool online = co_await NetworkMonitor::hasInternet();
    if (!mounted(self))
        co_return false;
    if (!online)
        showInternetErrorDialog();
    co_return online;
}

QCoro::Task<> LandingScreen::submitSignIn(QPointer<LoginRegisterDialog> dialog)
{
    playClickSound();
    // The click plays even when the request is then refused because a sign-in is running or a
    // field is empty.
    if (m_signInInFlight || m_fields.username.isEmpty() || m_fields.password.isEmpty())
        co_return;
    QPointer<LandingScreen> self(this);
    const SignInFlight flight(self, m_signInInFlight);
    const bool online = co_await confirmOnline();
    if (!online || !mounted(self))
        co_return;
    // The name is trimmed for the request and for remembering; the password is sent as typed.
    const QString username = m_fields.username.trimmed();
    QPointer<AuthProvider> auth(&provider<AuthProvider>());
    // Made in a statement of its own: GCC 12 destroys temporaries of an awaited expression twice.
    QCoro::Task<bool> request = auth->login(username, QString(m_fields.password));
    const bool ok = co_await std::move(request);
    // If the dialog was closed or deleted during the request, the result is dropped: nothing is
    // remembered, there is no navigation and no error is shown.
    if (!mounted(self) || !isShown(dialog))
        co_return;
    if (ok) {
        // Only a successful password sign-in writes the remembered account.
        rememberAccount(username);
        dialog->close();
        replaceWithLoadingScreen();
        co_return;
    }
    routeSignInFailure(auth ? auth->error().value_or(QString()) : QString());
}

QCoro::Task<> LandingScreen::submitRegistration(QPointer<LoginRegisterDialog> dialog)
{
    playClickSound();
    if (m_signInInFlight || m_fields.username.isEmpty() || m_fields.password.isEmpty())
        co_return;
    // A mismatch is reported before any network check, and before the in-flight flag is raised.
    if (m_fields.password != m_fields.confirmPassword) {
        if (MessageBar* bar = MessageBar::of(this))
            bar->showMessage(texts::kPasswordsDiffer, {}, kMessageMs);
        co_return;
    }
    QPointer<LandingScreen> self(this);
    const SignInFlight flight(self, m_signInInFlight);
    const bool online = co_await confirmOnline();
    if (!online || !mounted(self))
        co_return;
    QPointer<AuthProvider> auth(&provider<AuthProvider>());
    QCoro::Task<bool> request = auth->registerUser(m_fields.username.trimmed(), QString(m_fields.password));
    const bool ok = co_await std::move(request);
    if (!mounted(self) || !isShown(dialog))
        co_return;
    // On success, registration skips rememberAccount, unlike sign-in.
    if (ok) {
        dialog->close();
        replaceWithLoadingScreen();
        co_return;
    }
    routeSignInFailure(auth ? auth->error().value_or(QString()) : QString());
}

void LandingScreen::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    // Only a move into Active from another state counts: Inactive → Active resumes, while a
    // repeated Active does nothing. m_appState starts as Active, so the first Active report is not
    // a resume.
    const bool resumed = state == Qt::ApplicationActive && m_appState != Qt::ApplicationActive;
    m_appState = state;
    if (!resumed)
        return;
    NetworkMonitor::markAppResumed();
    // On return, an internet dialog that is still up is dropped by popping the navigator back to
    // its first entry, and its flag is cleared here.
    if (m_isInternetDialogOpen && isMounted()) {
        m_isInternetDialogOpen = false;
        if (Navigator* navigator = this->navigator())
            navigator->popToFirst();
    }
}
