// The login settings of the whole PC (settings rows of the empty user):
// AUTO_LOGIN/USER_ID, AUTO_LOGIN/USER_PASSWORD and COMMON/MINI_MODE. The
// saved password is SEED-encrypted under this installation's key
// (SavedPassword.h); "FirstCheck" in its place means "automatic login is on
// but no password is saved yet". No wx here.
#pragma once

#include <string>
#include <string_view>

class CDailyLog;
class CQDBManager;

inline constexpr std::string_view kSavedPasswordNone = "FirstCheck";
// The longest password the saved form holds, in bytes of its UTF-8 form (the
// designed 100-byte buffer less its terminating zero; the cipher's own bound).
inline constexpr size_t kMaxSavedPasswordBytes = 99;

// What the main window gives the login window when it creates it.
struct SavedLogin {
    std::string strUserID;
    std::string strUserPassword; // the decrypted saved password, or ""
    bool bAutoLogin = false;     // a saved password was decrypted: log in without the user
    bool bMiniMode = false;      // COMMON/MINI_MODE is "1"
};

// Reads the three settings. Automatic login needs an identifier and a saved
// password that decrypts under keyPath to a non-empty text; anything else
// ("", "FirstCheck", a foreign or damaged cipher text, a missing key file)
// leaves it off with the password empty. Logs the flag, never the password.
SavedLogin LoadSavedLogin(CQDBManager &db, const std::string &keyPath, CDailyLog &log);

// CHalvickDlg::GetEncryptedPassword: the password encrypted under keyPath;
// "" when encryption fails or the password is longer than
// kMaxSavedPasswordBytes.
std::string GetEncryptedPassword(const std::string &keyPath, const std::string &password);

// CHalvickDlg::Save_UserLoginOpt, after each completed login: stores the
// identifier; replaces the saved password by the encrypted current one when
// a password is saved or awaited ("FirstCheck"), and leaves it as it is
// (logging why) when encryption fails; stores the mini-mode flag.
void Save_UserLoginOpt(CQDBManager &db, CDailyLog &log, const std::string &keyPath, const std::string &userID,
                       const std::string &password, bool miniMode);

// The login window's mini-mode check box, stored at once.
int StoreMiniMode(CQDBManager &db, bool miniMode);
