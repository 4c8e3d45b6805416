#include "CDeviceAreaDlg.h"

#include "CHalvickDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaPages.h"
#include "DeviceAreaState.h"
#include "MainWindowIds.h"
#include "WindowHelpers.h"
#include "MainWindowLayout.h"

namespace {

const wxColour kBackground(31, 28, 94);

} // namespace

CDeviceAreaDlg::CDeviceAreaDlg(CHalvickDlg &host) : wxPanel(&host, wxID_ANY), m_host(host)
{
    MakeSolidDragSurface(this, &host, kBackground);
    m_pPhoneDevice = CreatePhoneDevicePanel(this, host);
    m_pPhoneDevice->SetSize(0, 0, kDeviceAreaWidth, kMainWindowHeight);
    // The dial pad is the visible panel from the start, even while the
    // strip is hidden; nothing is reported yet.
    m_pPhoneDevice->Show();
}

CMainAreaPage *CDeviceAreaDlg::SmsDevicePanel()
{
    if (m_pSmsDevice == nullptr) {
        m_pSmsDevice = CreateSmsDevicePanel(this, m_host);
        m_pSmsDevice->SetSize(0, 0, kDeviceAreaWidth, kMainWindowHeight);
        // What the lines' loading gives a panel that exists at the login.
        if (m_host.IsLogined())
            m_pSmsDevice->InitData();
    }
    return m_pSmsDevice;
}

void CDeviceAreaDlg::OnBnClicked_btnPhone()
{
    if (m_pSmsDevice != nullptr)
        m_pSmsDevice->Hide();
    m_pPhoneDevice->Show();
    m_pPhoneDevice->SetFocus();
    m_host.PostMessage(UM_SHOW_DEVICE_AREA, kDevicePanelDialPad, 0);
}

void CDeviceAreaDlg::OnBnClicked_btnSms()
{
    m_pPhoneDevice->Hide();
    SmsDevicePanel()->Show();
    m_pSmsDevice->SetFocus();
    m_host.PostMessage(UM_SHOW_DEVICE_AREA, kDevicePanelSms, 0);
}

void CDeviceAreaDlg::ShowSmsPanelInFront()
{
    // The first report shows a hidden area (or switches a shown one); the
    // second only switches the panel of the area then shown. A single
    // report of the message panel would hide an area that shows it, or one
    // that last showed it before it was closed.
    OnBnClicked_btnPhone();
    OnBnClicked_btnSms();
}

void CDeviceAreaDlg::HidePanels()
{
    m_pPhoneDevice->Hide();
    if (m_pSmsDevice != nullptr)
        m_pSmsDevice->Hide();
    m_host.PostMessage(UM_SHOW_DEVICE_AREA, kDevicePanelNone, 0);
}

bool CDeviceAreaDlg::IsDialPadVisible() const
{
    return m_pPhoneDevice->IsShown();
}

bool CDeviceAreaDlg::IsSmsPanelVisible() const
{
    return m_pSmsDevice != nullptr && m_pSmsDevice->IsShown();
}
