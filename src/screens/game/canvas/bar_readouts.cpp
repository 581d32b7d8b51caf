/*
 * Turns the bar values and the game's configured titles into the texts and flags that the top and
 * bottom bars draw. Each function reads only its arguments. Configured titles pass through
 * orDefault, so a blank one falls back to a built-in text. Amounts go through formatMM with the
 * Myanmar flag, and a dollar prefix is added only outside Myanmar mode.
 */
#include "screens/game/canvas/bar_readouts.h"

#include "models/game_model.h"
#include "screens/game/canvas/style.h"
#include "screens/game/canvas/texts.h"
#include "screens/game/round/money_format.h"

namespace gameplay {

namespace texts = canvas_texts;

// Blank means empty after trimming, so "  " falls back; a text with content is returned untrimmed.
QString orDefault(const QString& configured, const QString& fallback)
{
    return configured.trimmed().isEmpty() ? fallback : configured;
}

namespace {

QString money(double amount, const BarValues& values)
{
    const QString digits = formatMM(amount, values.myanmar);
    // Myanmar amounts carry no dollar sign; creditReadout adds the kyat unit after the digits
    // instead.
    return values.myanmar ? digits : texts::kDollar + digits;
}

} // namespace

Readout creditReadout(const GameModel& game, const BarValues& values)
{
    QString value = money(values.credit, values);
    if (values.myanmar)
        value += texts::kKyatUnit;
    return {orDefault(game.topBarCreditTitle(), QString::fromUtf8(model_texts::kDefaultCreditTitle)), value, true,
            false};
}

Readout betReadout(const GameModel& game, const BarValues& values)
{
    if (values.freeSpinMode)
        return {texts::kFreeSpinsTitle, formatMM(values.freeSpinsRemaining, values.myanmar), false, true};
    return {orDefault(game.topBarBetTitle(), QString::fromUtf8(model_texts::kDefaultBetTitle)),
            money(values.bet(), values), false, false};
}

Readout winReadout(const GameModel& game, const BarValues& values)
{
    // A win of zero or less shows the zero text rather than a formatted amount.
    const double win = values.freeSpinMode ? values.freeSpinTotalWin : values.lastWinAmount;
    QString value;
    if (win > 0)
        value = money(win, values);
    else
        value = values.myanmar ? texts::kMyanmarZero : texts::kWesternZero;
    return {orDefault(game.topBarWinTitle(), QString::fromUtf8(model_texts::kDefaultWinTitle)), value, false, false};
}

BetControlTexts betControlTexts(const GameModel& game, const BarValues& values)
{
    const bool mm = values.myanmar;
    // The total is coinValue times baseFactor times multiplier, for example 2 × 80 × 3 = 480, and
    // the formula spells out those factors. The coin button's value goes through QString::number,
    // not formatMM.
    return {orDefault(game.betLabelText(), texts::kTotalBet), formatMM(values.bet(), mm),
            formatMM(values.baseFactor, mm) + texts::kTimes + formatMM(values.multiplier, mm) + texts::kTimes +
                formatMM(values.coinValue, mm) + texts::kCoinSuffix,
            QString::number(values.coinValue) + texts::kCoinSuffix};
}

InfoLine infoSecondLine(const GameModel& game, const BarValues& values)
{
    // A last win takes the line even in free-spin mode. Without one, free-spin mode shows its
    // label, and the configured bottom-bar text replaces that label only in Myanmar mode.
    if (values.lastWinAmount > 0)
        return {formatMM(values.lastWinAmount, values.myanmar), true};
    if (values.freeSpinMode) {
        if (values.myanmar)
            return {orDefault(game.bottomBarText(), texts::kFreeSpinsMM), false};
        return {texts::kFreeSpinsTitle, false};
    }
    return {orDefault(game.bottomBarLabel(), texts::kReady), false};
}

std::pair<QString, QString> maxBetLines(const GameModel& game)
{
    // The bottom line falls back on the same configured betLabelText as the bet control's label.
    return {orDefault(game.maxBetText(), texts::kMaxBetTop), orDefault(game.betLabelText(), texts::kMaxBetBottom)};
}

SpinButtonLook spinButtonLook(const GameModel& game, const BarValues& values)
{
    SpinButtonLook look;
    // Free-spin mode wins over auto spin. An autoSpinsLeft of -1 shows the endless text instead of
    // a count.
    if (values.freeSpinMode) {
        look.first = texts::kFreeSpin;
        look.second = texts::kLeftOpen + QString::number(values.freeSpinsRemaining) + texts::kLeftClose;
    } else if (values.autoSpin) {
        look.first = texts::kStop;
        look.second =
            texts::kAuto + (values.autoSpinsLeft == -1 ? texts::kEndless : QString::number(values.autoSpinsLeft));
    } else {
        look.first = orDefault(game.spinButtonText(), texts::kSpin);
        look.second = texts::kHoldForAuto;
    }
    // The button is dimmed only while a manual spin runs. Taps are refused in offline hold or
    // free-spin mode, and long presses are also refused while spinning.
    look.opacity = values.spinning && !values.autoSpin && !values.freeSpinMode ? canvas_style::kSpinBusyOpacity : 1.0;
    look.autoBorder = values.autoSpin;
    look.takesTap = !values.offlineHold && !values.freeSpinMode;
    look.takesLongPress = !values.offlineHold && !values.freeSpinMode && !values.spinning;
    return look;
}

} // namespace gameplay
