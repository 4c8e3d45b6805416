// The loading after a login: options, the service's books this PC lacks,
// lines, the department check, templates and the login log, under the
// progress window.
#include "CHalvickDlg.h"

#include "CCidManagerDlg.h"
#include "CHoverButton.h"
#include "CImportInProgress.h"
#include "CLoginDlg.h"
#include "CProgressDlg.h"
#include "CTellaneService.h"
#include "CMainAreaDlg.h"
#include "CTellaneSim.h"
#include "MainWindowIds.h"
#include "PostLoginPlan.h"
#include "ModalWindows.h"
#include "SavedLogin.h"
#include "MessageBoxes.h"
#include "ServiceUiIds.h"
#include "app_titles.h"
#include "daily_log.h"
#include "db_cache.h"
#include "process_memory.h"
#include "skin_bitmap.h"


namespace {
// Both values are passed as nAgType when LoadEmptyServiceBooks counts the stored books and asks
// the service for one.
constexpr int kAddressbookShared = 2;
constexpr int kAddressbookCompany = 3;
} // namespace

// Without a progress window this does nothing, so the loading can report steps without testing for
// it. A null text moves the bar and leaves the last caption standing.
void CHalvickDlg::ProgressStep(const char *text, int position)
{
    if (!m_pProgressDlg)
        return;
    if (text != nullptr)
        m_pProgressDlg->SetText(text);
    m_pProgressDlg->SetPos(position, true);
    m_pProgressDlg->Poll();
}

