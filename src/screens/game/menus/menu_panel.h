#pragma once

#include "screens/game/menus/layout.h"

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

namespace gameplay {

// A pop-up menu of the game page: a painted panel holding a column of entries, with room around
// it for its shadow. The panel is painted once into a picture and drawn from it until the
// entries change. A tap on an entry hands on the entry's value; a tap on the panel between its
// entries is a tap on the page's backdrop; the shadow's room takes no input.
class MenuPanel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuPanel)
public:
    ~MenuPanel() override;

    const QList<MenuEntry>& entries() const { return m_entries; }
    // The panel's size, without its shadow's room.
    QSizeF panelSize() const { return m_panelSize; }
    // Puts the panel's top-left corner at topLeft of the parent.
    void placePanel(const QPointF& topLeft);
    // The panel and one entry in the parent's coordinates.
    QRectF panelGeometry() const;
    QRectF entryGeometry(int index) const;

Q_SIGNALS:
    void entryChosen(int value);
    void surroundTapped();

protected:
    explicit MenuPanel(QWidget* parent);

    // Sets the entries, the panel's size and the entries' boxes in panel coordinates; the panel is
    // painted again.
    void setPanel(const QList<MenuEntry>& entries, const QSizeF& size, const QList<QRectF>& boxes);
    // Paints the panel in panel coordinates (its top-left corner at 0, 0).
    virtual void paintPanel(QPainter& painter, const QRectF& panel) const = 0;
    const QList<QRectF>& entryBoxes() const { return m_boxes; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kOutside = -2;
    static constexpr int kBetweenEntries = -1;

    // The entry under a point of the widget, kBetweenEntries on the panel elsewhere, else kOutside.
    int targetAt(const QPointF& point) const;
    QPointF panelOrigin() const;

    QList<MenuEntry> m_entries;
    QSizeF m_panelSize;
    QList<QRectF> m_boxes;
    QPixmap m_picture;
    int m_pressed = kOutside;
};

} // namespace gameplay
