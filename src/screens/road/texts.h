/*
 * Display strings and trace prefixes for the road screens, held as shared QString constants. The
 * room list draws kNoRoomsYet centred in its band, with a shadow, when a game has no rooms.
 */
#pragma once

#include <QString>

// The texts of the room list, the seat screen and the game transition.
namespace road_texts {
inline const QString kNoRoomsYet = QStringLiteral("အခန်းများ မရှိသေးပါ");
inline const QString kNoSeatsYet = QStringLiteral("ခုံများ မရှိသေးပါ");
inline const QString kRoomFull = QStringLiteral("အခန်းလူပြည့်နေပါသည်");
inline const QString kRoomLabel = QStringLiteral("အခန်း ");
inline const QString kEntering = QStringLiteral("ဂိမ်းခန်းထဲသို့ ဝင်ရောက်နေပါသည်...");
// The prefix ends with an opening parenthesis and the suffix starts with "%)", so a number placed
// between them reads as a parenthesised percentage.
inline const QString kFetchingPrefix = QStringLiteral("ဂိမ်းဒေတာများ ရယူနေပါသည် (");
inline const QString kFetchingSuffix = QStringLiteral("%)...");
inline const QString kDownloadTimeout = QStringLiteral("⚠️ Download Timeout: Forcing navigation.");

// Traces of the machine tap.
inline const QString kTapStart = QStringLiteral("[TAP_START] gameId: ");
inline const QString kTapLatest = QStringLiteral("[TAP_START] latestGame.isOccupied: ");
inline const QString kBlocked = QStringLiteral("[NAVIGATION_BLOCKED] reason: locally occupied");
inline const QString kApiCall = QStringLiteral("[API_CALL] calling occupySeat for gameId: ");
inline const QString kApiResponse = QStringLiteral("[API_RESPONSE] isLocked: ");
// This string starts with a comma and a space, so it reads as a continuation after a preceding
// value.
inline const QString kProviderErrorNull = QStringLiteral(", providerError: null");
inline const QString kAllowed = QStringLiteral("[NAVIGATION_ALLOWED] Opening Game Screen...");
inline const QString kLeaveAttempt = QStringLiteral("[LEAVE_ATTEMPT] Leaving game screen for gameId: ");
inline const QString kSeatState = QStringLiteral("[SEAT_STATE] Check Occupied");
// The two leading spaces indent these lines beneath the kSeatState heading.
inline const QString kSeatOccupied = QStringLiteral("  - isOccupied: ");
inline const QString kSeatAvatars = QStringLiteral("  - occupiedAvatarsCount: ");
} // namespace road_texts