// Runs the whole loading in one pass: the options and the database user first, then the books,
// calls, messages and memos, then the pages, and last the windows and timers. Each history is
// counted in the database before anything is fetched, and the count decides between a full
// download and only what came in while logged out. The result of each fetch goes to the session
// gaps, so a failed one does not stop the steps after it.
void CHalvickDlg::LoadData()
{
    if (m_bDestroyed)
        return;
    // Lives until the function returns, so it spans every step below.
    CLongOperation busy(*this);
    WriteLog("CHalvickDlg::LoadData() Start");
    // Stays set until the last lines; an early return added in between would have to clear it.
    m_bLoadingData = true;

    m_ProgramUserOptData.Load_fromDB(m_userOptHost);
    if (m_pCidManagerDlg)
        m_pCidManagerDlg->ApplyCidOptions(m_ProgramUserOptData.m_nCidType, m_ProgramUserOptData.m_nCidSize,
                                          m_ProgramUserOptData.m_nCidDisplayMode,
                                          m_ProgramUserOptData.m_nCidStartPos, m_ProgramUserOptData.m_nCidAutoClose);
    ProgressStep("서버로부터 데이터 불러오는 중 ...", kLoadProgressStart);

    const std::string strUserID = LoginDlg_GetUserID();
    // Must come before the import check and the counts below, which all go through this database
    // manager.
    m_QDBManager.SetUserID(strUserID);
    // Counted before the loading writes anything, so what a killed import
    // kept is what it stored; told once the window is up.
    std::string strCutImport;
    if (const std::optional<InterruptedImport> cut = CImportInProgress::Take(m_QDBManager)) {
        WriteLog("CHalvickDlg::LoadData() 끝나지 않은 가져오기. 종류=%d, 그룹=%d/%d, 항목=%d/%d",
                 static_cast<int>(cut->kind), cut->kept.nGroups, cut->total.nGroups, cut->kept.nRows,
                 cut->total.nRows);
        strCutImport = InterruptedImportMessage(*cut);
    }
    // A fresh record, so that nothing of an earlier login's call settings is carried into this
    // one.
    m_UserCallSettingData = CUserCallSettingData{};
    // Each read below that fails leaves a gap, read again once the link is
    // back; the first-login mark waits for them.
    CSessionGaps &gaps = m_pService->Gaps();
    m_pService->BeginSessionLoading();
    // Before the loading stores anything: what a run that did not end in
    // order lost lies after the newest record it had stored.
    m_pService->NoteHistoryHealDue();

    int nTodoMigrationFlag = 0;
    m_QDBManager.SysConfig_GetInt(strUserID, "MIGRATION", "TODO_MIGRATION", &nTodoMigrationFlag);
    WriteLog("CHalvickDlg::Migration_UserAddrbookTodoMemo() %s 사용자 Todo메모 마이그레이션 진행 내역. "
             "nTodoMigrationFlag=%d(1 전에 진행했음)",
             LogMask(strUserID).c_str(), nTodoMigrationFlag);
    if (nTodoMigrationFlag != 1) {
        m_pService->Addressbook().Migration_FirstUse();
        Migration_TodoMemo();
        // The flag is read again because it tells how the migration went: 1 counts as read, any
        // other value leaves a gap for the personal book.
        m_QDBManager.SysConfig_GetInt(strUserID, "MIGRATION", "TODO_MIGRATION", &nTodoMigrationFlag);
        gaps.Note(SessionGap::PersonalBook, nTodoMigrationFlag == 1);
    }

    LoadEmptyServiceBooks();

    std::string strLastUserID;
    m_QDBManager.SysConfig_Get("", "AUTO_LOGIN", "USER_ID", strLastUserID);
    // Taken ahead of Save_UserLoginOpt, which is given the new user ID and the database; the
    // first-login test further down needs the state before this login.
    const bool bNoEarlierLogin = strLastUserID.empty();

    m_pService->Reload_GetUserPhoneList();
    if (m_pLoginDlg)
        Save_UserLoginOpt(m_QDBManager, m_log, GetInstallKeyPath(), strUserID, m_pLoginDlg->GetUserPassword(),
                          m_pLoginDlg->IsMiniMode());

    WriteLog("CHalvickDlg::LoadData() >> --- 서버와 데이터 동기화 절차 시작 --- <<");
    m_pService->Tellane_GetAddressbookAuth();
    ProgressStep("데이터 불러오는 중 ...", kLoadProgressData);
    ProgressStep("통화내역 불러오는 중 ...", kLoadProgressCalls);
    Load_CallClass();

    CCallLogService &callLog = m_pService->CallLog();
    int nCallCount = 0;
    const int nCallRet = m_QDBManager.CallLog_GetCount(nCallCount);
    // The return code goes along with the count, so a failed query is not taken for a count. The
    // full download is for a history that is empty or could not be counted.
    if (ChooseCallDownload(nCallRet, nCallCount) == HistoryDownload::Offline) {
        WriteLog("CHalvickDlg::LoadData() >> 로그아웃 중 수신한 통화내역 조회 <<");
        gaps.Note(SessionGap::CallHistoryAbsent, callLog.Download_CallLogOffline());
    } else {
        WriteLog("CHalvickDlg::LoadData() >> 통화내역 전체 다운로드 << (DB에 통화내역 개수가 없거나 조회 "
                 "실패했음으로 전체 다운로드 진행) nRet=%d, DB=%d",
                 nCallRet, nCallCount);
        gaps.Note(SessionGap::CallHistoryAll, callLog.Download_CallLogAll(1));
    }

    ProgressStep("문자내역 불러오는 중 ...", kLoadProgressSms);
    int nSmsCount = 0;
    const int nSmsRet = m_QDBManager.SmsLog_GetCount(nSmsCount);
    int nWaiting = 0;
    // Starts as success, so that a waiting count skipped for an empty history does not look like a
    // failed query.
    int nWaitingRet = DBRET_OK;
    if (nSmsRet == DBRET_OK && nSmsCount != 0)
        nWaitingRet = m_QDBManager.SmsLog_GetCount_SendWait(nWaiting);
    const HistoryDownload smsDownload = ChooseSmsDownload(nSmsRet, nSmsCount, nWaitingRet, nWaiting);
    // The first two branches fetch the same full history and differ in the reason logged. No
    // stored messages takes the first; 40 stored with 2 still waiting to be sent takes the second
    // when the choice is All.
    if (nSmsRet != DBRET_OK || nSmsCount == 0) {
        WriteLog("CHalvickDlg::LoadData() >> 문자내역 전체 다운로드 << (DB에 문자내역 개수가 없거나 조회 "
                 "실패했음으로 전체 다운로드 진행) nRet=%d, DB=%d",
                 nSmsRet, nSmsCount);
        gaps.Note(SessionGap::SmsHistoryAll, callLog.Download_SmsLogAll(1));
    } else if (smsDownload == HistoryDownload::All) {
        WriteLog("CHalvickDlg::LoadData() >> 문자내역 전체 다운로드 << 발송대기중(2000), 예약발송대기중(2900)인 "
                 "건이 있어서 전체 다운로드 진행. 발송대기중인건수=%d",
                 nWaiting);
        gaps.Note(SessionGap::SmsHistoryAll, callLog.Download_SmsLogAll(1));
    } else {
        WriteLog("CHalvickDlg::LoadData() >> 로그아웃 중 수신한 문자내역 조회 <<");
        gaps.Note(SessionGap::SmsHistoryAbsent, callLog.Download_SmsLogOffline());
    }

    WriteLog("CHalvickDlg::LoadData() >> 불필요한 예약문자 그룹 번호 삭제 <<");
    m_QDBManager.ReserveSmsLog_DelUnnecessary();
    WriteLog("CHalvickDlg::LoadData() >> --- 서버와 데이터 동기화 절차 완료 --- <<");

    ProgressStep("통화메모 불러오는 중 ...", kLoadProgressCallMemo);
    int nMemoCount = 0;
    const int nMemoRet = m_QDBManager.CallMemo_GetCount(kCallMemoTypePublic, nMemoCount);
    const int nControlMemoCount = m_pTellane->GetCallMemoCount(kCallMemoTypePublic);
    // Kept at once, since GetLastResult speaks of the latest call and a later one could replace
    // it. It tells a real count of 0 from a failed request.
    const bool bControlMemoCounted = m_pTellane->GetLastResult() == kTellaneResultOk;
    WriteLog("CHalvickDlg::LoadData() 공유통화메모개수. DB=%d, OpenAPI=%d", nMemoCount, nControlMemoCount);
    if (!bControlMemoCounted)
        WriteLog("[WARN] CHalvickDlg::LoadData() 공유통화메모 개수 조회 실패. nErrDetail=%d", m_pTellane->GetLastResult());
    // Compares the two counts: 12 memos here against 15 at the service means a full download, and
    // so does a service count that failed.
    if (NeedFullPublicMemoDownload(nMemoRet, nMemoCount, bControlMemoCounted, nControlMemoCount)) {
        WriteLog("CHalvickDlg::LoadData() 공유통화메모 건에 대해 DB와 API 건 수가 다르거나 API 조회 실패 발생. nRet=%d",
                 nMemoRet);
        WriteLog("CHalvickDlg::LoadData() >> 통화메모 전체 다운로드 <<");
        // The stored public memo numbers are reset before the download brings the memos in again,
        // not after, or the new ones would be reset too.
        m_QDBManager.CallLog_Reset_PublicCallMemoNo();
        gaps.Note(SessionGap::CallMemos, callLog.Download_CallMemoAll_Public());
    }

    // Read before the pages load: a call-history page made at an earlier
    // login takes the switch when it loads, and would keep the account
    // logged in before. It shows its manual button when this is off.
    m_bRecordAutoSync = ::IsRecordAutoSync(m_pService->Tellane_GetEnv("AUTH", "RECORD_SYNC"));
    WriteLog("CHalvickDlg::LoadData() RECORD_SYNC 자동동기화=%d", m_bRecordAutoSync ? 1 : 0);
    ProgressStep(nullptr, kLoadProgressPages);
    // The to-do notes open with the to-do page's note manager.
    if (m_pMainArea)
        m_pMainArea->InitData();
    ProgressStep(nullptr, kLoadProgressPagesLoaded);

    ShowDeviceAndMainArea();

    WriteLog("CHalvickDlg::LoadData() m_nConnectStatus=%d (-1 : 수신 알림 미사용중, 0 ?, 1 접속성공, 2 접속실패)",
             m_pService->GetConnectStatus());
    UpdateConnectStatusButton();

    // The choice made in the login window decides which window appears; in mini mode the main
    // window is not raised here.
    if (m_pLoginDlg && m_pLoginDlg->IsMiniMode()) {
        ShowMiniMode();
    } else {
        ShowAndRaise(this);
        Refresh();
    }
    WriteLog("CHalvickDlg::LoadData() GetConnectStatus()=%d (0 ?, 1 접속성공, 2 접속실패)",
             m_pService->GetConnectStatus());
    TrayIcon_Update();

    // nSmsRet and nSmsCount still hold what was found before the download above. Counting again
    // here would make a new installation look used as soon as messages had come in.
    const bool bFirstLoginAfterInstall = IsFirstLoginAfterInstall(bNoEarlierLogin, nSmsRet, nSmsCount);
    int nCheckResult = 0;
    m_pService->Check_UserTeamCode(bFirstLoginAfterInstall, &nCheckResult);
    WriteLog("CHalvickDlg::LoadData() Check_UserTeamCode() nCheckResult=%d (부서변경 : 0 변경없음 또는 체크에러, 1 "
             "변경되었음), 설치후최초로그인여부=%d",
             nCheckResult, bFirstLoginAfterInstall ? 1 : 0);
    // Sent only for 1; 0 covers both no change and a failed check.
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
    // With no option rows for this user, or a failed count, the user's data is asked of the
    // server. The reply is handled only when the request returned 0.
    if (nOptRet != DBRET_OK || nOptRows <= 0) {
        WriteLog("CHalvickDlg::LoadData() need to Request_UserMyInfo");
        std::string strReply;
        const int nRet = UserDataServer_Request_UserMyInfo(strReply);
        if (nRet == 0)
            UserDataServer_Response_UserMyInfo(strReply);
        else
            WriteLog("CHalvickDlg::LoadData() UserDataServer_Request_UserMyInfo() nRet=%d", nRet);
    }

    // One choice carries the caption, the bar position, the new-install notice and the search
    // focus delay, so these four stay in step.
    const AddressbookLoadStep addressbookStep = ChooseAddressbookLoadStep(bFirstLoginAfterInstall);
    ProgressStep(addressbookStep.text, addressbookStep.nPosition);
    if (addressbookStep.bNoticeNewInstall)
        SetTimer(TIMER_NOTICE_NEW_INSTALL, 2000);
    if (m_pMainArea)
        m_pMainArea->StartSearchFocusTimer(addressbookStep.nSearchFocusDelayMs);
    Progress_End();

    // Started by a timer and not called here, because making the web view runs an event loop of
    // its own, which should not happen inside the loading.
    SetTimer(TIMER_NAVIGATE_ADVERTISEMENT, 100);
    SetTimer(TIMER_USERDATA_SYNCCHECK, 1000);
    WriteLog("CHalvickDlg::LoadData() SetTimer(TIMER_NAVIGATE_ADVERTISEMENT, 100)");
    if (m_bNoticeAbsenceMent) {
        // Cleared before the timer starts, so one request gives one notice.
        m_bNoticeAbsenceMent = false;
        SetTimer(TIMER_NOTICE_ABSENCE_MENT, 3000);
    }
    // Stored now only when everything was read; else once the rest is.
    m_pService->EndSessionLoading(strUserID);
    if (m_pMainArea)
        m_pMainArea->ResetWarnings();

    TodoNotes_OpenAfterLogin();
    // The loading read many pages of the file and made and dropped many
    // rows, and the login and progress windows' pictures are no longer
    // shown: what it no longer uses goes back to the system before the
    // program waits for the user.
    ReleaseUnusedSkinBitmaps();
    ReleaseIdleMemory();
    // The text is copied into the queued call, as the local string is gone by then. Shown
    // directly, the box would hold the loading open until the user answered.
    if (!strCutImport.empty())
        CallAfter([this, strCutImport] { ShowMessageBox(this, strCutImport, kProductTitle, wxOK | wxICON_INFORMATION); });
    // Cleared before the next call, which shows the notice that was held back while the loading
    // ran.
    m_bLoadingData = false;
    ShowWriteFaultNoticeHeldByLoading();
    WriteLog("CHalvickDlg::LoadData() End.");
}

