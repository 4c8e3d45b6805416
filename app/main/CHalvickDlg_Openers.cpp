// The main window's areas (device area, main area, mini bar) and the
// openers of windows that other subsystems own. An opener whose window is
// not built yet names itself in the log.
#include "CHalvickDlg.h"

#include "CDeviceAreaDlg.h"
#include "CHoverButton.h"
#include "CLoginDlg.h"
#include "CMainAreaDlg.h"
#include "CMiniModeDlg.h"
#include "MainRecordingWindows.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "daily_log.h"

void CHalvickDlg::Popup_SetMyInfo(int nPage)
{
    // The control's own information window (ShowMyInfo) comes with the
    // operator control's user-information functions.
    WriteLog("CHalvickDlg::Popup_SetMyInfo() nPage=%d (내 정보 화면 준비중)", nPage);
    PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
}

void CHalvickDlg::Popup_RecordSearch()
{
    m_pRecordingWindows->OpenRecordSearch();
}

void CHalvickDlg::ShowDeviceAndMainArea()
{
    if (m_pDeviceArea)
        m_pDeviceArea->Show(m_deviceArea.IsShown());
    if (m_pMainArea)
        m_pMainArea->Show();
    if (m_pNoticePanel)
        m_pNoticePanel->Show(m_values.tokens.nAdvertisementH > 0);
}

void CHalvickDlg::OnShowDeviceArea(intptr_t wParam)
{
    const bool relayout = m_deviceArea.Apply(static_cast<int>(wParam));
    if (m_pBtnDialPad)
        m_pBtnDialPad->SetCheck(m_deviceArea.IsDialPadChecked() ? 1 : 0, 2);
    if (m_pBtnSmsPanel)
        m_pBtnSmsPanel->SetCheck(m_deviceArea.IsSmsChecked() ? 1 : 0, 2);
    if (!relayout)
        return;
    if (m_pDeviceArea)
        m_pDeviceArea->Show(m_deviceArea.IsShown());
    const wxSize size = GetClientSize();
    RelayoutChildren(m_deviceArea.IsShown(), size.x, size.y);
}

void CHalvickDlg::ShowNormal()
{
    if (IsIconized())
        Iconize(false);
    ShowAndRaise(this);
}

void CHalvickDlg::ShowMiniMode()
{
    if (!m_pMiniModeDlg)
        m_pMiniModeDlg = new CMiniModeDlg(*this);
    m_pMiniModeDlg->RestorePos();
    m_pMiniModeDlg->Show();
    m_pMiniModeDlg->SetFocus();
    // The bar stands for the program now, so the main window may hide even
    // where no tray icon could bring it back.
    Hide();
    if (m_pLoginDlg)
        m_pLoginDlg->SetMiniMode(true);
}
