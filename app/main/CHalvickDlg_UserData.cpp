// The main window's traffic with the data server: the backup and the
// first-use check after a login, downloads of a backed-up kind, the my-info
// options and the call-setting data. The decisions live in userdata/; this
// file hands them the window's state and shows what the user must see.
#include "CHalvickDlg.h"
#include "CMainUserDataRestore.h"

#include "CCallMemoMngDlg.h"
#include "CCidManagerDlg.h"
#include "CCurlUserDataTransport.h"
#include "CDecryptedBackupFolder.h"
#include "CMainAreaDlg.h"
#include "CTellaneService.h"
#include "CTodoMemoMngDlg.h"
#include "CalderSettings.h"
#include "ClientNotice.h"
#include "IUserDataRestore.h"
#include "MainWindowIds.h"
#include "MessageBoxes.h"
#include "UserDataBackupProcess.h"
#include "UserDataDownload.h"
#include "UserDataNames.h"
#include "UserDataSyncCheck.h"
#include "UserMyInfo.h"
#include "WindowEventsYield.h"
#include "backup_switch_mark.h"
#include "daily_log.h"

#include <wx/utils.h>

namespace {

// Connects the window to the data server: each operation gathers the window's state into settings
// or a deps object, makes a transport for that one call and hands both to the userdata functions,
// which call back for messages, downloads and page refreshes. The check after a login drives the
// others, as it can download a kind, restore it and start a backup. My-info takes a separate path:
// one method fetches the reply text, another parses it, stores the options in the settings table
// and reloads them from there. Slow work runs aside while the windows are painted.
constexpr int kCallMemoPageIndex = 3;
constexpr int kTodoMemoPageIndex = 4;

// Writes a kind's backup text on a thread of its own while the windows keep
// being painted: the rows are read through a connection of the writer's own
// to the data file, which the window's thread does not use meanwhile.
int WriteUserDataKindAside(CPaintPace &pace, const CQDBManager &main, int kind, const std::string &path,
                           CDailyLog &log)
{
    // Read from the main connection before the work is handed to the thread, so the worker needs
    // nothing of that connection and opens its own from this place.
    const CQDBManager::Place place = main.GetPlace();
    // The work captures the parameters by reference, which holds because RunWhilePainting()
    // returns the work's own result and so cannot return before it has ended.
    return RunWhilePainting(pace, [&] {
        CQDBManager db;
        std::string strError;
        if (!db.OpenDB(place, strError)) {
            log.WriteF("CHalvickDlg::UserDataServer_BackupProcess() ERROR. 데이터 파일 연결 실패. %s",
                       strError.c_str());
            // Becomes the result of the whole function, and with it the answer of the backup's
            // writeKind callback for this kind.
            return -1;
        }
        return WriteUserDataKind(db, kind, path, log);
    });
}

} // namespace

// Built anew for each operation, so changed tokens count from the next call on. The runAside
// callback captures this window, so the settings must not outlive it.
UserDataClientSettings CHalvickDlg::UserDataSettings()
{
    UserDataClientSettings settings;
    settings.bNoVersionServer = m_values.tokens.bNoVersionServer;
    settings.bKeepFiles = m_values.tokens.bKeepUserDataFiles;
    settings.strTempBase = CDecryptedBackupFolder::DefaultBase();
    settings.strCipherIdentifier = std::string(kDefaultCipherIdentifier);
    // Encrypting and sending the backups, receiving and decrypting one, take
    // seconds at the largest sizes: the windows keep being painted meanwhile.
    settings.runAside = [this](const std::function<void()> &work) { RunWhilePainting(m_paintPace, work); };
    return settings;
}

// Gives the caller a transport of its own for the server host and port configured at this moment.
// Callers pass it on by reference, so it has to stay alive until the operation that uses it has
// returned.
std::unique_ptr<IUserDataTransport> CHalvickDlg::MakeUserDataTransport() const
{
    return std::make_unique<CCurlUserDataTransport>("http://" + m_values.servers.Host() + ":" +
                                                    std::to_string(m_values.servers.Port()));
}

IUserDataRestore &CHalvickDlg::UserDataRestore()
{
    // Made at the first use and kept by the window, so the reference returned stays valid for the
    // callers that hold on to it.
    if (!m_pUserDataRestore)
        m_pUserDataRestore = std::make_unique<CMainUserDataRestore>(*this);
    return *m_pUserDataRestore;
}

