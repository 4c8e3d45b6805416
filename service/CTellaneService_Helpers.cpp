// Small operations that many windows lean on: environment values of the
// control, the user's department, the database backup copies, and requests
// that only forward to the control.
#include "CTellaneService.h"

#include "CQDBManager.h"
#include "ControlRegistration.h"
#include "DatabaseBackup.h"
#include "HVDTypes.h"
#include "HvdRead.h"
#include "Registry.h"
#include "ServiceNumbers.h"
#include "TellaneDataFile.h"
#include "TellaneResult.h"
#include "UserDataFolder.h"
#include "daily_log.h"

// Gathers values and small requests that windows share, with the control and the database behind
// them. Tellane_GetEnv supplies the user's number, Check_UserTeamCode uses that number to find the
// department, and the result is stored in SysConfig under the login ID. The methods that read from
// the control guard against a bad answer: a number falls back to 0, known rights stay as they are,
// and incomplete list entries are left out.
std::string CTellaneService::Tellane_GetEnv(const std::string &strSection, const std::string &strKey)
{
    return m_tellane.GetEnv(strSection, strKey);
}

int64_t CTellaneService::Tellane_GetMiSeqNo()
{
    const std::string text = Tellane_GetEnv("AUTH", "SEQNO");
    // Text that does not parse and a negative number both end as 0. Check_UserTeamCode stores the
    // number only when it is above 0, so a bad read does not overwrite the one saved earlier.
    const std::optional<int64_t> value = ParseDecimalInt64(text);
    if (!value || *value < 0) {
        WriteLog("CHalvickDlg::Tellane_GetMiSeqNo() WARN. AUTH/SEQNO가 숫자가 아니라서 0으로 처리. strSeqNo=%s",
                 text.c_str());
        return 0;
    }
    return *value;
}

// Returns 0 on every path, a failed query included, so a caller learns of a department change only
// through pnChanged, which may be null.
int CTellaneService::Check_UserTeamCode(bool bFirstLogin, int *pnChanged)
{
    int nUnused = 0;
    // The reference stands for the caller's variable or the local one, so the code below needs no
    // null test. It is zeroed at once, which makes every early return report "not changed".
    int &nChanged = pnChanged ? *pnChanged : nUnused;
    nChanged = 0;
    const std::string strUserID = m_ui.LoginDlg_GetUserID();

    int64_t llTeamCode = 0;
    const int nGet = m_db.SysConfig_GetInt64(strUserID, "USER", "TEAM_CODE", &llTeamCode);
    WriteLog("CHalvickDlg::Check_UserTeamCode() nRet=%d, llTeamCode=%lld", nGet, static_cast<long long>(llTeamCode));
    // A missing row is normal for a user not seen before and goes on; only a real query error
    // stops here.
    if (nGet != DBRET_OK && nGet != DBRET_NO_ROW)
        return 0;

    m_llMiSeqNo = Tellane_GetMiSeqNo();
    WriteLog("CHalvickDlg::Check_UserTeamCode() Tellane_GetEnv(AUTH, SEQNO)=%lld", static_cast<long long>(m_llMiSeqNo));

    int64_t llNewTeamCode = 0;
    std::string strNewTeamName;
    int nResult = m_db.GetUser_TeamCode(m_env.strProgramFolder + kTellaneControlFolderName, m_llMiSeqNo, llNewTeamCode,
                                        strNewTeamName);
    if (nResult == DBRET_OK && llNewTeamCode == 0) {
        // The program's own copy of the control knows no department; the
        // registered control's data may.
        std::string strHvOpenApiDirPath;
        nResult = GetHvOpenApiDirPath_fromRegistery(CRegistry(m_env.strRegistryConfigHome), strHvOpenApiDirPath);
        WriteLog("CHalvickDlg::Check_UserTeamCode() Velmora.dll 레지스트리 경로에 있는 Velmora dat 파일에서 다시 조회 "
                 "시도. GetHvOpenApiDirPath_fromRegistery() nRet=%d, strHvOpenApiDirPath=%s",
                 nResult, strHvOpenApiDirPath.c_str());
        if (nResult == CONTROL_DIR_OK)
            nResult = m_db.GetUser_TeamCode(strHvOpenApiDirPath, m_llMiSeqNo, llNewTeamCode, strNewTeamName);
    }

    WriteLog("CHalvickDlg::Check_UserTeamCode() 부서정보. m_llMiSeqNo=%lld, llNewTeamCode=%lld, strNewTeamName=%s",
             static_cast<long long>(m_llMiSeqNo), static_cast<long long>(llNewTeamCode), strNewTeamName.c_str());
    WriteLog("CHalvickDlg::Check_UserTeamCode() 부서정보. strTEAM=%s, strCGSEQNO=%s",
             Tellane_GetEnv("AUTH", "TEAM").c_str(), Tellane_GetEnv("AUTH", "CG_SEQNO").c_str());

    // Stored before the department result is checked, so the user's number is kept even when no
    // department could be read.
    if (m_llMiSeqNo > 0) {
        m_db.SysConfig_SetInt64(strUserID, "USER", "MI_SEQ_NO", m_llMiSeqNo);
        WriteLog("CHalvickDlg::Check_UserTeamCode() m_QDBManager.SysConfig_SetInt64()1. m_llMiSeqNo=%lld",
                 static_cast<long long>(m_llMiSeqNo));
    }
    if (nResult != DBRET_OK)
        return 0;

    // Counted before the write below, which creates the row if there was none. Counted afterwards,
    // a first store would look like a change of department.
    int nCount = 0;
    const int nCountRet =
        m_db.GetCount_ByQuery("SELECT COUNT(*) FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND szName = ?",
                              {strUserID, "USER", "TEAM_CODE"}, &nCount);
    WriteLog("CHalvickDlg::Check_UserTeamCode() nRet=%d, nCount=%d", nCountRet, nCount);

    {
        // Code and name describe one department: both are stored or neither.
        CDbTransaction tx(m_db, "CHalvickDlg::Check_UserTeamCode()");
        // The chain stops at the first failure, so Commit runs only after both writes succeeded.
        // On a failure the method leaves with nChanged still 0.
        if (m_db.SysConfig_SetInt64(strUserID, "USER", "TEAM_CODE", llNewTeamCode) != DBRET_OK ||
            m_db.SysConfig_Set(strUserID, "USER", "TEAM_NAME", strNewTeamName) != DBRET_OK || !tx.Commit()) {
            WriteLog("CHalvickDlg::Check_UserTeamCode() ERROR. 부서정보 저장 실패.");
            return 0;
        }
    }

    // Without an earlier row there is nothing to compare. With a stored 0 and a new code 12, a
    // first login reports no change and a later login does; with a stored 5 and a new 12 both
    // report one.
    if (nCount >= 1) {
        // On the first login after an installation a stored 0 is the
        // installation's, not a department the user left.
        const bool bChanged =
            bFirstLogin ? (llTeamCode != 0 && llTeamCode != llNewTeamCode) : (llTeamCode != llNewTeamCode);
        if (bChanged)
            nChanged = 1;
    }
    return 0;
}

