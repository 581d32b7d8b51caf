/*
 * Builds the profile dialog and the avatar picker, both drawn by ProfilePanel. ProfileValues::of
 * turns the optional user into display strings, and ProfileDialog::redraw applies them at build
 * time and again on every AuthProvider change. Clicking an info row copies its value to the
 * clipboard and shows a toast. AvatarDialog puts GameProvider's avatar addresses into an
 * AvatarGrid that lays square cells in fixed columns and reports its height for a width; picking a
 * cell updates the avatar and closes the picker. Both dialogs open through the context's
 * DialogHost, sized by clamped.
 */
#include "screens/dialogs/service/profile_dialog.h"

#include "platform/env.h"
#include "platform/url_launcher.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/service/style.h"
#include "screens/dialogs/service/texts.h"
#include "screens/dialogs/service/widgets.h"
#include "screens/dialogs/style.h"
#include "shell/toast.h"
#include "shell/wrapped_text.h"
#include "widgets/smart_cached_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using service_widgets::css;
namespace style = service_style;
namespace texts = service_texts;

namespace {

// Packs the fractions and bounds into a DialogFrameSpec and lets clampDialogSize fit it to the
// window.
QSize clamped(const QSize& window, double wf, double hf, int minW, int maxW, int minH, int maxH)
{
    DialogFrameSpec frameSpec;
    frameSpec.widthFraction = wf;
    frameSpec.heightFraction = hf;
    frameSpec.minWidth = minW;
    frameSpec.maxWidth = maxW;
    frameSpec.minHeight = minH;
    frameSpec.maxHeight = maxH;
    return clampDialogSize(frameSpec, window);
}

QString firstCharacterUpper(const QString& text)
{
    if (text.isEmpty())
        return {};
    // When the first unit is a high surrogate, two units are taken, so a character outside the
    // basic plane is not cut in half before toUpper.
    const int units = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(units).toUpper();
}

// The value label is handed back through value, so the caller keeps a pointer to change its text
// later.
QLabel* buildProfileCoinRow(const QString& icon, QWidget* parent, QLabel** value)
{
    auto* row = new QLabel(parent);
    row->setFixedHeight(style::kRowHeight);
    row->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(css(0xFF4A0000)));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(service_widgets::label(icon, style::kYellowAccent, 14, QFont::Normal, row));
    *value = service_widgets::label({}, 0xFFFFFFFF, 16, QFont::Bold, row);
    (*value)->setAlignment(Qt::AlignCenter);
    layout->addWidget(*value, 1);
    return row;
}

QPushButton* buildProfileInfoRow(const QString& label, const QString& icon, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setFixedHeight(style::kRowHeight);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px; }")
                           .arg(css(0xFF6B0000)));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(0);
    QLabel* name = service_widgets::label(label, style::kYellowAccent, 13, QFont::Bold, row);
    name->setFixedWidth(style::kInfoLabelWidth);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    QLabel* value = service_widgets::label({}, 0xFFFFFFFF, 14, QFont::Bold, row);
    value->setObjectName(QStringLiteral("value"));
    value->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(value, 1);
    layout->addWidget(service_widgets::label(icon, style::kOrangeAccent, 14, QFont::Normal, row));
    // The labels let mouse events through, so a click on the text still reaches the row button.
    for (QLabel* child : row->findChildren<QLabel*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

void setRowValue(QPushButton* row, const QString& value)
{
    // The value label is found by the object name "value" that buildProfileInfoRow gives it.
    row->findChild<QLabel*>(QStringLiteral("value"))->setText(value);
}

QWidget* personIcon(QWidget* parent)
{
    QLabel* person = service_widgets::label(QStringLiteral("👤"), 0xFFFFFFFF, 22, QFont::Normal, parent);
    person->setAlignment(Qt::AlignCenter);
    return person;
}

} // namespace

// ---- values ----

QString ProfileValues::wholeAmount(double value)
{
    // A non-finite value shows "0"; otherwise llround rounds halves away from zero, so 12.5
    // becomes "13" and -2.5 becomes "-3".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(std::llround(value));
}

