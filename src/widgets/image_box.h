#pragma once

#include "widgets/box_fit.h"

#include "platform/image_loader.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ImageSlot;
namespace platform {
class AnimController;
}

// Shows one picture fitted into its box, or a fallback view in its place. Without a width or
// height of its own it takes the picture's size (nothing while there is no picture).
class ImageBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageBox)
public:
    // Makes the view shown for a failed load (with the loader's error text); null: an empty box.
    using Fallback = std::function<QWidget*(QWidget* parent, const QString& error)>;

    explicit ImageBox(QWidget* parent = nullptr);
    ~ImageBox() override;

    void setSource(const platform::ImageSource& source, int decodeWidth = 0);
    // No picture and no fallback: an empty box of zero size.
    void showEmpty();
    // The fallback at once, without loading anything.
    void showFallback(const QString& error);

    void setFallback(Fallback fallback) { m_fallback = std::move(fallback); }
    void setFit(BoxFit fit);
    void setAlignment(Qt::Alignment alignment);
    void setBoxSize(std::optional<double> width, std::optional<double> height);
    // A fetched picture fades in over ms on the curve (0: shown at once).
    void setFadeIn(int ms);

    const ImageSlot& slot() const { return *m_slot; }
    // The fallback view while one is shown.
    QWidget* fallbackView() const { return m_fallbackView; }
    // The opacity the current picture is drawn with.
    double pictureOpacity() const;
    BoxFit fit() const { return m_fit; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // What the box shows changed: another picture, the fade's opacity, a fallback placed or
    // dropped, another fit. Whoever keeps a copy of its pixels paints them again.
    void appearanceChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onSlotChanged();
    void onArrived();
    void placeFallback(const QString& error);
    void dropFallback();

    ImageSlot* m_slot;
    platform::AnimController* m_fade = nullptr;
    Fallback m_fallback;
    QPointer<QWidget> m_fallbackView;
    BoxFit m_fit = BoxFit::Contain;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    std::optional<double> m_width;
    std::optional<double> m_height;
    QImage m_shown;
    QImage m_fadingFrom;
    bool m_forcedFallback = false;
    FittedPicture m_painter;
    FittedPicture m_fromPainter;
};
