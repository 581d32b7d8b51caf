/*
 * Builds the fixed VIP card, which shows the level, a progress bar, a scrolling list of benefits
 * and an upgrade bar, with a gold medal that rises above the card's top edge. The widget is taller
 * than the card by kMedalOverhang. open() asks the host for the card size plus that overhang,
 * cardRect() takes it back off, and the layout margins, close button position and painting all
 * offset by it. The background is translucent, so only the card and the medal are painted, and the
 * strip beside the medal shows whatever is behind the widget.
 */
#include "screens/dialogs/service/vip_dialog.h"

#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/service/style.h"
#include "screens/dialogs/service/texts.h"
#include "screens/dialogs/service/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using service_widgets::css;
namespace style = service_style;
namespace texts = service_texts;

namespace {

// The bar's fill covers its share of the width from the left.
class VipProgressBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px outline on whole pixels, so it is neither blurred
        // nor clipped at the widget's edges.
        const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor::fromRgba(0x3DFFFFFF), 1));
        p.setBrush(Qt::black);
        p.drawRoundedRect(bar, 5, 5);
        QRectF fill = bar;
        // The fill takes kVipProgressPercent of the inset width. For example, a 200 px bar is 199
        // px after the inset, so the fill is 199 × 35 / 100 = 69.65 px.
        fill.setWidth(bar.width() * style::kVipProgressPercent / 100.0);
        // The gradient spans only the filled part, so the whole gold-to-orange run always shows
        // however short the fill is.
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, QColor::fromRgba(0xFFFFE082));
        gradient.setColorAt(1, QColor::fromRgba(0xFFFF8F00));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(fill, 5, 5);
    }
};

} // namespace

