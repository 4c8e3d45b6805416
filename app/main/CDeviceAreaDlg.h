// The left-hand strip of the main window, 170 pixels wide, that holds the
// dial pad and the message compose panel, one at a time. Until those panels
// are built, named stand-ins hold their places. The area reports the panel
// it shows to the main window, which shows or hides the strip.
#pragma once

#include <wx/panel.h>

class CHalvickDlg;
class CMainAreaPage;

class CDeviceAreaDlg final : public wxPanel {
public:
    explicit CDeviceAreaDlg(CHalvickDlg &host);

    // Show the dial pad (command 1000) or the message panel (1001), or
    // neither (1002); each reports the panel to the main window.
    void OnBnClicked_btnPhone();
    void OnBnClicked_btnSms();
    void HidePanels();
    // The area shown with the message panel in front, whatever it showed or
    // hid before: the dial pad's handler, then the message panel's.
    void ShowSmsPanelInFront();

    bool IsDialPadVisible() const;
    bool IsSmsPanelVisible() const;
    CMainAreaPage *PhoneDevicePanel() const { return m_pPhoneDevice; }
    // The compose panel, made when first asked for (and loaded with the
    // user's lines when someone is logged in).
    CMainAreaPage *SmsDevicePanel();
    // The compose panel when it has been made, else null: for work that a
    // panel made later does as it is made.
    CMainAreaPage *MadeSmsDevicePanel() const { return m_pSmsDevice; }

private:

    CHalvickDlg &m_host;
    CMainAreaPage *m_pPhoneDevice = nullptr;
    // Made on first need: an idle program whose user never composes keeps
    // none of its widgets.
    CMainAreaPage *m_pSmsDevice = nullptr;
};
