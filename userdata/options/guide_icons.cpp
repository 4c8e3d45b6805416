/*
 * Converts between icon keys, picker indexes and skin file names through the order of
 * kGuideIconKeys, so reordering that array changes which icon an index means.
 */
#include "guide_icons.h"

int GuideIconIndex(std::string_view key)
{
    for (size_t i = 0; i < kGuideIconKeys.size(); ++i)
        if (kGuideIconKeys[i] == key)
            return static_cast<int>(i);
    return -1;
}

std::string GuideIconKeyAt(int index)
{
    if (index < 0 || index >= static_cast<int>(kGuideIconKeys.size()))
        index = 0;
    return std::string(kGuideIconKeys[static_cast<size_t>(index)]);
}

std::string GuideIconSkinName(std::string_view key)
{
    return "guide_icon_" + std::string(key) + ".png";
}
