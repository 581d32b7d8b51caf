#pragma once

#include <QString>

class GameModel;

// The texts of the top and bottom bars, from the values of the running game they show.
namespace gameplay {

// What the bars read from the game screen's state.
struct BarValues {
    bool myanmar = false;
    // The credit shown: the state's own, else the signed-in user's points, else 0.
    double credit = 0.0;
    int coinValue = 1;
    int multiplier = 1;
    int baseFactor = 80;
    bool freeSpinMode = false;
    int freeSpinsRemaining = 0;
    double freeSpinTotalWin = 0.0;
    double lastWinAmount = 0.0;
    bool spinning = false;
    bool autoSpin = false;
    int autoSpinsLeft = 0;
    bool offlineHold = false;

    bool operator==(const BarValues&) const = default;
    double bet() const { return double(coinValue) * baseFactor * multiplier; }
    // The bet controls take no taps.
    bool locked() const { return spinning || freeSpinMode || offlineHold; }
};

struct Readout {
    QString title;
    QString value;
    bool coin = false;
    // The free-spin title is drawn bright green.
    bool freeSpinTitle = false;
};
Readout creditReadout(const GameModel& game, const BarValues& values);
Readout betReadout(const GameModel& game, const BarValues& values);
Readout winReadout(const GameModel& game, const BarValues& values);

// The bet control's total column and coin value button.
struct BetControlTexts {
    QString label;
    QString total;
    QString formula;
    QString coinValue;
};
BetControlTexts betControlTexts(const GameModel& game, const BarValues& values);

// The info box's second line: the last win, or a label.
struct InfoLine {
    QString text;
    bool isWin = false;
};
InfoLine infoSecondLine(const GameModel& game, const BarValues& values);

// The max-bet button's two lines.
std::pair<QString, QString> maxBetLines(const GameModel& game);

// The spin button's look and what it accepts.
struct SpinButtonLook {
    QString first;
    QString second;
    double opacity = 1.0;
    bool autoBorder = false;
    bool takesTap = true;
    bool takesLongPress = true;
};
SpinButtonLook spinButtonLook(const GameModel& game, const BarValues& values);

// A configured text, or fallback when it is blank.
QString orDefault(const QString& configured, const QString& fallback);

} // namespace gameplay
