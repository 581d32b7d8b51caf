#pragma once

// Words painted into the hall's buttons and logo, the same the hall uses for these controls.
namespace asset_texts {

inline constexpr char logoName[] = "VELMORA";
inline constexpr char serviceLabel[] = "ဝန်ဆောင်မှု";  // customer service
inline constexpr char serviceHours[] = "၂၄ နာရီ";   // 24-hour
inline constexpr char withdrawLabel[] = "ထုတ်ယူခြင်း"; // withdrawal
inline constexpr char bindLabel[] = "အကောင့်ချည်မည်";  // bind account
inline constexpr char vipLabel[] = "VIP";

} // namespace asset_texts
