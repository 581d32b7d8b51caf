#pragma once

#include "widgets/custom_home_widgets.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class Page;
class QAbstractButton;

// The offline overlay draws the same roof as the hall's frames.
using TempleRoofPainterNoInternet = TempleRoofPainter;

// The full-screen notice that the connection is lost. It fills its parent (stack it last), takes
// every input, checks nothing and has no timer. Its button plays the click, stops the hall music,
// starts the sign-out without waiting and resets the page stack to the landing screen.
class NoInternetOverlay final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoInternetOverlay)
public:
    using PageFactory = std::function<Page*()>;

    explicit NoInternetOverlay(QWidget* parent = nullptr);
    ~NoInternetOverlay() override;

    // The page the button resets the stack to. The landing screen's owner sets it (widgets do not
    // know the screens); without one the button leaves the stack as it is.
    static void setLandingPageFactory(PageFactory factory);

    // Where the parts go in an overlay of the given size.
    struct Geometry {
        QRectF box;
        QRectF roof;
        QRectF titlePlate;
        QRectF icon;
        QRectF message;
        QRectF button;
    };
    static Geometry geometryFor(const QSizeF& size);
    // The box is 0.95 of the screen wide, at most 700.
    static double boxWidth(double screenWidth);

    QAbstractButton* button() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void handleExit();
    QPixmap renderBackdrop() const;

    QAbstractButton* m_button;
    QPixmap m_backdrop;
};
