#pragma once

#include "models/game_model.h"
#include "widgets/picture_slot.h"

#include <QMargins>
#include <QWidget>

#include <functional>

class AnimationPlayback;

// The card of one game, room or machine: its thumbnail inside the hall's card frame, with
// optional HOT and NEW badges. The whole card takes taps.
//
// The frame and the thumbnail reach beyond the card's box, so the widget is larger than the
// card by kOverflow; place it with placeCard().
class GameCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameCard)
public:
    static constexpr QMargins kOverflow{3, 2, 3, 24};

    GameCard(GameModel game, std::function<void()> onTap, bool showNew, bool showHot,
             QWidget* parent = nullptr);
    ~GameCard() override;

    const GameModel& game() const { return m_game; }
    // Gives the card the box card (in the parent's coordinates).
    void placeCard(const QRect& card);
    // The card's box inside the widget.
    QRect cardRect() const;
    bool showsHot() const { return m_game.isHot() || m_showHot; }
    bool showsNew() const { return m_game.isNew() || m_showNew; }
    // The thumbnail's player; null while the game has no thumbnail.
    const AnimationPlayback* thumbnail() const { return m_thumbnail; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshSources();
    void paintThumbnail(QPainter& painter, const QRect& card);
    void paintFrame(QPainter& painter, const QRect& card);
    void paintHotBadge(QPainter& painter, const QRect& card) const;
    void paintNewBadge(QPainter& painter, const QRect& card) const;

    GameModel m_game;
    std::function<void()> m_onTap;
    bool m_showNew;
    bool m_showHot;
    bool m_pressed = false;
    // Made afresh for a new address, so that a new frame list starts from its first frame.
    AnimationPlayback* m_thumbnail = nullptr;
    QString m_thumbnailUrl;
    PictureSlot m_frame;
};
