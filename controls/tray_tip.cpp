/*
 * Replaces a null tip with a fixed text and cuts others.
 */
#include "tray_tip.h"

#include "cp949.h"

std::string TrayTipText(const std::string *tip)
{
    if (tip == nullptr)
        return "Application";
    return Cp949Cut(*tip, kTrayTipMaxBytes);
}
