// The user's call-setting data (ten forwarding numbers, nine saved
// messages): the settings table holds the local copy, the data server the
// copy every PC of the user shares.
#include "CHalvickDlg.h"

#include "CUserDataServerManager.h"
#include "IUserDataTransport.h"
#include "CTellaneService.h"
#include "daily_log.h"

namespace {

// Moves the call-setting data between three places: the record in memory, the user's rows in the
// settings table and the data server. A download replaces the record and then writes it to the
// table; where the server is not in use or its file cannot be read, the table fills the record
// instead. An upload takes the opposite way, table first and server second. One flag in the
// record, set by both directions, keeps a later download from replacing what is already there.
constexpr const char *kGroup = "USERDATA";

std::string TransName(int i)
{
    // Index 0 gives "MyTransNo_1" and index 9 gives "MyTransNo_10". The names are row keys: with
    // another pattern, rows already stored would no longer be found.
    return "MyTransNo_" + std::to_string(i + 1);
}
std::string MessageName(int i)
{
    // Counts from 1 as well, so index 8 gives "MyLmsMsg_9".
    return "MyLmsMsg_" + std::to_string(i + 1);
}

// Init of the client; false (logged) when it failed.
bool InitClient(CUserDataServerManager &manager, int64_t llMiSeqNo, const std::string &strUserID, CDailyLog &log,
                const char *pszWhere)
{
    int nErrDetail = 0;
    // Here 0 alone means success; other values are logged under the name of the calling method,
    // which pszWhere supplies.
    const int nRet = manager.Init(llMiSeqNo, strUserID, nErrDetail);
    if (nRet != 0)
        log.WriteF("CHalvickDlg::%s() ERROR. UserDataServerManager.Init() nRet=%d, nErrDetail=%d", pszWhere, nRet,
                   nErrDetail);
    return nRet == 0;
}

} // namespace

void CHalvickDlg::UserCallSettingData_LoadLocal()
{
    const std::string strUserID = LoginDlg_GetUserID();
    const auto load = [&](const std::string &name, std::string &text) {
        std::string value;
        // A setting without a row leaves the text as it was.
        if (m_QDBManager.SysConfig_Get(strUserID, kGroup, name, value) == DBRET_OK)
            text = value;
        // Logs the length, not the text, since these are the user's phone numbers and messages.
        WriteLog("CHalvickDlg::UserCallSettingData_LoadLocal() %s (%zu)", name.c_str(), text.size());
    };
    for (int i = 0; i < kCallTransNoCount; ++i)
        load(TransName(i), m_UserCallSettingData.m_strCallTransNos[i]);
    for (int i = 0; i < kMyLmsMsgCount; ++i)
        load(MessageName(i), m_UserCallSettingData.m_strMyLmsMsgs[i]);
    // Fills itself from the table for the same user, not from the record loaded above.
    m_callSettingNumbers.Load(m_QDBManager, strUserID);
}

void CHalvickDlg::UserCallSettingData_StoreLocal()
{
    const std::string strUserID = LoginDlg_GetUserID();
    const auto store = [&](const std::string &name, const std::string &text) {
        const int nRet = m_QDBManager.SysConfig_Set(strUserID, kGroup, name, text);
        WriteLog("CHalvickDlg::UserCallSettingData_StoreLocal() %s (%zu) nRet=%d", name.c_str(), text.size(), nRet);
    };
    for (int i = 0; i < kCallTransNoCount; ++i)
        store(TransName(i), m_UserCallSettingData.m_strCallTransNos[i]);
    for (int i = 0; i < kMyLmsMsgCount; ++i)
        store(MessageName(i), m_UserCallSettingData.m_strMyLmsMsgs[i]);
    // Must follow the two loops: it reads the table, and run earlier it would pick up the rows
    // from before this store.
    m_callSettingNumbers.Load(m_QDBManager, strUserID);
}

