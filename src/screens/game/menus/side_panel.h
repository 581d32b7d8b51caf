#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace platform {
class AnimController;
class Clock;
} // namespace platform

namespace gameplay {

// The slide-out strip at the game page's left edge: a 60-wide panel with the customer-service,
// main-wallet and free-game-wallet buttons, and the tab beside it that shows while it is closed.
// The two form one group, vertically centred on the page; it slides between its closed and open
// places over 300 ms. Only the panel and the tab take input; a tap on the panel between its
// buttons is a tap on the page's backdrop.
class SidePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidePanel)
public:
    enum class Button { CustomerService, MainWallet, FreeGameWallet };

    SidePanel(platform::Clock& clock, QWidget* parent);
    ~SidePanel() override;

    // Slides open or closed when open changes.
    void setOpen(bool open);
    // Which wallet button shows as picked.
    void setFreeGameWallet(bool freeGameWallet);
    // Centres the group vertically on the left edge of a page of this size.
    void placeOn(const QSize& page);

    // The group's left edge: 0 open, -60 closed, between while it slides.
    double groupLeft() const;
    // The panel, the tab and one button in the parent's coordinates, where they are now.
    QRectF panelGeometry() const;
    QRectF tabGeometry() const;
    QRectF buttonGeometry(Button button) const;

Q_SIGNALS:
    void tabTapped();
    void buttonTapped(gameplay::SidePanel::Button button);
    void surroundTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Target { Outside, Panel, Tab, CustomerService, MainWallet, FreeGameWallet };

    // In group coordinates: the panel at the left, the tab beside it, centred on the panel.
    static QRectF panelBox();
    static QRectF tabBox();
    static QRectF buttonBox(Button button);
    QPointF groupOrigin() const;
    // Narrows or widens the widget to what shows of the group where it is now.
    void fitToGroup();
    Target targetAt(const QPointF& point) const;
    void runTap(Target target);

    QPixmap& ensurePicture(QPixmap& picture, const QRectF& box, void (SidePanel::*paint)(QPainter&) const);
    void paintPanel(QPainter& painter) const;
    void paintTab(QPainter& painter) const;
    void paintButton(QPainter& painter, Button button) const;

    QPointer<platform::AnimController> m_slide;
    bool m_open = false;
    bool m_freeGameWallet = false;
    QPixmap m_panelPicture;
    QPixmap m_tabPicture;
    Target m_pressed = Target::Outside;
};

} // namespace gameplay