ProfileValues ProfileValues::of(const std::optional<UserModel>& user)
{
    // Without a user, the dialog shows placeholders: "?" as initial, zero amounts and dashes for
    // name and id.
    if (!user)
        return {{},
                QStringLiteral("?"),
                QStringLiteral("0"),
                QStringLiteral("0"),
                QStringLiteral("-"),
                QStringLiteral("-"),
                texts::kAccountPlaceholder};
    ProfileValues values;
    values.avatar = user->avatar();
    // A name that is empty has no first letter to show.
    const QString first = firstCharacterUpper(user->username());
    // A guest always shows "G"; otherwise the name's first character is shown in upper case, so
    // "alice" gives "A" and an empty name gives "?".
    values.initial = user->isGuest() ? QStringLiteral("G") : (first.isEmpty() ? QStringLiteral("?") : first);
    values.balance = wholeAmount(user->points());
    values.totalWin = wholeAmount(user->totalWin());
    values.name = user->username();
    // Only the first kIdShown characters of the id are shown; a click on the row copies the full
    // id.
    values.shortId = user->id().left(style::kIdShown);
    values.account = user->phone().isEmpty() ? texts::kAccountPlaceholder : user->phone();
    return values;
}

// ---- the shared panel ----

ProfilePanel::ProfilePanel(int overhang, QWidget* parent) : QWidget(parent), m_overhang(overhang)
{
    // The background is translucent, so the corners outside the rounded panel and the overhang
    // band stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    m_background.setSource(QStringLiteral("assets/images/dialog_bg.png"), this);
}

ProfilePanel::~ProfilePanel() = default;

QRect ProfilePanel::panelRect() const
{
    // The overhang is taken off every side; for example a 400x300 widget with an overhang of 10
    // gives a 380x280 panel at (10, 10).
    return rect().marginsRemoved(QMargins(m_overhang, m_overhang, m_overhang, m_overhang));
}

void ProfilePanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF panel = panelRect();
    // A ready image is drawn clipped to a rounded rectangle of radius 12; until then, the fallback
    // background is painted in the same rectangle.
    if (m_background.isReady()) {
        QPainterPath clip;
        clip.addRoundedRect(panel, 12, 12);
        p.setClipPath(clip);
        p.drawImage(panel, m_background.image());
        return;
    }
    DialogFrame::paintFallbackProfileBg(p, panel);
}

// ---- profile ----

