// The personal address book's backup copy with the service: the document
// sent for it, and the restore that replaces the local personal book by it.
#include "CAddressbookService.h"

#include "AddressbookXml.h"
#include "CQDBManager.h"
#include "HVDTypes.h"
#include "IAddressbookServiceUi.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "PrivateFiles.h"
#include "TellaneResult.h"
#include "UserDataFolder.h"
#include "daily_log.h"

#include <cerrno>

namespace {
constexpr int16_t kBookBackup = 6;
constexpr int kBookPersonal = 1;
constexpr int kAuthPersonalBackup = 4;
constexpr int kNotLoggedIn = 2000;
constexpr int kNoBackup = 300;
constexpr int kRequestRefused = 400;

const char *RestoreFailureText(int nLast)
{
    switch (nLast) {
    case 301:
        return "복원에 실패하였습니다.\n복원 권한이 없습니다.";
    case 400:
        return "복원에 실패하였습니다.\n요청 중 오류가 발생했습니다.";
    case 401:
        return "복원에 실패하였습니다.\n복원 데이터에 오류가 있습니다.";
    case 499:
        return "복원에 실패하였습니다.\n세션 오류가 발생했습니다.";
    case 900:
        return "복원에 실패하였습니다.\n서버 연동 오류가 발생했습니다.";
    default:
        return "복원에 실패하였습니다.\n알 수 없는 오류가 발생했습니다.";
    }
}
} // namespace

bool CAddressbookService::CheckBackupAuth()
{
    WriteLog("CHalvickDlg::CheckBackupAuth() START");
    try {
        m_nAddressbookAuth = m_tellane.GetAddressbookAuth();
    } catch (const std::exception &) {
        m_nAddressbookAuth = 0;
    }
    if ((m_nAddressbookAuth & kAuthPersonalBackup) != 0)
        return true;
    ShowMessage("현재 이용할 수 없는 기능입니다.\n관리자에게 문의해주시기 바랍니다.");
    return false;
}

void CAddressbookService::AddMng_Address_ExportToCloud()
{
    if (!CheckBackupAuth())
        return;
    int nCount = 0;
    if (m_db.Address_GetCount(kBookPersonal, -1, &nCount) != DBRET_OK)
        nCount = 0;
    if (nCount >= 1)
        m_pAbUi->BackupDlg_ShowBackup(nCount, m_env.nowBackup(), [this](int nAnswer) { OnBackupConfirmed(nAnswer); });
    else
        m_pAbUi->BackupDlg_ShowBackupNoData();
}

void CAddressbookService::OnBackupConfirmed(int nAnswer)
{
    if (nAnswer != 1)
        return;
    m_pAbUi->SetWaitCursor(true);
    std::string strXml;
    if (GetXmlFromPrivateAddress(strXml) != 0 || strXml.empty()) {
        m_pAbUi->SetWaitCursor(false);
        return;
    }
    const auto call = [](auto f) {
        try {
            return f();
        } catch (const std::exception &) {
            return static_cast<int32_t>(kTellaneErrBadReply);
        }
    };
    // The text goes to the control, which sends it without another copy.
    const int nImport = call([&] { return m_tellane.AddressXmlImport(kBookBackup, std::move(strXml)); });
    WriteLog("CHalvickDlg::OnBackupConfirmed() AddressXmlImport nRet=%d", nImport);
    m_pAbUi->BackupDlg_Hide();
    char text[256];
    if (nImport == kTellaneResultOk) {
        const int nBackup = call([&] { return m_tellane.AddressRemoteBackup(kBookBackup); });
        WriteLog("CHalvickDlg::OnBackupConfirmed() AddressRemoteBackup nRet=%d", nBackup);
        if (nBackup == kTellaneResultOk) {
            ShowMessage("개인 주소록 백업을 완료하였습니다.");
        } else if (nBackup == kNotLoggedIn) {
            ShowMessage("개인 주소록 백업을 실패하였습니다.\n로그인되어 있지 않습니다.", true);
        } else {
            const int nLast = m_tellane.GetLastResult();
            WriteLog("CHalvickDlg::OnBackupConfirmed() GetLastResult=%d", nLast);
            // The service refuses a book over its limit as a faulty request:
            // only then is the limit the cause. A service that did not
            // answer, or failed for a cause of its own, is told as such.
            if (nBackup == kRequestRefused)
                std::snprintf(text, sizeof text,
                              "개인 주소록 백업을 실패하였습니다.\n개인주소록은 최대 10000건까지 백업이 "
                              "가능합니다.\n\n오류 코드: %d(%d)",
                              nBackup, nLast);
            else
                std::snprintf(text, sizeof text, "개인 주소록 백업을 실패하였습니다.\n오류 코드: %d(%d)", nBackup,
                              nLast);
            ShowMessage(text, true);
        }
    } else if (nImport == kNotLoggedIn) {
        ShowMessage("개인 주소록 백업을 실패하였습니다.\n로그인되어 있지 않습니다.", true);
    } else {
        const int nLast = m_tellane.GetLastResult();
        std::snprintf(text, sizeof text, "개인 주소록 백업을 실패하였습니다.\n오류 코드: %d(%d)", nImport, nLast);
        ShowMessage(text, true);
    }
    m_pAbUi->SetWaitCursor(false);
}

