// What the advertisement panel's page may ask of the main window.
#include "CHalvickDlg.h"

#include "CDeviceAreaDlg.h"
#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "CTellaneService.h"

// Builds the table of callbacks through which the advertisement page reaches the main window:
// dialling, joining a line, help, options and the log. Each callback holds this window's pointer,
// so the host must not be used after the window is gone. Dialling only fills the pad and, if
// needed, brings it into view.
CAdvertisementDlg::Host CHalvickDlg::AdvertisementHost()
{
    CAdvertisementDlg::Host host;
    host.dialServiceCenter = [this](const std::string &number) {
        if (CPhoneDeviceDlg *pad = DialPadOf(*this)) {
            pad->ClearDialNumber("");
            pad->AppendDialNumber(number);
        }
        // No call starts here; the dial pad only comes into view.
        if (!m_deviceArea.IsShown() || m_deviceArea.Mode() == kDevicePanelSms)
            CallAfter([this] {
                // Tested when the queued call runs, as the window may have been closed since.
                if (!m_bDestroyed && m_pDeviceArea)
                    m_pDeviceArea->OnBnClicked_btnPhone();
            });
    };
    host.lineJoin = [this] {
        const int32_t ret = m_pService->Tellane_LineJoin(m_pService->GetServiceKey());
        WriteLog("CAdvertisementDlg::OnButton_Recording_Join() Tellane_LineJoin()=%d", static_cast<int>(ret));
    };
    host.help = [this](const std::string &menu1, const std::string &menu2, const std::string &menu3) {
        Popup_Help(menu1, menu2, menu3);
    };
    host.options = [this](int nTab) { Popup_ProgramUserOpt(nTab); };
    // Passed through "%s" so a percent sign in the line is not read as a format.
    host.log = [this](const std::string &line) { WriteLog("%s", line.c_str()); };
    return host;
}
