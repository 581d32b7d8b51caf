#pragma once

#include <QColor>
#include <QImage>

class QPainter;

// The twelve player portraits. Square and opaque; the face and shoulders stay inside the middle
// circle because the hall crops them round (34 px in the top bar, 32 px in the chat) as well as
// square (120 px in the profile, the avatar grid).
class AvatarPainter final {
public:
    AvatarPainter() = delete;

    static constexpr int Count = 12;
    static constexpr int Size = 256;

    // `index` from 1 to Count.
    static QImage portrait(int index);

    enum class Hair {
        ShortSide,
        Spiky,
        LongStraight,
        Bun,
        Bob,
        Wavy,
        Ponytail,
        Curly,
        GreyShort,
        TwinTails,
        Buzz
    };
    enum class Outfit { Jacket, Blouse, Collar, Hoodie, Dress, Suit };
    enum Extra {
        None = 0,
        Glasses = 1 << 0,
        Shades = 1 << 1,
        Beard = 1 << 2,
        Moustache = 1 << 3,
        Thanaka = 1 << 4,
        Flower = 1 << 5,
        Earrings = 1 << 6,
        Headwrap = 1 << 7,
        Cap = 1 << 8,
        Headphones = 1 << 9,
        Chain = 1 << 10,
        Lashes = 1 << 11,
        Grin = 1 << 12,
        Hairpin = 1 << 13,
    };

    struct Look {
        QColor backLight, backDark;
        QColor skin;
        QColor hairColor;
        Hair hair;
        QColor clothes;
        Outfit outfit;
        int extras;
        QColor iris;
    };

private:
    static Look look(int index);
    static void background(QPainter& p, const Look& l);
    static void backHair(QPainter& p, const Look& l);
    static void body(QPainter& p, const Look& l);
    static void head(QPainter& p, const Look& l);
    static void face(QPainter& p, const Look& l);
    static void frontHair(QPainter& p, const Look& l);
    static void accessories(QPainter& p, const Look& l);
};
