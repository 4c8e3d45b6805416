// Which panel the device area shows and whether it is shown: the rule of
// the device-area message (same panel again hides the area, any panel while
// hidden shows it, another panel while shown only switches). The strip's
// buttons follow it: the button of the panel shown is checked, none while
// the area is hidden.
#pragma once

inline constexpr int kDevicePanelDialPad = 1;
inline constexpr int kDevicePanelSms = 2;
inline constexpr int kDevicePanelNone = 3;

class DeviceAreaState {
public:
    // true when the area's visibility changed, so the window lays out again.
    bool Apply(int nPanel);

    int Mode() const { return m_nMode; }
    bool IsShown() const { return m_bShown; }
    bool IsDialPadChecked() const { return ShowsDialPad(); }
    bool IsSmsChecked() const { return ShowsSms(); }
    // The area shows the dial pad right now.
    bool ShowsDialPad() const { return m_bShown && m_nMode == kDevicePanelDialPad; }
    bool ShowsSms() const { return m_bShown && m_nMode == kDevicePanelSms; }

private:
    int m_nMode = kDevicePanelDialPad;
    bool m_bShown = false;
};