ProfileDialog::ProfileDialog(QWidget* opener, QWidget* parent)
    : ProfilePanel(0, parent), m_opener(opener), m_avatarBox(new QWidget(this)), m_initial(nullptr),
      m_change(service_widgets::gradientButton(texts::kChangeAvatar, 0xFFFFB300, 0xFFFF6F00, 0xFFFFFFFF, 10,
                                               QFont::Bold, this)),
      m_vip(service_widgets::gradientButton(QStringLiteral("♛ ") + texts::kVipBenefits, 0xFFFFD700,
                                            0xFFFF8F00, 0xFF3E2723, 11, QFont::Black, this)),
      m_logout(service_widgets::gradientButton(texts::kLogout, 0xFFFF0000, 0xFF990000, 0xFFFFFFFF, 12,
                                               QFont::Bold, this)),
      m_close(service_widgets::roundCloseButton(this)),
      m_title(service_widgets::titlePlate(texts::kProfileTitle, 16, this))
{
    m_avatarBox->setFixedSize(style::kAvatarBox, style::kAvatarBox);
    m_avatarBox->setObjectName(QStringLiteral("avatarBox"));
    m_avatarBox->setAttribute(Qt::WA_StyledBackground);
    m_avatarBox->setStyleSheet(
        QStringLiteral("QWidget#avatarBox { border-radius: 10px; background: qlineargradient("
                       "x1:0, y1:0, x2:1, y2:1, stop:0 #00E5FF, stop:1 #00B0FF); }"));
    // The initial fills the avatar box, and a picture made later is placed over it.
    m_initial = service_widgets::label({}, 0xFFFFFFFF, 44, QFont::Bold, m_avatarBox);
    m_initial->setAlignment(Qt::AlignCenter);
    m_initial->setGeometry(0, 0, style::kAvatarBox, style::kAvatarBox);

    auto* avatarColumn = new QVBoxLayout;
    avatarColumn->setSpacing(10);
    avatarColumn->addWidget(m_avatarBox, 0, Qt::AlignHCenter);
    avatarColumn->addWidget(m_change, 0, Qt::AlignHCenter);
    avatarColumn->addStretch();

    auto* valueColumn = new QVBoxLayout;
    valueColumn->setSpacing(6);
    valueColumn->addWidget(buildProfileCoinRow(QStringLiteral("🪙"), this, &m_balance));
    valueColumn->addWidget(buildProfileCoinRow(QStringLiteral("🛡"), this, &m_totalWin));
    valueColumn->addSpacing(4);
    m_infoRows[NameRow] = buildProfileInfoRow(texts::kNameLabel, QStringLiteral("✎"), this);
    m_infoRows[IdRow] = buildProfileInfoRow(texts::kIdLabel, QStringLiteral("⧉"), this);
    m_infoRows[AccountRow] = buildProfileInfoRow(texts::kAccountLabel, QStringLiteral("✎"), this);
    for (QPushButton* row : m_infoRows)
        valueColumn->addWidget(row);
    valueColumn->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(25);
    top->addLayout(avatarColumn);
    top->addLayout(valueColumn, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(m_vip);
    buttons->addWidget(m_logout);
    buttons->addStretch();
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(20, 60, 20, 15);
    body->addLayout(top, 1);
    body->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        m_handle.close();
    });
    connect(m_change, &QPushButton::clicked, this, [this] { AvatarDialog::open(this); });
    connect(m_infoRows[NameRow], &QPushButton::clicked, this, [this] {
        if (provider<AuthProvider>().user())
            copy(provider<AuthProvider>().user()->username(), texts::kNameCopied);
    });
    connect(m_infoRows[IdRow], &QPushButton::clicked, this, [this] {
        if (provider<AuthProvider>().user())
            copy(provider<AuthProvider>().user()->id(), texts::kIdCopied);
    });
    connect(m_infoRows[AccountRow], &QPushButton::clicked, this, [this] {
        const std::optional<UserModel>& user = provider<AuthProvider>().user();
        if (user && !user->phone().isEmpty())
            copy(user->phone(), texts::kAccountCopied);
    });
    // The opener is copied into a local before close and checked afterwards, so the follow-up
    // dialog only opens on an opener that still exists.
    connect(m_vip, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        QPointer<QWidget> opener = m_opener;
        m_handle.close();
        if (opener)
            HomeDialogs::showVipDemoDialog(opener);
    });
    connect(m_logout, &QPushButton::clicked, this, [this] {
        QPointer<QWidget> opener = m_opener;
        m_handle.close();
        if (opener)
            HomeDialogs::handleLogout(opener);
    });
    // Every change of the auth state redraws the dialog, and the direct call fills it once before
    // it is shown.
    connect(&provider<AuthProvider>(), &AuthProvider::changed, this, &ProfileDialog::redraw);
    redraw();
}

ProfileDialog::~ProfileDialog() = default;

DialogHandle ProfileDialog::open(QWidget* context)
{
    // Without a host in the context, nothing is created and an empty handle is returned.
    DialogHost* host = DialogHost::of(context);
    if (!host)
        return {};
    auto* dialog = new ProfileDialog(context);
    DialogOptions options;
    options.barrierColor = QColor::fromRgba(dialog_style::kBarrier);
    options.openingMs = style::kDialogOpeningMs;
    options.size = [](const QSize& window) {
        return clamped(window, style::kProfileWidth, style::kProfileHeight, style::kProfileMinWidth,
                       style::kProfileMaxWidth, style::kProfileMinHeight, style::kProfileMaxHeight);
    };
    dialog->m_handle = host->open(dialog, options);
    return dialog->m_handle;
}