void CTellaneService::DataBackup()
{
    const std::string strBackupPath = BackupFolderOf(m_env.strUserDataHome);
    // The whole file is copied: a second or more at the largest sizes.
    BackupOutcome outcome;
    // The lambda fills outcome by reference and the switch reads it right afterwards, so the work
    // has to be finished when RunEngineWork returns.
    m_db.RunEngineWork([&] { outcome = WriteRotatedBackup(m_db.Connection(), strBackupPath); });
    switch (outcome.status) {
    case BackupOutcome::Status::FolderFailed:
        WriteLog("CHalvickDlg::DataBackup() 백업 폴더 생성 실패. strBackupPath=%s", strBackupPath.c_str());
        break;
    case BackupOutcome::Status::CopyFailed:
        WriteLog("CHalvickDlg::DataBackup() 백업 실패. %s", outcome.error.c_str());
        break;
    case BackupOutcome::Status::Done:
        WriteLog("CHalvickDlg::DataBackup() 백업 성공");
        break;
    }
}

void CTellaneService::Tellane_FindPasswdEx(int32_t nType)
{
    m_tellane.FindPasswdEx(nType);
    WriteLog("CHalvickDlg::Tellane_FindPasswdEx() m_ctlTellane.FindPasswdEx()");
}

int32_t CTellaneService::Tellane_ShowMyInfo(int32_t nPage)
{
    return m_tellane.ShowMyInfo(nPage, 0);
}

int32_t CTellaneService::Tellane_GetAddressbookAuth()
{
    // The last result is taken to speak for this request, so no other call to the control may come
    // between the two.
    const int32_t nAuth = m_tellane.GetAddressbookAuth();
    // A failure's code is not a set of rights; the rights known stay.
    const bool bRead = m_tellane.GetLastResult() == kTellaneResultOk;
    // Noted on success as well as on failure, so a good read also settles a gap left by an earlier
    // failed one.
    m_gaps.Note(SessionGap::Rights, bRead);
    if (bRead)
        m_nAddressbookAuth = nAuth;
    else
        WriteLog("CHalvickDlg::Tellane_GetAddressbookAuth() WARN. 주소록 권한 조회 실패. nRet=%d, 기존 권한=%d 유지. "
                 "연결 복구 후 다시 조회함.",
                 nAuth, m_nAddressbookAuth);
    return m_nAddressbookAuth;
}

// The two lists run in parallel: listId[i] belongs to listText[i]. Returns -1 when the control
// gives no list and 0 otherwise, even if no entry was usable.
int CTellaneService::Tellane_GetCallTerminateMent(const std::string &strSvcNum, std::vector<std::string> &listId,
                                                  std::vector<std::string> &listText)
{
    WriteLog("CHalvickDlg::Tellane_GetCallTerminateMent() strSvcNum=%s", strSvcNum.c_str());
    // Emptied before the request, so a failure does not leave the caller with texts of another
    // number.
    listId.clear();
    listText.clear();
    const HVDList answer = m_tellane.GetCallTerminateMent(strSvcNum);
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetCallTerminateMent() EMPTY.");
        return -1;
    }
    const ServiceWarnFn warn = [this](const std::string &text) {
        WriteLog("CHalvickDlg::Tellane_GetCallTerminateMent() %s", text.c_str());
    };
    for (const HVDObject &element : *answer) {
        const auto value = HVDAs<HVDValueData>(element);
        if (!value) {
            warn("WARN. 값 객체가 아니라서 제외함. type=" + element.TypeName());
            continue;
        }
        std::string id = ReadHvdText(*value, "id", warn);
        std::string text = ReadHvdText(*value, "text", warn);
        // An entry lacking either part is dropped whole; adding only one half would shift the
        // pairs that follow.
        if (id.empty() || text.empty())
            continue;
        listId.push_back(std::move(id));
        listText.push_back(std::move(text));
    }
    return 0;
}

std::string CTellaneService::Tellane_GetModulePath()
{
    return m_tellane.GetModulePath();
}
