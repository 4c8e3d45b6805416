// The twelve icons of the kind-guide items, by their place in the icon
// picker; the key is what is stored and handed to the kind-guide popup.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 12> kGuideIconKeys = {
    "stay_step1",   "stay_step2",    "stay_step3", "absence_ars", "absence_call", "absence_false",
    "stay_call2",   "stay_call3",    "stay_call1", "stay_call4",  "sms_receive",  "warning_call",
};

inline constexpr std::string_view kDefaultGuideIconKey = "stay_call1";

// The picker's index of a key; -1 for a key that is not one of the twelve.
int GuideIconIndex(std::string_view key);
// The key of a picker index; an index outside 0..11 (no selection) counts
// as 0.
std::string GuideIconKeyAt(int index);
// The skin file of a key's picture ("guide_icon_<key>.png").
std::string GuideIconSkinName(std::string_view key);