void ProfileDialog::redraw()
{
    m_values = ProfileValues::of(provider<AuthProvider>().user());
    m_initial->setText(m_values.initial);
    // An empty address removes the picture so the initial shows; a new address with a picture
    // already present is only passed to it.
    if (m_values.avatar.isEmpty()) {
        delete m_picture;
        m_picture = nullptr;
    } else if (!m_picture) {
        CachedNetworkImage::Fields fields;
        fields.imageUrl = m_values.avatar;
        fields.fit = BoxFit::Cover;
        fields.width = style::kAvatarBox;
        fields.height = style::kAvatarBox;
        // A picture that fails shows the initial beneath it.
        fields.fallbackBuilder = [](QWidget*, const QString&, const QString&) -> QWidget* { return nullptr; };
        m_picture = new CachedNetworkImage(fields, m_avatarBox);
        m_picture->setGeometry(0, 0, style::kAvatarBox, style::kAvatarBox);
        m_picture->show();
    } else {
        m_picture->setImageUrl(m_values.avatar);
    }
    m_balance->setText(m_values.balance);
    m_totalWin->setText(m_values.totalWin);
    setRowValue(m_infoRows[NameRow], m_values.name);
    setRowValue(m_infoRows[IdRow], m_values.shortId);
    setRowValue(m_infoRows[AccountRow], m_values.account);
}

void ProfileDialog::copy(const QString& text, const QString& notice)
{
    platform::Env::get().clipboard().setText(text);
    QFont font = this->font();
    font.setPointSize(18);
    font.setBold(true);
    Toast::showIn(this, notice, QColor(Qt::black), font, style::kToastMs);
}

void ProfileDialog::resizeEvent(QResizeEvent* /*event*/)
{
    const QRect panel = panelRect();
    // The close button is raised after being moved, so it stays above the panel's other children.
    m_close->move(closeButtonPosition(panel, m_close->size(), 0, 0));
    m_title->move(panel.left() + (panel.width() - m_title->width()) / 2, panel.top() + 5);
    m_close->raise();
}

// ---- avatar grid ----

QRect AvatarGrid::cellRect(int index, int width)
{
    // Cells are whole-pixel squares. For example, with 4 columns, a gap of 10 and a width of 341:
    // side = (341 - 30) / 4 = 77, spare = 341 - 308 - 30 = 3, and the grid starts at x = 1.
    constexpr int columns = style::kAvatarColumns;
    constexpr int gap = style::kAvatarSpacing;
    const int side = std::max(0, (width - (columns - 1) * gap) / columns);
    // The pixels left over by the whole-pixel cells go half to each side.
    const int spare = std::max(0, width - columns * side - (columns - 1) * gap);
    return {spare / 2 + (index % columns) * (side + gap), (index / columns) * (side + gap), side, side};
}

AvatarGrid::AvatarGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

AvatarGrid::~AvatarGrid() = default;

void AvatarGrid::setCells(const QList<QPushButton*>& cells)
{
    m_cells = cells;
    place();
    updateGeometry();
}

int AvatarGrid::heightForWidth(int width) const
{
    if (m_cells.isEmpty())
        return 0;
    // The height reaches the bottom of the last cell; for example, 9 cells in 4 columns end on row
    // 2, so it is 2 × (side + gap) + side.
    return cellRect(static_cast<int>(m_cells.size()) - 1, width).bottom() + 1;
}

QSize AvatarGrid::sizeHint() const
{
    // The hint uses the current width, so with height-for-width the layout asks for the right
    // height at any width.
    return {width(), heightForWidth(width())};
}

void AvatarGrid::resizeEvent(QResizeEvent* /*event*/)
{
    place();
}

void AvatarGrid::place()
{
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setGeometry(cellRect(i, width()));
}

