// The main window's areas (device area, main area, mini bar) and the
// openers of windows that other subsystems own, with what the main window
// does once such a window has returned.
#include "CHalvickDlg.h"

#include "CClickToCallService.h"
#include "CDeviceAreaDlg.h"
#include "CHoverButton.h"
#include "CLoginDlg.h"
#include "CMainAreaDlg.h"
#include "CMiniModeDlg.h"
#include "CTellaneService.h"
#include "MainRecordingWindows.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "MyInfoReturn.h"
#include "RegistryPaths.h"
#include "daily_log.h"

#include <filesystem>
#include <system_error>

void CHalvickDlg::Popup_SetMyInfo(int nPage)
{
    WriteLog("CHalvickDlg::Popup_SetMyInfo() nPage=%d", nPage);
    // The control's window is modal: this goes on once the user closed it.
    const int32_t nFlags = m_pService->Tellane_ShowMyInfo(nPage);
    WriteLog("CHalvickDlg::Popup_SetMyInfo() Tellane_ShowMyInfo()=%d", static_cast<int>(nFlags));
    // The program may have ended, or the user been logged out, while the
    // window was open: nothing of his is to be read or stored then.
    if (m_bDestroyed || !m_pService->IsLogined()) {
        WriteLog("CHalvickDlg::Popup_SetMyInfo() 로그인 상태가 아니라서 내 정보 반영 생략.");
        return;
    }

    const std::string strUserID = LoginDlg_GetUserID();
    MyInfoReturnInput input;
    input.nFlags = nFlags;
    input.strEnvMainNum = m_pService->Tellane_GetEnv("CONF", "MAIN_NUM");
    m_QDBManager.SysConfig_Get(strUserID, "PHONE", "CTC_MAIN_CALLERPHONE", input.strStoredMainCaller);
    input.strAppRun = m_pService->Tellane_GetEnv("app", "app_run");
    input.lineOf = [this](const std::string &number) { return m_pService->GetUserPhoneInfo(number); };
    const MyInfoReturnPlan plan = PlanAfterMyInfo(input);
    WriteLog("CHalvickDlg::Popup_SetMyInfo() strMainCallerPhone=%s, strStored=%s", plan.strMainNumber.c_str(),
             input.strStoredMainCaller.c_str());

    if (plan.bStoreMainCaller) {
        m_QDBManager.SysConfig_Set(strUserID, "PHONE", "CTC_MAIN_CALLERPHONE", plan.strMainNumber);
        m_QDBManager.SysConfig_Set(strUserID, "PHONE", kCtcLastCallerName, plan.strMainNumber);
    }
    m_pService->Reload_GetUserPhoneList();
    if (plan.bDeleteLegacyShortcut)
        DeleteLegacyShortcut();
    PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
    if (plan.bPasswordChanged)
        SetTimer(TIMER_PASSWORD_CHANGED, 200);
    m_pService->Reload_GetSmsThankList();
}

void CHalvickDlg::DeleteLegacyShortcut()
{
    // The Startup folder here is the autostart folder of the registry's
    // start-at-login entry.
    const std::string &autostart = m_registry.AutostartPath();
    if (autostart.empty())
        return;
    const std::filesystem::path legacy =
        std::filesystem::path(autostart).parent_path() / std::string(kLegacyAutostartFileName);
    std::error_code ignored;
    std::filesystem::remove(legacy, ignored);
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