VipDialog::VipDialog(QWidget* parent) : QWidget(parent), m_close(service_widgets::roundCloseButton(this))
{
    // Without this the area around the medal, above the card, would be filled with the widget's
    // background.
    setAttribute(Qt::WA_TranslucentBackground);
    // The card's own close control is a bare icon, not the frame's red disc.
    m_close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    m_close->setFixedSize(28, 28);

    auto* column = new QVBoxLayout(this);
    // The top margin is 35 + 55 = 90. The card starts at y 35 and the medal covers y 0–80, so the
    // heading lands just below the medal.
    column->setContentsMargins(20, kMedalOverhang + 55, 20, 20);
    column->setSpacing(0);
    QLabel* level = service_widgets::label(texts::kVipLevel, style::kGold, 24, QFont::Black, this);
    column->addWidget(level, 0, Qt::AlignHCenter);
    column->addSpacing(5);
    column->addWidget(service_widgets::label(texts::kVipSubtitle, 0xB3FFFFFF, 12, QFont::Normal, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(25);
    auto* progress = new QHBoxLayout;
    progress->setSpacing(10);
    progress->addWidget(service_widgets::label(texts::kVipLevel, 0xFFFFFFFF, 12, QFont::Bold, this));
    auto* bar = new VipProgressBar(this);
    bar->setFixedHeight(10);
    // With stretch 1, the bar takes all the width left between the two level labels.
    progress->addWidget(bar, 1);
    progress->addWidget(service_widgets::label(texts::kVipNext, 0xFF9E9E9E, 12, QFont::Bold, this));
    column->addLayout(progress);
    column->addSpacing(5);
    column->addWidget(service_widgets::label(texts::kVipExp, 0x8AFFFFFF, 10, QFont::Normal, this), 0,
                      Qt::AlignRight);
    column->addSpacing(20);

    auto* panel = new QScrollArea(this);
    panel->setWidgetResizable(true);
    // The box's own rules and the shared thin scroll-bar rules go into one sheet, because a second
    // setStyleSheet would replace the first.
    panel->setStyleSheet(
        QStringLiteral("QScrollArea { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(css(0x73000000), css(0x1FFFFFFF)) +
        service_widgets::scrollBarStyle());
    // The row holder gets no parent here; QScrollArea::setWidget reparents it and takes it over.
    auto* rows = new QWidget;
    rows->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(12, 10, 12, 10);
    rowColumn->setSpacing(10);
    const QStringList icons = {QStringLiteral("⚡"), QStringLiteral("🎁"), QStringLiteral("🎧")};
    // Each benefit row takes its icon from the three-entry list by index with at(), so there must
    // be an icon for every row in kVipBenefitRows.
    for (int i = 0; i < texts::kVipBenefitRows.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(service_widgets::label(icons.at(i), style::kGold, 14, QFont::Normal, rows));
        row->addWidget(
            service_widgets::label(texts::kVipBenefitRows.at(i), 0xFFFFFFFF, 12, QFont::Normal, rows), 1);
        rowColumn->addLayout(row);
    }
    rowColumn->addStretch();
    panel->setWidget(rows);
    column->addWidget(panel, 1);
    column->addSpacing(15);
    QLabel* upgrade = service_widgets::label(texts::kVipUpgrade, 0x8AFFFFFF, 12, QFont::Bold, this);
    // setStyleSheet replaces the sheet that label() set, so the colour is given again here. The
    // object-name selector keeps the border and gradient on this label alone.
    upgrade->setObjectName(QStringLiteral("upgradeBar"));
    upgrade->setAlignment(Qt::AlignCenter);
    upgrade->setStyleSheet(
        QStringLiteral("QLabel#upgradeBar { color: %1; border: 1px solid %2; border-radius: 8px;"
                       " padding: 10px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       " stop:0 #5D4037, stop:1 #3E2723); }")
            .arg(css(0x8AFFFFFF), css(0x8AFFFFFF)));
    column->addWidget(upgrade);

    connect(m_close, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        m_handle.close();
    });
}

VipDialog::~VipDialog() = default;

QSize VipDialog::cardSize(const QSize& window)
{
    // For example, a 400 px wide window gives 340 × 420, and a 600 px window gives 510, capped to
    // 450.
    return {std::min(int(window.width() * style::kVipWidthFraction), style::kVipMaxWidth), style::kVipHeight};
}

QRect VipDialog::cardRect() const
{
    // For example, a 450 × 455 widget gives a card at (0, 35) that is 450 × 420.
    return QRect(0, kMedalOverhang, width(), height() - kMedalOverhang);
}

DialogHandle VipDialog::open(QWidget* context)
{
    DialogHost* host = DialogHost::of(context);
    if (!host)
        return {};
    auto* dialog = new VipDialog;
    DialogOptions options;
    options.barrierColor = QColor::fromRgba(style::kVipBarrier);
    options.openingMs = style::kDialogOpeningMs;
    // The host sizes the widget to the card plus the medal's overhang, which cardRect later
    // subtracts.
    options.size = [](const QSize& window) { return cardSize(window) + QSize(0, kMedalOverhang); };
    dialog->m_handle = host->open(dialog, options);
    return dialog->m_handle;
}

void VipDialog::resizeEvent(QResizeEvent* /*event*/)
{
    // The close icon sits 10 px in from the right and 10 px below the card's top. With a 450 px
    // width and a 28 px button, that is (412, 45).
    m_close->move(width() - 10 - m_close->width(), kMedalOverhang + 10);
}

void VipDialog::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor::fromRgba(0xFF2A0800));
    fill.setColorAt(1, QColor::fromRgba(0xFF1A0000));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(card, 16, 16);

    // The medal is 80 px across, centred on the card, and starts at y 0. With the card's top at
    // 35, its lower 45 px overlap the card.
    const QRectF medal(card.center().x() - 40, 0, 80, 80);
    QLinearGradient gold(medal.topLeft(), medal.topRight());
    gold.setColorAt(0, QColor::fromRgba(0xFFFFD700));
    gold.setColorAt(1, QColor::fromRgba(0xFFFF8F00));
    p.setBrush(gold);
    p.drawEllipse(medal);
    QFont font = p.font();
    font.setPixelSize(40);
    p.setFont(font);
    p.setPen(QColor::fromRgba(0xFF3E2723));
    p.drawText(medal, Qt::AlignCenter, QStringLiteral("♛"));
}
