#pragma once

// Texts that the hall entries and the user record fall back to when the backend leaves them out.
namespace model_texts {

// Game entries.
inline constexpr char kDefaultCategory[] = "slot";
inline constexpr char kDefaultTitleColor[] = "#FFD700";
inline constexpr char kDefaultValueColor[] = "#FFFFFF";
inline constexpr char kDefaultCreditTitle[] = "CREDIT";
inline constexpr char kDefaultBetTitle[] = "BET";
inline constexpr char kDefaultWinTitle[] = "WIN";
inline constexpr char kDefaultScatterTextColor[] = "#ffffff";
inline constexpr char kDefaultWinTextColor[] = "#FFD700";

// Joins a room's id to its game's id, and a machine's id to its room's id.
inline constexpr char kCopyMarker[] = "_copy";

// User records.
inline constexpr char kDefaultRole[] = "user";
inline constexpr char kDefaultStatus[] = "active";

} // namespace model_texts