int CHalvickDlg::UserDataServer_BackupProcess(bool bForce, bool bSkipIfEmpty, bool bShowMessage)
{
    // Lives until the method returns, so it spans writing and sending. Painting lets events
    // through meanwhile, and OnTimer() puts one-shot timers off while a long operation runs.
    CLongOperation busy(*this);
    // No progress window: the pointer tells that the program is at work.
    const wxBusyCursor wait;
    const std::unique_ptr<IUserDataTransport> transport = MakeUserDataTransport();
    // Filled by position, so the values must follow the order of the struct's fields. The two
    // callbacks start as nullptr and are assigned by name below, before the backup runs.
    UserDataBackupDeps deps{m_QDBManager,
                            *transport,
                            m_log,
                            UserDataSettings(),
                            LoginDlg_GetUserID(),
                            m_pService->GetMiSeqNo(),
                            m_ProgramUserOptData.m_nUseUserDataBackup,
                            m_bUserDataServer_ServicEnable3,
                            nullptr,
                            nullptr};
    // Replaces the direct write by one on a thread, with a data file connection of its own.
    deps.writeKind = [this](int kind, const std::string &path) {
        return WriteUserDataKindAside(m_paintPace, m_QDBManager, kind, path, m_log);
    };
    deps.showMessage = [this](const std::string &text) {
        ShowMessageBox(this, text, "HV 누리벨 Plus", wxOK | wxICON_INFORMATION);
    };
    const int nRet = RunUserDataBackup(deps, bForce, bSkipIfEmpty, bShowMessage);
    WriteLog("CHalvickDlg::UserDataServer_BackupProcess() nRet=%d", nRet);
    return nRet;
}

// Fetches one kind into the caller's scratch folder and returns the file's path in strPath. The
// folder belongs to the caller, who must keep it alive as long as the file is read.
int CHalvickDlg::UserDataServer_DownloadFile(const std::string &strKind, CDecryptedBackupFolder &scratch,
                                             std::string &strPath, int &nErrDetail)
{
    CLongOperation busy(*this);
    const wxBusyCursor wait;
    const std::unique_ptr<IUserDataTransport> transport = MakeUserDataTransport();
    const UserDataClientSettings settings = UserDataSettings();
    // Asked for before the download, so it applies whatever the outcome is.
    if (settings.bKeepFiles)
        scratch.Keep();
    return DownloadUserDataKind(*transport, settings, m_log, m_pService->GetMiSeqNo(), LoginDlg_GetUserID(), strKind,
                                scratch, strPath, nErrDetail);
}

void CHalvickDlg::UserDataServer_SyncCheck()
{
    // A switch-on of the automatic backup that the end of the last run cut
    // short saved nothing: the user hears so once, at this login.
    if (const std::string text = TakeCutBackupSwitchOnText(m_QDBManager); !text.empty()) {
        WriteLog("CHalvickDlg::UserDataServer_SyncCheck() 이전 실행에서 '데이터 자동 저장' 지정이 끝나지 않음.");
        ShowMessageBox(this, text, "HV 누리벨 Plus", wxOK | wxICON_INFORMATION);
    }
    // A first-use restore takes a while: the pointer tells that the program
    // is at work.
    const wxBusyCursor wait;
    const UserDataClientSettings settings = UserDataSettings();
    // The five callbacks start as nullptr and are all assigned below, before
    // RunUserDataSyncCheck() can call one.
    UserDataSyncDeps deps{m_QDBManager,
                          m_log,
                          UserDataRestore(),
                          LoginDlg_GetUserID(),
                          settings.bNoVersionServer,
                          settings.bKeepFiles,
                          settings.strTempBase,
                          m_ProgramUserOptData.m_nUseUserDataBackup,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr};
    deps.downloadFile = [this](const std::string &kind, CDecryptedBackupFolder &scratch, std::string &path,
                               int &nErrDetail) { return UserDataServer_DownloadFile(kind, scratch, path, nErrDetail); };
    // Does not force, skips when empty and shows no message: nobody asked for this backup.
    deps.backupCheck = [this] { UserDataServer_BackupProcess(false, true, false); };
    deps.callMemosRestored = [this] {
        // Gives null when there is no main area, no page at this index or a page of another type,
        // and the refresh is then left out. The index constant and the class in the cast must
        // therefore be changed together: 3 goes with the call memos, 4 with the to-do memos.
        if (auto *page = m_pMainArea ? dynamic_cast<CCallMemoMngDlg *>(m_pMainArea->MadePage(kCallMemoPageIndex)) : nullptr)
            page->OnKindTab(0);
    };
    deps.todosRestored = [this] {
        if (auto *page = m_pMainArea ? dynamic_cast<CTodoMemoMngDlg *>(m_pMainArea->MadePage(kTodoMemoPageIndex)) : nullptr)
            page->InitData();
    };
    // Only arms a timer: the reload comes about two seconds later through OnTimer(), and later
    // still if a long operation is running then.
    deps.addressRestored = [this] { SetTimer(TIMER_RELOAD_ADDRESSBOOK, 2000); };
    RunUserDataSyncCheck(deps);
}

