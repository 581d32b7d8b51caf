/*
 * Base widget for the page's pop-up menus. A subclass passes its entries, the panel size and each
 * entry's box to setPanel. The widget then grows by the shadow margin on every side and keeps the
 * subclass's paintPanel output in a pixmap. It turns a left press and a release on the same target
 * into entryChosen or surroundTapped.
 */
#include "screens/game/menus/menu_panel.h"

#include "screens/game/menus/style.h"
#include "widgets/device_pixmap.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace gameplay {

namespace style = menu_style;

MenuPanel::MenuPanel(QWidget* parent) : QWidget(parent)
{
    // Starts hidden; its owner decides when to show it.
    hide();
}

MenuPanel::~MenuPanel() = default;

QPointF MenuPanel::panelOrigin() const
{
    return {double(style::kShadowMargin), double(style::kShadowMargin)};
}

void MenuPanel::setPanel(const QList<MenuEntry>& entries, const QSizeF& size, const QList<QRectF>& boxes)
{
    m_entries = entries;
    m_panelSize = size;
    m_boxes = boxes;
    // Dropping the picture makes the next paintEvent paint the panel again from the new entries.
    m_picture = QPixmap();
    const int margin = 2 * style::kShadowMargin;
    // For example, a panel 55 × 170.5 gives a widget 75 × 191: each side is rounded up, then 20 is
    // added for the two margins.
    resize(int(std::ceil(size.width())) + margin, int(std::ceil(size.height())) + margin);
    update();
}

void MenuPanel::placePanel(const QPointF& topLeft)
{
    // The widget sits one shadow margin up and left of the panel, so the panel's corner lands on
    // topLeft.
    move((topLeft - panelOrigin()).toPoint());
}

QRectF MenuPanel::panelGeometry() const
{
    return QRectF(pos() + panelOrigin(), m_panelSize);
}

QRectF MenuPanel::entryGeometry(int index) const
{
    // QList::value returns an empty rectangle for an index out of range.
    return m_boxes.value(index).translated(pos() + panelOrigin());
}

int MenuPanel::targetAt(const QPointF& point) const
{
    const QPointF inPanel = point - panelOrigin();
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i).contains(inPanel))
            return i;
    }
    // Entry boxes are tested first, so a point inside one wins over the panel around it.
    return QRectF(QPointF(0, 0), m_panelSize).contains(inPanel) ? kBetweenEntries : kOutside;
}

void MenuPanel::paintEvent(QPaintEvent*)
{
    const double ratio = devicePixelRatioF();
    // The picture is also rebuilt when the device pixel ratio changes, for example when the window
    // moves to another screen.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        m_picture = devicePixmap(*this, size());
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(panelOrigin());
        paintPanel(painter, QRectF(QPointF(0, 0), m_panelSize));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void MenuPanel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? targetAt(event->position()) : kOutside;
    // The shadow's room passes the press on to the page below.
    if (m_pressed == kOutside)
        event->ignore();
}

void MenuPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The stored press is cleared whatever the release turns out to be, so a stale press never
    // carries over to the next one.
    const int pressed = std::exchange(m_pressed, kOutside);
    if (event->button() != Qt::LeftButton || pressed == kOutside) {
        event->ignore();
        return;
    }
    // A press that slides off its entry is no tap.
    if (targetAt(event->position()) != pressed)
        return;
    // Here pressed indexes m_entries, so the boxes given to setPanel must match the entries one
    // for one and in the same order.
    if (pressed == kBetweenEntries)
        Q_EMIT surroundTapped();
    else
        Q_EMIT entryChosen(m_entries.at(pressed).value);
}

} // namespace gameplay