// Each cell keeps its own copy of its address, so a click updates the avatar to that address and
// then closes the picker.
AvatarDialog::AvatarDialog(QWidget* parent)
    : ProfilePanel(style::kAvatarOverhang, parent), m_close(service_widgets::roundCloseButton(this)),
      m_title(service_widgets::titlePlate(texts::kAvatarTitle, 16, this))
{
    const QStringList avatars = provider<GameProvider>().playerAvatars();
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("avatarGridBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("QWidget#avatarGridBox { background: %1; border-radius: 8px; }").arg(css(0xB33A0000)));
    auto* boxLayout = new QVBoxLayout(box);
    // The grid fills the box: its cells take the whole width but the gaps.
    boxLayout->setContentsMargins(0, 0, 0, 0);
    if (avatars.isEmpty()) {
        WrappedText* none =
            service_widgets::wrappedText(texts::kNoAvatars, 0xB3FFFFFF, 13, QFont::Normal, box);
        none->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(none, 0, Qt::AlignVCenter);
    } else {
        auto* scroll = new QScrollArea(box);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } ") +
                              service_widgets::scrollBarStyle());
        auto* grid = new AvatarGrid;
        grid->setStyleSheet(QStringLiteral("background: transparent;"));
        for (int i = 0; i < avatars.size(); ++i) {
            auto* cell = new QPushButton(grid);
            cell->setCursor(Qt::PointingHandCursor);
            cell->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px; }")
                    .arg(css(0x73000000)));
            CachedNetworkImage::Fields fields;
            fields.imageUrl = avatars.at(i);
            fields.fit = BoxFit::Cover;
            fields.fallbackBuilder = [](QWidget* p, const QString&, const QString&) { return personIcon(p); };
            auto* picture = new CachedNetworkImage(fields, cell);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* fill = new QVBoxLayout(cell);
            fill->setContentsMargins(0, 0, 0, 0);
            fill->addWidget(picture);
            const QString address = avatars.at(i);
            connect(cell, &QPushButton::clicked, this, [this, address] {
                HomeDialogs::playSound(this);
                provider<AuthProvider>().updateAvatar(address);
                m_handle.close();
            });
            m_cells.append(cell);
        }
        grid->setCells(m_cells);
        scroll->setWidget(grid);
        boxLayout->addWidget(scroll);
    }
    auto* column = new QVBoxLayout(this);
    // The margins add the overhang, so the grid box stays inside panelRect rather than in the
    // see-through band.
    column->setContentsMargins(20 + overhang(), 55 + overhang(), 20 + overhang(), 20 + overhang());
    column->addWidget(box);
    connect(m_close, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        m_handle.close();
    });
}

AvatarDialog::~AvatarDialog() = default;

DialogHandle AvatarDialog::open(QWidget* context)
{
    HomeDialogs::playSound(context);
    DialogHost* host = DialogHost::of(context);
    if (!host)
        return {};
    auto* dialog = new AvatarDialog;
    DialogOptions options;
    options.barrierColor = QColor::fromRgba(style::kVipBarrier);
    // Twice the overhang is added to the clamped size, so the panel itself, and not the whole
    // widget, gets the clamped size.
    options.size = [](const QSize& window) {
        return clamped(window, style::kAvatarDialogFraction, style::kAvatarDialogFraction,
                       style::kAvatarMinWidth, style::kAvatarMaxWidth, style::kAvatarMinHeight,
                       style::kAvatarMaxHeight) +
               QSize(2 * style::kAvatarOverhang, 2 * style::kAvatarOverhang);
    };
    dialog->m_handle = host->open(dialog, options);
    return dialog->m_handle;
}

void AvatarDialog::resizeEvent(QResizeEvent* /*event*/)
{
    const QRect panel = panelRect();
    m_close->move(closeButtonPosition(panel, m_close->size(), style::kAvatarCloseTop, style::kAvatarCloseRight));
    m_title->move(panel.left() + (panel.width() - m_title->width()) / 2, panel.top());
    m_close->raise();
}
