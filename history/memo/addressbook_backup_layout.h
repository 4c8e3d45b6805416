// What the address-book backup confirmation shows in each of its four modes:
// texts with their rectangles, alignment, font and colour, where the two
// buttons go and how big the window is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BackupText {
    std::string text;
    int left, top, right, bottom;
    int nAlign;  // 0 left, 1 centred, 2 right
    bool bBold;
    uint32_t rgb;  // 0xRRGGBB
    bool operator==(const BackupText &) const = default;
};

struct BackupLayout {
    std::vector<BackupText> texts;
    int okX = 0, okY = 0;
    bool bCancelShown = false;
    int cancelX = 0, cancelY = 0;
    int cx = 0, cy = 0;
};

inline constexpr int kBackupButtonWidth = 86;
inline constexpr int kBackupButtonHeight = 26;
inline constexpr uint32_t kBackupBlack = 0x000000, kBackupBlue = 0x5E62EE, kBackupRed = 0xCD0C22;

BackupLayout BackupInfoLayout(int nCount, const std::string &strDate);
BackupLayout BackupInfoNoDataLayout();
BackupLayout RestoreInfoLayout(int nCount, const std::string &strLocation, const std::string &strDate);
BackupLayout RestoreInfoNoDataLayout();
