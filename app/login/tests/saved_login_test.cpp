// The login settings of the PC: what the login window is created with, and
// what each completed login stores.
#include "CQDBManager.h"
#include "SavedLogin.h"
#include "SavedPassword.h"
#include "daily_log.h"
#include "delivered_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder with new databases, a log and a key path, so no setting
// or key carries over from one test to the next. Failures in the constructor are thrown because
// gtest's ASSERT macros cannot be used there.
class SavedLoginTest : public ::testing::Test {
protected:
    SavedLoginTest()
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "saved_login.XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and
        // pattern holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
        m_folder = m_dir.string() + "/";
        fs::create_directories(m_dir / "Log");
        std::string error;
        // The order matters: the databases must exist before one of them is opened. Both calls
        // report through the same error text, which the exception carries.
        if (!CreateDeliveredDatabases(m_folder, false, error) || !m_db.OpenDB(m_folder, "Halvick.dat", error))
            throw std::runtime_error(error);
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
        m_keyPath = (m_dir / "data" / "HV Halvick" / "install.key").string();
    }
    ~SavedLoginTest() override
    {
        // The database is closed before its folder is deleted, so no file in it is still in use.
        m_db.CloseDB();
        // The overload with an error code does not report a failed removal by throwing, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Makes a cipher text as an earlier login would have stored it; a result of 0 means success.
    std::string Cipher(const std::string &plain, const std::string &keyPath)
    {
        std::string cipher;
        EXPECT_EQ(EncryptSavedPassword(keyPath, plain, cipher), 0);
        return cipher;
    }
    // Deletes the row first, so no value leaves it absent and a value replaces what the previous
    // case stored. The result of the delete is not checked because the row may not exist yet. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    void Set(const char *group, const char *name, const std::optional<std::string> &value)
    {
        m_db.SysConfig_Del("", group, name);
        if (value) {
            ASSERT_EQ(m_db.SysConfig_Set("", group, name, *value), DBRET_OK);
        }
    }
    // Keeps an absent row apart from one that holds an empty string, a difference the tests of
    // Save_UserLoginOpt depend on.
    std::optional<std::string> Get(const char *group, const char *name)
    {
        std::string value;
        if (m_db.SysConfig_Get("", group, name, value) != DBRET_OK)
            return std::nullopt;
        return value;
    }
    // Joins every file in the log folder. The directory order is not fixed, so a caller that cuts
    // this text at an earlier length relies on new lines landing at its end.
    std::string ReadLog()
    {
        std::string all;
        for (const auto &entry : fs::directory_iterator(m_dir / "Log")) {
            std::ifstream f(entry.path(), std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            all += ss.str();
        }
        return all;
    }

    fs::path m_dir;
    std::string m_folder;
    CQDBManager m_db;
    // Built without a folder because the temporary one does not exist yet; the constructor body
    // sets it and then switches the log on.
    CDailyLog m_log{"", "HalvickLog"};
    std::string m_keyPath;
};

TEST_F(SavedLoginTest, WhatTheLoginWindowIsCreatedWith)
{
    // Nothing in the test creates this file beforehand, so encrypting with it relies on the key
    // being made on first use. It then differs from the key at m_keyPath.
    const std::string otherKey = (m_dir / "other.key").string();
    // The states the password row can be in. Only Good yields a password: EmptyPlain is a valid
    // cipher text of an empty string, Garbage is no cipher text at all, and OtherKey was made with
    // a key that LoadSavedLogin is not given.
    enum class Pw { Absent, Empty, FirstCheck, Good, EmptyPlain, Garbage, OtherKey };
    struct Case {
        std::optional<std::string> userID;
        Pw password;
        std::optional<std::string> mini;
        std::string expectUser;
        std::string expectPassword;
        bool expectAuto;
        bool expectMini;
    };
    const Case cases[] = {
        {std::nullopt, Pw::Absent, std::nullopt, "", "", false, false},
        {"demo01", Pw::Absent, "1", "demo01", "", false, true},
        {"demo01", Pw::Empty, "0", "demo01", "", false, false},
        {"demo01", Pw::FirstCheck, std::nullopt, "demo01", "", false, false},
        {"demo01", Pw::Good, "1", "demo01", "s3cret!", true, true},
        {"demo01", Pw::EmptyPlain, std::nullopt, "demo01", "", false, false},
        {"demo01", Pw::Garbage, std::nullopt, "demo01", "", false, false},
        {"demo01", Pw::OtherKey, std::nullopt, "demo01", "", false, false},
        // A saved password without an identifier is no automatic login.
        {"", Pw::Good, std::nullopt, "", "", false, false},
        {std::nullopt, Pw::Good, std::nullopt, "", "", false, false},
        // Only "1" is mini mode.
        {"demo01", Pw::Good, " 1", "demo01", "s3cret!", true, false},
        {"demo01", Pw::Good, "2", "demo01", "s3cret!", true, false},
    };
    for (const Case &c : cases) {
        // The loop binds c by reference to the array element, so the pointer difference is the
        // index of the case. A copy would break this.
        SCOPED_TRACE(std::to_string(&c - cases));
        Set("AUTO_LOGIN", "USER_ID", c.userID);
        // Stays without a value for Absent, which makes Set() remove the row.
        std::optional<std::string> stored;
        switch (c.password) {
        case Pw::Absent:
            break;
        case Pw::Empty:
            stored = "";
            break;
        case Pw::FirstCheck:
            stored = "FirstCheck";
            break;
        case Pw::Good:
            stored = Cipher("s3cret!", m_keyPath);
            break;
        case Pw::EmptyPlain:
            stored = Cipher("", m_keyPath);
            break;
        case Pw::Garbage:
            stored = "not a cipher text";
            break;
        case Pw::OtherKey:
            stored = Cipher("s3cret!", otherKey);
            break;
        }
        Set("AUTO_LOGIN", "USER_PASSWORD", stored);
        Set("COMMON", "MINI_MODE", c.mini);

        // Automatic login needs both an identifier and a password that decrypts to something. With
        // the identifier missing, even a good password comes back empty. An unusable password
        // still leaves the identifier filled in, and mini mode is read independently of both.
        const SavedLogin saved = LoadSavedLogin(m_db, m_keyPath, m_log);
        EXPECT_EQ(saved.strUserID, c.expectUser);
        EXPECT_EQ(saved.strUserPassword, c.expectPassword);
        EXPECT_EQ(saved.bAutoLogin, c.expectAuto);
        EXPECT_EQ(saved.bMiniMode, c.expectMini);
    }
    // Checked once after all cases, so it covers the successful decryptions as well as the failed
    // ones.
    EXPECT_EQ(ReadLog().find("s3cret!"), std::string::npos);
}

// The identifier and the mini mode are stored at each login, whatever happens to the password. The
// password row changes only if it already held "FirstCheck" or a cipher text, and only if the new
// password fits.
TEST_F(SavedLoginTest, WhatEachCompletedLoginStores)
{
    const std::string longPassword(100, 'p');              // over the 99 bytes the saved form holds
    const std::string mixed = std::string(49, 'x') + "가"; // 52 bytes
    enum class Before { Absent, Empty, FirstCheck, OldCipher };
    enum class After { Absent, Empty, FirstCheck, OldCipher, NewCipher };
    struct Case {
        Before before;
        std::string password;
        bool mini;
        After after;
        bool failLogged;
    };
    const Case cases[] = {
        // No password saved and none awaited: the row stays as it is.
        {Before::Absent, "new1234!", false, After::Absent, false},
        {Before::Empty, "new1234!", true, After::Empty, false},
        // "FirstCheck" awaits the next login's password; a saved one is replaced.
        {Before::FirstCheck, "new1234!", false, After::NewCipher, false},
        {Before::OldCipher, "new1234!", true, After::NewCipher, false},
        {Before::OldCipher, mixed, false, After::NewCipher, false},
        // A password the saved form cannot hold leaves the old one, logged.
        {Before::OldCipher, longPassword, false, After::OldCipher, true},
        {Before::FirstCheck, longPassword, false, After::FirstCheck, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        // Made anew for each case and kept, so that a row that must stay untouched can be compared
        // with the exact text stored before the call.
        const std::string oldCipher = Cipher("old1234!", m_keyPath);
        // Starts from a different identifier, so finding "kim.lee" afterwards proves that the call
        // wrote it.
        Set("AUTO_LOGIN", "USER_ID", "someone");
        switch (c.before) {
        case Before::Absent:
            Set("AUTO_LOGIN", "USER_PASSWORD", std::nullopt);
            break;
        case Before::Empty:
            Set("AUTO_LOGIN", "USER_PASSWORD", "");
            break;
        case Before::FirstCheck:
            Set("AUTO_LOGIN", "USER_PASSWORD", "FirstCheck");
            break;
        case Before::OldCipher:
            Set("AUTO_LOGIN", "USER_PASSWORD", oldCipher);
            break;
        }
        // Remembers where the log ends now. The failure line of one case would otherwise be found
        // again in the next and hide a missing one, as with the two long-password cases at the end
        // of the table.
        const size_t logBefore = ReadLog().size();

        Save_UserLoginOpt(m_db, m_log, m_keyPath, "kim.lee", c.password, c.mini);

        EXPECT_EQ(Get("AUTO_LOGIN", "USER_ID"), "kim.lee");
        EXPECT_EQ(Get("COMMON", "MINI_MODE"), c.mini ? "1" : "0");
        const auto stored = Get("AUTO_LOGIN", "USER_PASSWORD");
        switch (c.after) {
        case After::Absent:
            EXPECT_FALSE(stored.has_value());
            break;
        case After::Empty:
            EXPECT_EQ(stored, "");
            break;
        case After::FirstCheck:
            EXPECT_EQ(stored, "FirstCheck");
            break;
        case After::OldCipher:
            EXPECT_EQ(stored, oldCipher);
            break;
        case After::NewCipher: {
            ASSERT_TRUE(stored.has_value());
            std::string plain;
            // The new cipher text is judged by decrypting it, so the test does not depend on its
            // exact form.
            EXPECT_EQ(DecryptSavedPassword(m_keyPath, *stored, plain), 0);
            EXPECT_EQ(plain, c.password);
            break;
        }
        }
        // Searches only what was logged since logBefore, which is the output of this one call.
        const bool logged = ReadLog().substr(logBefore).find("GetEncryptedPassword FAIL") != std::string::npos;
        EXPECT_EQ(logged, c.failLogged);
    }
    EXPECT_EQ(ReadLog().find("new1234!"), std::string::npos);
}

// GetEncryptedPassword reports failure as an empty string, so callers must check for that before
// storing the result.
TEST_F(SavedLoginTest, EncryptedPasswordRoundTripsAndIsBounded)
{
    const std::string cipher = GetEncryptedPassword(m_keyPath, "비밀번호123");
    ASSERT_FALSE(cipher.empty());
    std::string plain;
    EXPECT_EQ(DecryptSavedPassword(m_keyPath, cipher, plain), 0);
    EXPECT_EQ(plain, "비밀번호123");
    // 33 Hangul syllables take 99 bytes, 34 take 102.
    std::string hangul33;
    // The bound counts bytes, not characters: at 3 bytes each, 33 syllables make 99 and fit, while
    // one more makes 102. A text that is too long is refused whole rather than cut, since a
    // shortened password would fail at the next login.
    for (int i = 0; i < 33; ++i)
        hangul33 += "가";
    EXPECT_FALSE(GetEncryptedPassword(m_keyPath, hangul33).empty());
    EXPECT_TRUE(GetEncryptedPassword(m_keyPath, hangul33 + "가").empty());
    EXPECT_FALSE(GetEncryptedPassword(m_keyPath, std::string(99, 'p')).empty());
    // A key file that cannot be made: no cipher text.
    EXPECT_TRUE(GetEncryptedPassword("", "pw").empty());
}

// Writes the same COMMON row that a completed login writes and LoadSavedLogin reads, but without a
// login. The second call shows that an existing value is overwritten.
TEST_F(SavedLoginTest, MiniModeBoxStoresAtOnce)
{
    EXPECT_EQ(StoreMiniMode(m_db, true), DBRET_OK);
    EXPECT_EQ(Get("COMMON", "MINI_MODE"), "1");
    EXPECT_EQ(StoreMiniMode(m_db, false), DBRET_OK);
    EXPECT_EQ(Get("COMMON", "MINI_MODE"), "0");
}

} // namespace