// Fetches the text only; UserDataServer_Response_UserMyInfo() interprets it. Returns 0 with
// strReply filled, or -101 with strReply untouched when the transfer failed. The HTTP status is
// logged but does not change the result.
int CHalvickDlg::UserDataServer_Request_UserMyInfo(std::string &strReply)
{
    WriteLog("CHalvickDlg::UserDataServer_Request_UserMyInfo() start.");
    const std::unique_ptr<IUserDataTransport> transport = MakeUserDataTransport();
    const UserDataHttpResult result =
        transport->Get(std::string(kUserMyInfoGetPath) + "?" +
                           UserMyInfoGetQuery(m_pService->GetMiSeqNo(), LoginDlg_GetUserID()),
                       "HALVICKMYINFO", kUserMyInfoMaxReplyBytes);
    if (!result.bOk) {
        WriteLog("CHalvickDlg::UserDataServer_Request_UserMyInfo() ERROR. %s",
                 CDailyLog::CutText(result.strError).c_str());
        return -101;
    }
    strReply = result.strReply;
    WriteLog("CHalvickDlg::UserDataServer_Request_UserMyInfo() nStatus=%ld, strReply=%s", result.nStatus,
             CDailyLog::CutText(strReply).c_str());
    return 0;
}

int CHalvickDlg::UserDataServer_Upload_UserMyInfo(CProgramUserOptData *pOpt, int nCheckUserDataFlag)
{
    // Working without a version server counts as success, and this is tested first: even a null
    // pOpt gives 0 here, while with a version server it gives -1.
    if (m_values.tokens.bNoVersionServer)
        return 0;
    if (!m_bUserDataServer_ServicEnable1)
        return -1;
    if (!pOpt)
        return -1;
    const std::unique_ptr<IUserDataTransport> transport = MakeUserDataTransport();
    const UserDataHttpResult result = transport->Get(
        std::string(kUserMyInfoSetPath) + "?" +
            UserMyInfoSetQuery(m_pService->GetMiSeqNo(), LoginDlg_GetUserID(), *pOpt, nCheckUserDataFlag),
        "HALVICKMYINFO", kUserMyInfoMaxReplyBytes);
    // A caller can tell the cases apart: -1 means nothing was sent, -101 means the transfer
    // failed. A 0 says that a reply came, whatever its text, which is only logged.
    const int nRet = result.bOk ? 0 : -101;
    WriteLog("CHalvickDlg::UserDataServer_Upload_UserMyInfo() nRet=%d, nStatus=%ld, strReply=%s", nRet,
             result.nStatus, CDailyLog::CutText(result.bOk ? result.strReply : result.strError).c_str());
    return nRet;
}

void CHalvickDlg::UserDataServer_Response_UserMyInfo(const std::string &strReply)
{
    const UserMyInfoReply reply = ParseUserMyInfoReply(strReply);
    if (reply.lines.empty()) {
        WriteLog("CHalvickDlg::UserDataServer_Response_UserMyInfo() ERROR. listSubStr.GetSize() < 1");
        return;
    }
    for (const std::string &line : reply.lines)
        WriteLog("CHalvickDlg::UserDataServer_Response_UserMyInfo() %s", CDailyLog::CutText(line).c_str());
    // Leaves before anything is changed, so a refused reply keeps the stored options and the
    // earlier notice list.
    if (reply.bRefused) {
        WriteLog("CHalvickDlg::UserDataServer_Response_UserMyInfo() ERROR. 응답코드(strValue)=[%s] , "
                 "프로그램사용자옵션(m_ProgramUserOptData)은 로컬DB 데이터를 사용함.",
                 reply.strResult.c_str());
        return;
    }
    const std::string strUserID = LoginDlg_GetUserID();
    // The options go to the user's rows in the settings table, not straight into
    // m_ProgramUserOptData; Load_fromDB() below picks them up, so it has to come after this loop.
    for (const auto &[name, value] : reply.options)
        m_QDBManager.SysConfig_SetInt(strUserID, CProgramUserOptData::kGroup, name, value);
    // A reply without a notice list keeps the earlier one, while a list that is present but empty
    // clears it.
    if (reply.noticeList) {
        m_listLoginNotice.clear();
        for (const CClientNotiPopup &item : ParseNotiPopupList(*reply.noticeList)) {
            LoginNotice notice;
            notice.strNotiId = item.m_strNotiId;
            // atoi turns "12" into 12 and text without leading digits into 0.
            notice.nResetSeq = std::atoi(item.m_strSeq.c_str());
            notice.strUrl = item.m_strUrl;
            notice.nWidth = item.m_nWidth;
            notice.nHeight = item.m_nHeight;
            m_listLoginNotice.push_back(notice);
        }
        if (!m_listLoginNotice.empty())
            PostMessage(UM_SHOW_CLIENTNOTI, 1, 0);
    }
    WriteLog("CHalvickDlg::UserDataServer_Response_UserMyInfo() call pProgramUserOptData->Load_fromDB()");
    m_ProgramUserOptData.Load_fromDB(m_userOptHost);
    // The call display window is handed its values separately, so it needs them again after each
    // reload. Before that window exists there is nothing to update.
    if (m_pCidManagerDlg)
        m_pCidManagerDlg->ApplyCidOptions(m_ProgramUserOptData.m_nCidType, m_ProgramUserOptData.m_nCidSize,
                                          m_ProgramUserOptData.m_nCidDisplayMode,
                                          m_ProgramUserOptData.m_nCidStartPos, m_ProgramUserOptData.m_nCidAutoClose);
    WriteLog("CHalvickDlg::UserDataServer_Response_UserMyInfo() end.");
}
