// The loading after a login: options, lines, the department check,
// templates and the login log, under the progress window.
#include "CHalvickDlg.h"

#include "CCidManagerDlg.h"
#include "CHoverButton.h"
#include "CLoginDlg.h"
#include "CProgressDlg.h"
#include "CTellaneService.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "SavedLogin.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

void CHalvickDlg::ProgressStep(const char *text, int position)
{
    if (!m_pProgressDlg)
        return;
    if (text != nullptr)
        m_pProgressDlg->SetText(text);
    m_pProgressDlg->SetPos(position, true);
    m_pProgressDlg->Poll();
}

void CHalvickDlg::LoadData()
{
    if (m_bDestroyed)
        return;
    CLongOperation busy(*this);
    WriteLog("CHalvickDlg::LoadData() Start");

    m_ProgramUserOptData.Load_fromDB(m_userOptHost);
    if (m_pCidManagerDlg)
        m_pCidManagerDlg->ApplyCidOptions(m_ProgramUserOptData.m_nCidType, m_ProgramUserOptData.m_nCidSize,
                                          m_ProgramUserOptData.m_nCidDisplayMode,
                                          m_ProgramUserOptData.m_nCidStartPos, m_ProgramUserOptData.m_nCidAutoClose);
    ProgressStep("서버로부터 데이터 불러오는 중 ...", 60);

    const std::string strUserID = LoginDlg_GetUserID();
    m_QDBManager.SetUserID(strUserID);

    int nTodoMigrationFlag = 0;
    m_QDBManager.SysConfig_GetInt(strUserID, "MIGRATION", "TODO_MIGRATION", &nTodoMigrationFlag);
    WriteLog("CHalvickDlg::Migration_UserAddrbookTodoMemo() %s 사용자 Todo메모 마이그레이션 진행 내역. "
             "nTodoMigrationFlag=%d(1 전에 진행했음)",
             LogMask(strUserID).c_str(), nTodoMigrationFlag);
    // The first-use copy of the personal address book from the service; the
    // previous program's to-do memos come with the memo pages.
    if (nTodoMigrationFlag != 1)
        m_pService->Addressbook().Migration_FirstUse();

    std::string strLastUserID;
    m_QDBManager.SysConfig_Get("", "AUTO_LOGIN", "USER_ID", strLastUserID);
    const bool bNoEarlierLogin = strLastUserID.empty();

    m_pService->Reload_GetUserPhoneList();
    if (m_pLoginDlg)
        Save_UserLoginOpt(m_QDBManager, m_log, GetInstallKeyPath(), strUserID, m_pLoginDlg->GetUserPassword(),
                          m_pLoginDlg->IsMiniMode());

    WriteLog("CHalvickDlg::LoadData() >> --- 서버와 데이터 동기화 절차 시작 --- <<");
    m_pService->Tellane_GetAddressbookAuth();
    ProgressStep("데이터 불러오는 중 ...", 70);
    ProgressStep("통화내역 불러오는 중 ...", 75);
    Load_CallClass();

    // The histories and shared memos are fetched by their own pages' steps;
    // what the local database lacks is counted here already.
    ProgressStep("문자내역 불러오는 중 ...", 80);
    int nSmsCount = 0;
    const int nSmsRet = m_QDBManager.SmsLog_GetCount(nSmsCount);
    const bool bFullSmsDownload = nSmsRet != DBRET_OK || nSmsCount == 0;
    WriteLog("CHalvickDlg::LoadData() >> --- 서버와 데이터 동기화 절차 완료 --- <<");
    ProgressStep("통화메모 불러오는 중 ...", 85);
    ProgressStep(nullptr, 90);
    ProgressStep(nullptr, 92);

    WriteLog("CHalvickDlg::LoadData() m_nConnectStatus=%d (-1 : 수신 알림 미사용중, 0 ?, 1 접속성공, 2 접속실패)",
             m_pService->GetConnectStatus());
    UpdateConnectStatusButton();

    // The mini bar comes in its own step; until then the main window shows.
    ShowAndRaise(this);
    Refresh();
    WriteLog("CHalvickDlg::LoadData() GetConnectStatus()=%d (0 ?, 1 접속성공, 2 접속실패)",
             m_pService->GetConnectStatus());
    TrayIcon_Update();

    const bool bFirstLoginAfterInstall = bNoEarlierLogin && bFullSmsDownload;
    int nCheckResult = 0;
    m_pService->Check_UserTeamCode(bFirstLoginAfterInstall, &nCheckResult);
    WriteLog("CHalvickDlg::LoadData() Check_UserTeamCode() nCheckResult=%d (부서변경 : 0 변경없음 또는 체크에러, 1 "
             "변경되었음), 설치후최초로그인여부=%d",
             nCheckResult, bFirstLoginAfterInstall ? 1 : 0);
    if (nCheckResult == 1)
        PostMessage(UM_USERTEAM_CHANGED, 0, 0);

    m_pService->Reload_GetUserPhoneList();
    m_pService->Reload_GetSmsThankList();
    if (m_pLoginDlg)
        m_pLoginDlg->StartNotiLoginLog();

    int nOptRows = 0;
    const char *strQuery = "SELECT COUNT(*) FROM SysConfig WHERE szGroup = ? AND szUserID = ?";
    const int nOptRet =
        m_QDBManager.GetCount_ByQuery(strQuery, {std::string(CProgramUserOptData::kGroup), strUserID}, &nOptRows);
    WriteLog("CHalvickDlg::LoadData() strQuery=%s, result=%d", strQuery, nOptRet == DBRET_OK ? nOptRows : nOptRet);
    if (nOptRet != DBRET_OK || nOptRows <= 0)
        // The data server's my-info request comes with the user-data
        // functions.
        WriteLog("CHalvickDlg::LoadData() need to Request_UserMyInfo");

    if (bFirstLoginAfterInstall) {
        ProgressStep("주소록 새로 받는 중 ... 기다려 주십시오.", 93);
        SetTimer(TIMER_NOTICE_NEW_INSTALL, 2000);
    } else {
        ProgressStep("주소록 불러오는 중 ...", 95);
    }
    Progress_End();

    SetTimer(TIMER_NAVIGATE_ADVERTISEMENT, 100);
    WriteLog("CHalvickDlg::LoadData() SetTimer(TIMER_NAVIGATE_ADVERTISEMENT, 100)");
    if (m_bNoticeAbsenceMent) {
        m_bNoticeAbsenceMent = false;
        SetTimer(TIMER_NOTICE_ABSENCE_MENT, 3000);
    }
    m_QDBManager.SysConfig_Set("", "FIRST_LOGIN_MARK", strUserID, "1");
    WriteLog("CHalvickDlg::LoadData() End.");
}

void CHalvickDlg::Load_CallClass()
{
    m_mapCallClass.clear();
    const std::string strUserID = LoginDlg_GetUserID();
    for (int i = 1; i <= 8; ++i) {
        std::string name;
        if (m_QDBManager.SysConfig_Get(strUserID, "CALL_CLASS", "Class" + std::to_string(i), name) == DBRET_OK)
            m_mapCallClass[i] = name;
    }
}

void CHalvickDlg::UpdateConnectStatusButton()
{
    const int status = m_pService->GetConnectStatus();
    if (status == kConnectNotInUse)
        SetConnectStatusButton(IDB_CONNECT_NOT_IN_USE, "전화/문자 수신알림 미사용중");
    else if (status == kConnectConnected)
        SetConnectStatusButton(IDB_CONNECT_CONNECTED, "전화/문자 수신통지 연결상태 : 연결됨");
    else
        SetConnectStatusButton(IDB_CONNECT_DISCONNECTED, "전화/문자 수신통지 연결상태 : 끊어짐");
}