int CAddressbookService::GetXmlFromPrivateAddress(std::string &strXml)
{
    strXml.clear();
    m_pAbUi->SetWaitCursor(true);
    const std::string strFolder = BackupFolderOf(m_env.strUserDataHome);
    if (strFolder.empty() || !fileutil::CreatePrivateFolders(strFolder))
        WriteLog("CHalvickDlg::GetXmlFromPrivateAddress() 백업 폴더 생성 실패. 계속 진행함.");
    CAddressbookTreeInfo root;
    m_db.Addressbook_GetRoot(kBookPersonal, "루트", &root, false);
    bool bWritten = false;
    bool bSaved = true;
    int nSaveErrno = 0;
    try {
        // A book of 10000 entries with every text at its limit is a document
        // of tens of megabytes: written and saved beside the windows.
        m_pAbUi->RunWhilePainting([&] {
            bWritten = GetXmlFromAddressTreeInfo(&root, strXml);
            // The saved copy is the user's own data: private, replaced whole.
            if (bWritten && !strFolder.empty())
                bSaved = fileutil::ReplaceFile(strFolder + "/PrivateAddress_bak.xml", strXml);
            nSaveErrno = bSaved ? 0 : errno;
        });
    } catch (const std::exception &e) {
        WriteLog("CHalvickDlg::GetXmlFromPrivateAddress() ERROR. %s", e.what());
        m_pAbUi->SetWaitCursor(false);
        ShowMessage("연락처를 XML로 변환 중 오류가 발생하였습니다.");
        strXml.clear();
        return -1;
    }
    if (!bWritten) {
        m_pAbUi->SetWaitCursor(false);
        ShowMessage("XML 파일 작성 중 오류가 발생하였습니다.");
        strXml.clear();
        return 0;
    }
    if (!bSaved)
        WriteLog("CHalvickDlg::GetXmlFromPrivateAddress() 백업 파일 저장 실패. errno=%d", nSaveErrno);
    m_pAbUi->SetWaitCursor(false);
    return 0;
}

void CAddressbookService::AddMng_Address_ImportFromCloud()
{
    if (!CheckBackupAuth())
        return;
    std::optional<HVDObject> info;
    try {
        info = m_tellane.AddressRemoteBackupInfo(kBookBackup);
    } catch (const std::exception &) {
        info.reset();
    }
    int nLast = m_tellane.GetLastResult();
    // A success without the object describes no backup: there is nothing to
    // restore, and an empty book must never replace the user's.
    if (!info && nLast == kTellaneResultOk)
        nLast = kNoBackup;
    WriteLog("CHalvickDlg::AddMng_Address_ImportFromCloud() GetLastResult=%d", nLast);
    if (nLast == kTellaneResultOk) {
        std::string strLocation = info->GetText("device");
        if (strLocation.empty())
            strLocation = info->GetText("from");
        if (strLocation.empty())
            strLocation = "알수없음";
        const HVDObject kept = *info;
        m_pAbUi->BackupDlg_ShowRestore(info->GetLong("count"), strLocation, info->GetText("date"),
                                       [this, kept](int nAnswer) { OnRestoreConfirmed(nAnswer, kept); });
    } else if (nLast == kNoBackup) {
        m_pAbUi->BackupDlg_ShowRestoreNoData();
    }
}

void CAddressbookService::OnRestoreConfirmed(int nAnswer, const HVDObject &backupInfo)
{
    if (nAnswer != 1)
        return;
    // The service rebuilds the copy and the program stores it: seconds for
    // a book of 10000 entries.
    const CAbWaitCursor wait(*m_pAbUi);
    int nRet = kTellaneErrBadReply;
    try {
        nRet = m_tellane.AddressRemoteRecover(kBookBackup, backupInfo);
    } catch (const std::exception &) {
        nRet = kTellaneErrBadReply;
    }
    const int nLast = m_tellane.GetLastResult();
    WriteLog("CHalvickDlg::OnRestoreConfirmed() AddressRemoteRecover nRet=%d, GetLastResult=%d", nRet, nLast);
    m_pAbUi->BackupDlg_Hide();
    if (nRet == kNotLoggedIn) {
        ShowMessage("복원에 실패하였습니다.\n로그인 되어 있지 않습니다.");
        return;
    }
    if (nLast != kTellaneResultOk) {
        ShowMessage(RestoreFailureText(nLast));
        return;
    }
    if (m_env.dataBackup)
        m_env.dataBackup();
    bool bCommitted = false;
    {
        // The old book goes only together with the new one's arrival.
        CDbTransaction tx(m_db, "CHalvickDlg::OnRestoreConfirmed()");
        m_bReloadFailed =
            m_db.Address_DelAll(kBookPersonal) != DBRET_OK || m_db.AddressGroup_DelAll(kBookPersonal) != DBRET_OK;
        if (!m_bReloadFailed)
            AddrMng_ReGet_UserAddressbook(kBookBackup, 0);
        if (m_bReloadFailed)
            tx.Rollback();
        else
            bCommitted = tx.Commit();
    }
    // Shown only now: no box opens while the transaction is open.
    if (!bCommitted) {
        WriteLog("CHalvickDlg::OnRestoreConfirmed() ERROR. 복원 내용을 저장하지 못해 되돌림.");
        ShowMessage(RestoreFailureText(900));
        return;
    }
    m_pAbUi->Addressbook_Reload(false);
    ShowMessage("개인 주소록 복원을 완료하였습니다.");
}
