// Where the main window's children sit, in pixels of its client area. The
// left 170 pixels hold the device area; while it is hidden they are cut away
// from the visible window (its shape), and every other child stays where it
// was.
#pragma once

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect &) const = default;
};

inline constexpr int kDeviceAreaWidth = 170;
inline constexpr int kMainWindowWidth = 637;
inline constexpr int kMainWindowHeight = 610;
inline constexpr int kMainWindowMinWidthWithoutDeviceArea = 467;
// The resizing grip in the bottom-right corner.
inline constexpr int kResizeGripSize = 20;

struct MainWindowLayout {
    LayoutRect deviceArea;
    // The top row of buttons.
    LayoutRect help, options, logout, miniMode, minimise, close;
    LayoutRect mainArea;
    LayoutRect dialPadButton, messagePanelButton;
    LayoutRect noticePanel;
    LayoutRect connectStatus, statusText, customerCentre;
    // The visible part of the window.
    LayoutRect shape;
};

MainWindowLayout ComputeMainWindowLayout(bool bDeviceAreaShown, int cx, int cy, int nAdvertisementH);

// The smallest window: 637 x 610 with the device area, 467 x 610 without it.
int MainWindowMinWidth(bool bDeviceAreaShown);
// True for a client point inside the resizing grip.
bool IsInResizeGrip(int x, int y, int cx, int cy);
