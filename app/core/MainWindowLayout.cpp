/*
 * Computes the child rectangles from the client size and the advertisement height. Only the device
 * area and the shape depend on whether that area is shown.
 */
#include "MainWindowLayout.h"

MainWindowLayout ComputeMainWindowLayout(bool bDeviceAreaShown, int cx, int cy, int nAdvertisementH)
{
    MainWindowLayout l;
    // Hidden, the area keeps its height but has zero width at x 170.
    l.deviceArea = bDeviceAreaShown ? LayoutRect{0, 0, kDeviceAreaWidth, cy} : LayoutRect{kDeviceAreaWidth, 0, 0, cy};
    l.help = {cx - 217, 2, 55, 20};
    l.options = {cx - 162, 2, 40, 20};
    l.logout = {cx - 122, 2, 56, 20};
    l.miniMode = {cx - 66, 2, 20, 20};
    l.minimise = {cx - 46, 2, 20, 20};
    l.close = {cx - 26, 2, 20, 20};
    // The main area ends where the notice panel begins: with cy 610 and an advertisement height of
    // 60, 24 + 502 = 526 = 610 - 60 - 24.
    l.mainArea = {215, 24, cx - 216, cy - nAdvertisementH - 48};
    l.dialPadButton = {169, 88, 46, 71};
    l.messagePanelButton = {169, 159, 46, 70};
    l.noticePanel = {215, cy - nAdvertisementH - 24, cx - 217, nAdvertisementH};
    l.connectStatus = {215, cy - 20, 21, 16};
    l.statusText = {236, cy - 18, 250, 14};
    l.customerCentre = {cx - 151, cy - 20, 132, 16};
    const int left = bDeviceAreaShown ? 0 : kDeviceAreaWidth;
    l.shape = {left, 0, cx - left, cy};
    return l;
}

int MainWindowMinWidth(bool bDeviceAreaShown)
{
    return bDeviceAreaShown ? kMainWindowWidth : kMainWindowMinWidthWithoutDeviceArea;
}

bool IsInResizeGrip(int x, int y, int cx, int cy)
{
    // At 637 x 610 the grip starts at x 618, y 591.
    return x > cx - kResizeGripSize && y > cy - kResizeGripSize;
}