void CHalvickDlg::UserDataServer_Download_UserCallSettingData()
{
    if (m_values.tokens.bNoVersionServer) {
        WriteLog("CHalvickDlg::UserDataServer_Download_UserCallSettingData() 버전서버 비연동.");
        UserCallSettingData_LoadLocal();
        return;
    }
    // An upload sets this flag too. If the user saves new numbers and a download is asked for
    // afterwards, it ends here and the saved numbers stay.
    if (m_UserCallSettingData.m_bDownloadedFromServer) {
        WriteLog("CHalvickDlg::UserDataServer_Download_UserCallSettingData() 이미 착신전환 전화번호, 내문자 정보파일 "
                 "서버 다운로드한 상태임.");
        return;
    }
    if (!m_bUserDataServer_ServicEnable2) {
        WriteLog("CHalvickDlg::UserDataServer_Download_UserCallSettingData() ERROR. "
                 "m_bUserDataServer_ServicEnable2(사용자 착전번호/내문자 업/다운로드) 서비스 비활성화 상태임. 따라서, "
                 "로컬DB 데이터를 대신 사용함.");
        UserCallSettingData_LoadLocal();
        return;
    }
    CLongOperation busy(*this);
    const std::unique_ptr<IUserDataTransport> transport = MakeUserDataTransport();
    CUserDataServerManager manager(*transport, UserDataSettings(), m_log);
    if (!InitClient(manager, m_pService->GetMiSeqNo(), LoginDlg_GetUserID(), m_log,
                    "UserDataServer_Download_UserCallSettingData"))
        return;
    int nErrDetail = 0;
    // Read into a copy: a file that breaks off half-way must not leave half
    // of the server's numbers mixed into the local ones.
    CUserCallSettingData read = m_UserCallSettingData;
    const int nRet = manager.Open_UserCallSettingData_fromServer(read, nErrDetail);
    WriteLog("CHalvickDlg::UserDataServer_Download_UserCallSettingData() Open_UserCallSettingData_fromServer() "
             "nRet=%d, nErrDetail=%d",
             nRet, nErrDetail);
    if (nRet == 0) {
        // Set in the copy, so the data and the flag reach the member in one assignment; after a
        // failed read neither has changed.
        read.m_bDownloadedFromServer = true;
        m_UserCallSettingData = read;
        // Brings the table up to date, so that a later LoadLocal() finds the server's values and
        // not older ones.
        UserCallSettingData_StoreLocal();
        return;
    }
    WriteLog("CHalvickDlg::UserDataServer_Download_UserCallSettingData() ERROR. 서버로부터 사용자데이터 다운로드 "
             "실패. 따라서, 로컬DB 데이터를 대신 사용함.");
    UserCallSettingData_LoadLocal();
}

void CHalvickDlg::UserDataServer_Upload_UserCallSettingData()
{
    // Comes before the server checks, so an edit is kept on this PC even when the service is off
    // or the upload fails.
    UserCallSettingData_StoreLocal();
    if (m_values.tokens.bNoVersionServer) {
        WriteLog("CHalvickDlg::UserDataServer_Upload_UserCallSettingData() 버전서버 비연동.");
        return;
    }
    if (!m_bUserDataServer_ServicEnable2) {
        WriteLog("CHalvickDlg::UserDataServer_Upload_UserCallSettingData() m_bUserDataServer_ServicEnable2 비활성화.");
        return;
    }
    CLongOperation busy(*this);
    const std::unique_ptr<IUserDataTransport> transport = MakeUserDataTransport();
    CUserDataServerManager manager(*transport, UserDataSettings(), m_log);
    if (!InitClient(manager, m_pService->GetMiSeqNo(), LoginDlg_GetUserID(), m_log,
                    "UserDataServer_Upload_UserCallSettingData"))
        return;
    int nErrDetail = 0;
    // Sends the record from memory, which has the same texts that were just handed to the table.
    const int nRet = manager.Save_UserCallSettingData_toServer(m_UserCallSettingData, nErrDetail);
    WriteLog("CHalvickDlg::UserDataServer_Upload_UserCallSettingData() Save_UserCallSettingData_toServer() nRet=%d, "
             "nErrDetail=%d",
             nRet, nErrDetail);
    // A later download in this login keeps this record, unless no file
    // could even be made: then nothing reached the server either.
    if (nRet != -901)
        m_UserCallSettingData.m_bDownloadedFromServer = true;
}
