#pragma once

#include "screens/game/canvas/amount_text_renderer.h"
#include "widgets/animation_player.h"

#include <QWidget>

#include <map>
#include <memory>

class GamePlayScreenState;

namespace gameplay {

class ImageFillAnimText;
struct OverlayContent;
struct OverlayTextViews;
struct OverlayValues;

// The top layer of the game page, above the menus, the side panel and the modals: the award,
// big-win and summary overlays and the no-funds notice, painted from the state over the whole
// page. It takes no input (taps reach the layers beneath) and has no background of its own. It is
// hidden while it has nothing to show, and then keeps no animations or pictures running.
class PageOverlayLayer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageOverlayLayer)
public:
    PageOverlayLayer(GamePlayScreenState& state, QWidget* parent);
    ~PageOverlayLayer() override;

    // One of the overlays or the notice is to be shown.
    bool hasContent() const;
    // Placed over the page, shown while there is something to show, repainted.
    void sync(const QRect& page);

    AnimationPlayerRegistry& players() { return m_players; }
    const AmountTextRenderer& amounts() const { return m_amounts; }
    // The picture-filled amount of the overlay with key, while it shows.
    ImageFillAnimText* imageText(const QString& key) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OverlayValues overlayValues() const;
    QString fontFamily() const;
    // The amount view of an overlay (its colour setting decides coloured or picture-filled text)
    // with the line under it.
    OverlayTextViews textViewsOf(const OverlayContent& overlay, double density);
    ImageFillAnimText& useImageText(const OverlayContent& overlay, const QString& address);
    void sweepImageTexts();
    void dropRunningViews();

    GamePlayScreenState& m_state;
    AnimationPlayerRegistry m_players;
    AmountTextRenderer m_amounts;
    struct ImageTextSlot {
        std::unique_ptr<ImageFillAnimText> view;
        bool used = false;
    };
    std::map<QString, ImageTextSlot> m_imageTexts;
};

} // namespace gameplay
