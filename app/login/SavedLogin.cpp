/*
 * Moves the PC-wide login settings between the settings table and the login window. Loading turns
 * the stored cipher text into a password and an automatic-login flag; saving runs the other way
 * and reads the stored value first to learn whether a password is wanted at all.
 */
#include "SavedLogin.h"

#include "CQDBManager.h"
#include "SavedPassword.h"
#include "SeedStr.h"
#include "daily_log.h"

// The length check in GetEncryptedPassword stands for the cipher's own limit, so the two constants
// must stay equal.
static_assert(kMaxSavedPasswordBytes == kSeedStrMaxPlainBytes);

namespace {
constexpr const char *kAutoLoginGroup = "AUTO_LOGIN";
constexpr const char *kCommonGroup = "COMMON";
} // namespace

SavedLogin LoadSavedLogin(CQDBManager &db, const std::string &keyPath, CDailyLog &log)
{
    SavedLogin saved;
    db.SysConfig_Get("", kAutoLoginGroup, "USER_ID", saved.strUserID);
    std::string cipher;
    db.SysConfig_Get("", kAutoLoginGroup, "USER_PASSWORD", cipher);
    // The placeholder is no cipher text, so it is kept from the decryption and its failure line in
    // the log.
    if (!saved.strUserID.empty() && !cipher.empty() && cipher != kSavedPasswordNone) {
        std::string plain;
        const int ret = DecryptSavedPassword(keyPath, cipher, plain);
        // An empty saved password would only greet the user with "enter your
        // password" at every start.
        if (ret == 0 && !plain.empty()) {
            saved.strUserPassword = std::move(plain);
            saved.bAutoLogin = true;
        } else if (ret != 0) {
            log.WriteF("CHalvickDlg::OnInitDialog() 자동 로그인 옵션 처리. 저장된 비밀번호 복호화 실패. nRet=%d", ret);
        }
    }
    log.WriteF("CHalvickDlg::OnInitDialog() 자동 로그인 옵션 처리. m_pLoginDlg->m_bAutoLogin=%d",
               saved.bAutoLogin ? 1 : 0);

    std::string mini;
    db.SysConfig_Get("", kCommonGroup, "MINI_MODE", mini);
    saved.bMiniMode = mini == "1";
    return saved;
}

std::string GetEncryptedPassword(const std::string &keyPath, const std::string &password)
{
    if (password.size() > kMaxSavedPasswordBytes)
        return {};
    std::string cipher;
    if (EncryptSavedPassword(keyPath, password, cipher) != 0)
        return {};
    return cipher;
}

void Save_UserLoginOpt(CQDBManager &db, CDailyLog &log, const std::string &keyPath, const std::string &userID,
                       const std::string &password, bool miniMode)
{
    // A failed write is logged and the remaining settings are still tried.
    if (db.SysConfig_Set("", kAutoLoginGroup, "USER_ID", userID) != DBRET_OK)
        log.Write("CHalvickDlg::Save_UserLoginOpt() USER_ID 저장 실패.");

    std::string saved;
    db.SysConfig_Get("", kAutoLoginGroup, "USER_PASSWORD", saved);
    // An empty value means that no password is to be saved, so none is written. "FirstCheck" is
    // not empty, so the first login after it was set replaces it with the cipher text.
    if (!saved.empty()) {
        const std::string cipher = GetEncryptedPassword(keyPath, password);
        if (cipher.empty())
            log.Write("CHalvickDlg::Save_UserLoginOpt() GetEncryptedPassword FAIL");
        else if (db.SysConfig_Set("", kAutoLoginGroup, "USER_PASSWORD", cipher) != DBRET_OK)
            log.Write("CHalvickDlg::Save_UserLoginOpt() USER_PASSWORD 저장 실패.");
    }

    if (StoreMiniMode(db, miniMode) != DBRET_OK)
        log.Write("CHalvickDlg::Save_UserLoginOpt() MINI_MODE 저장 실패.");
}

int StoreMiniMode(CQDBManager &db, bool miniMode)
{
    return db.SysConfig_Set("", kCommonGroup, "MINI_MODE", miniMode ? "1" : "0");
}