// The database gives up its cache first, so that the memory it frees is among what the heap can
// hand back to the system.
void CHalvickDlg::ReleaseIdleMemory()
{
    ReleaseDatabaseCache(m_QDBManager);
    GiveBackFreedHeap();
}

// Fetches the shared and company books, each only if NeedServiceBook finds it lacking from the
// group and entry counts and their return codes. It runs before the pages load, so they find the
// books in place.
void CHalvickDlg::LoadEmptyServiceBooks()
{
    for (const int nAgType : {kAddressbookShared, kAddressbookCompany}) {
        int nGroups = 0;
        int nEntries = 0;
        const int nGroupRet = m_QDBManager.AddressGroup_GetCount(nAgType, -1, &nGroups);
        const int nEntryRet = m_QDBManager.Address_GetCount(nAgType, -1, &nEntries);
        if (!NeedServiceBook(nGroupRet, nGroups, nEntryRet, nEntries))
            continue;
        WriteLog("CHalvickDlg::LoadData() >> 주소록 새로 받기 << 이 PC에 없는 주소록. nAgType=%d", nAgType);
        // The same position as the step before, so the bar stands still and only the caption
        // changes.
        ProgressStep("주소록 새로 받는 중 ... 기다려 주십시오.", kLoadProgressStart);
        m_pService->Addressbook().Load_ServiceBook(nAgType);
    }
}

// Rebuilds the map from the stored names Class1 to Class8, keyed by number. A class that cannot be
// read gets no entry: with only Class1 and Class3 stored, the map holds keys 1 and 3.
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

// Every status other than not in use and connected is shown as disconnected, so 0 (not known yet)
// and 2 (failed) look the same on the button.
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
