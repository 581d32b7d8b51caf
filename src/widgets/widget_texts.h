#pragma once

// Texts of the shared visual components.
namespace widget_texts {

inline constexpr char kOverlayTitle[] = "အင်တာနက်ပြတ်တောက်မှု";
inline constexpr char kOverlayMessageFirstLine[] = "အင်တာနက် လိုင်းပြတ်တောက်သွားပါပြီ။";
inline constexpr char kOverlayMessageSecondLine[] = "ကျေးဇူးပြု၍ ပြန်လည်ဝင်ရောက်ပေးပါ။";
inline constexpr char kOverlayButton[] = "အိုကေ";

} // namespace widget_texts
