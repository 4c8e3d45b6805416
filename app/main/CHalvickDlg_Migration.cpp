// The start of the program runs the migration window in its start mode: the
// earlier program's data is taken over once, and its saved login and start
// settings become this program's.
#include "CHalvickDlg.h"
#include "CHalvickDlg_Migration.h"

#include "CUserDataMigrationDlg.h"
#include "MessageBoxes.h"
#include "SavedLogin.h"
#include "app_titles.h"
#include "cp949.h"
#include "daily_log.h"
#include "migrated_login.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kMigrationGroup[] = "MIGRATION";
constexpr char kLastTimeName[] = "LAST_TIME";

// Cuts blanks, tabs and line ends at both sides. For " ab " first is 1 and the last kept index is
// 2, so the length is 2 - 1 + 1 = 2.
std::string TrimmedId(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to keep; substr() with npos would throw.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A field filled to its last byte has no closing zero, so the length search stops at N. Text that
// cannot be converted becomes empty and then counts as not given.
template <size_t N> std::string RecordText(const char (&field)[N])
{
    return Cp949ToUtf8(std::string(field, ::strnlen(field, N))).value_or("");
}

} // namespace

bool MigrationLibraryPresent(const std::string &programFolder, CDailyLog &log)
{
    std::error_code ec;
    // With the error code passed in, a folder that cannot be read gives false instead of an
    // exception at program start.
    if (std::filesystem::is_regular_file(programFolder + kCorvelleLibraryName, ec))
        return true;
    log.WriteF("CUserDataMigrationDlg::OnInitDialog() %s 없음. 마이그레이션 생략.", kCorvelleLibraryName);
    return false;
}

void CHalvickDlg::Migration_StartMode()
{
    if (!MigrationLibraryPresent(m_values.strProgramFolder, m_log))
        return;
    std::string strLastTime;
    m_QDBManager.SysConfig_Get("", kMigrationGroup, kLastTimeName, strLastTime);
    auto *dlg = new CUserDataMigrationDlg(m_values.strProgramFolder, m_log);
    dlg->Core().m_nMigrationMode = 0;
    dlg->Core().m_strLastMigrationTime = strLastTime;
    const int nResult = dlg->DoModal();
    // Most starts take nothing over and leave the time as it was: no write
    // then, which would keep the login window waiting for the disk.
    m_QDBManager.SysConfig_Keep("", kMigrationGroup, kLastTimeName, dlg->Core().m_strLastMigrationTime);
    // The login and start settings are taken over after an OK result alone; the time above is kept
    // either way.
    if (nResult == wxID_OK)
        Migration_TakeOverAppInfo(dlg->Core().m_AppInfo);
    // Has to stay last: the record handed over above is a reference into this window.
    dlg->Destroy();
}

void CHalvickDlg::Migration_TakeOverAppInfo(const _MIGRATION_APP_INFO &info)
{
    // The ID is trimmed but the password is not, since blanks may belong to it.
    const std::string strMigUserID = TrimmedId(RecordText(info.szId));
    const std::string strMigPassword = RecordText(info.szPwd);
    std::string strDbUserID, strDbPassword;
    m_QDBManager.SysConfig_Get("", "AUTO_LOGIN", "USER_ID", strDbUserID);
    m_QDBManager.SysConfig_Get("", "AUTO_LOGIN", "USER_PASSWORD", strDbPassword);
    // The lengths go to the log, not the ID or the password.
    if (!strMigUserID.empty() && !strMigPassword.empty())
        WriteLog("CHalvickDlg::OnInitDialog() strMig UserID(Len)=%zu, UserPassword(Len)=%zu, strDB UserID(Len)=%zu, "
                 "UserPassword(Len)=%zu",
                 strMigUserID.size(), strMigPassword.size(), strDbUserID.size(), strDbPassword.size());
    bool bTakeOver = false;
    switch (DecideMigratedLogin(strMigUserID, strMigPassword, strDbUserID, strDbPassword)) {
    case MigratedLoginAction::Keep:
        break;
    case MigratedLoginAction::TakeOver:
        bTakeOver = true;
        break;
    case MigratedLoginAction::Ask:
        // No is the default and leaves the stored login as it is.
        bTakeOver = ShowMessageBox(nullptr, MigratedLoginQuestion(strDbUserID, strMigUserID), kProductTitle,
                                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP) == wxID_YES;
        break;
    }
    if (bTakeOver) {
        const std::string strEncrypted = GetEncryptedPassword(GetInstallKeyPath(), strMigPassword);
        // If the encryption gives nothing, neither value is written, so the stored ID and password
        // stay a matching pair.
        if (!strEncrypted.empty()) {
            m_QDBManager.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", strMigUserID);
            m_QDBManager.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", strEncrypted);
        }
    }
    m_QDBManager.SysConfig_SetInt("", "COMMON", "AUTO_RUN", info.nAutoRun);
    // The earlier program's value counts the other way round: run type 0 is stored as 1, and 1 as
    // 0. Both start settings are written even when the login was not taken over.
    m_QDBManager.SysConfig_SetInt("", "COMMON", "MINI_MODE", 1 - info.nRunType);
}
