/*
 * Checks how CProgramUserOptData loads, repairs, compares and saves a user's options, and how it
 * keeps the start entry and automatic login in step with them. UserOptionsTest opens a database
 * and passes it to the record through FakeHost, together with a registry kept under the fixture's
 * folder. Tests store SysConfig rows, run Load_fromDB or Save_toDB, then look at the record, the
 * rows and the autostart file. A user's options sit under that user's name in PROGRAM_USER_OPT,
 * while the start and login switches sit under the empty user name. A load on an unused PC turns
 * both switches on, so tests of anything else call MarkPcUsedBefore first.
 */
#include "db_fixture.h"

#include "CProgramUserOptData.h"
#include "Registry.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives the record everything it asks of the program. The password calls only count, so a test can
// tell which one a save made. The database is held by reference and must outlive the host.
class FakeHost : public IUserOptHost {
public:
    FakeHost(CQDBManager& db, const std::string& configHome) : m_db(db), m_registry(configHome) {}
    CQDBManager& GetDB() override { return m_db; }
    std::string GetLoginUserID() override { return m_user; }
    std::string GetModuleFolder() override { return "/opt/HV Halvick/"; }
    CRegistry& GetRegistry() override { return m_registry; }
    void GetEncryptedPassword(std::string& out) override { out = m_encrypted; }
    void LoginDlg_ClearPassword() override { ++m_cleared; }
    void LoginDlg_RestorePassword() override { ++m_restored; }

    CQDBManager& m_db;
    CRegistry m_registry;
    std::string m_user = "hvuser";
    std::string m_encrypted = "ENCRYPTED";
    int m_cleared = 0;
    int m_restored = 0;
};

class UserOptionsTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
        m_host = std::make_unique<FakeHost>(m_db, (m_dir / "config").string());
    }
    std::string Setting(const std::string& user, const std::string& group, const std::string& name)
    {
        std::string v = "<none>";
        m_db.SysConfig_Get(user, group, name, v);
        return v;
    }
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    void SetOpt(const std::string& name, const std::string& value)
    {
        ASSERT_EQ(m_db.SysConfig_Set(m_host->m_user, "PROGRAM_USER_OPT", name, value), DBRET_OK);
    }
    // Must match the config home that SetUp gives the FakeHost.
    fs::path Autostart() const { return m_dir / "config" / "autostart" / "HV Halvick.desktop"; }
    void MarkPcUsedBefore() { m_db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", "someone"); }

    // Declared before m_host, which refers to it: members are destroyed in reverse order, so the
    // host goes first.
    CQDBManager m_db;
    std::unique_ptr<FakeHost> m_host;
};

TEST_F(UserOptionsTest, FirstLoadOnAPcTurnsOnStartAndAutomaticLogin)
{
    CProgramUserOptData opt;
    opt.Load_fromDB(*m_host);
    EXPECT_EQ(opt.m_nAutoRun, 1);
    EXPECT_EQ(opt.m_nAutoLogin, 1);
    EXPECT_EQ(Setting("", "COMMON", "AUTO_RUN"), "1");
    EXPECT_EQ(Setting("", "AUTO_LOGIN", "USER_PASSWORD"), "ENCRYPTED");
    ASSERT_TRUE(fs::exists(Autostart()));
    std::ifstream f(Autostart());
    std::stringstream text;
    text << f.rdbuf();
    // The module folder has a space in it, so the program's path must be quoted, with the argument
    // outside the quotes.
    EXPECT_NE(text.str().find("Exec=\"/opt/HV Halvick/Ostrand\" [AutoRun=Y]"), std::string::npos) << text.str();
    // Defaults everywhere else.
    EXPECT_EQ(opt, [] {
        CProgramUserOptData d;
        d.m_nAutoRun = 1;
        d.m_nAutoLogin = 1;
        return d;
    }());
}

TEST_F(UserOptionsTest, LaterLoadsReadTheStoredSwitches)
{
    MarkPcUsedBefore();
    CProgramUserOptData opt;
    opt.Load_fromDB(*m_host);
    EXPECT_EQ(opt.m_nAutoRun, 2);
    EXPECT_EQ(opt.m_nAutoLogin, 2);
    EXPECT_EQ(Setting("", "COMMON", "AUTO_RUN"), "2");
    EXPECT_FALSE(fs::exists(Autostart()));

    m_db.SysConfig_Set("", "COMMON", "AUTO_RUN", "1");
    // opt still holds 2 for both switches, so the 1s below can come only from these two rows.
    m_db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", "FirstCheck");
    opt.Load_fromDB(*m_host);
    EXPECT_EQ(opt.m_nAutoRun, 1);
    EXPECT_EQ(opt.m_nAutoLogin, 1);
}

TEST_F(UserOptionsTest, InvalidOrCorruptValuesAreRepaired)
{
    MarkPcUsedBefore();
    // The rows to store, then the nine values expected after the load, in the order of the vectors
    // compared below.
    struct Case {
        std::vector<std::pair<std::string, std::string>> stored;
        int popupEnable, popupTime, size, displayMode, startPos, autoClose, backup, cidType, stepInterval;
    };
    // With nothing valid stored the result is 2, 20, 2, 1, 1, 1, 0, 1, 3. A popup time of 15
    // becomes 20, while 60 is kept. Type 2 turns size 3 into 2 and start position 2 into 1, but
    // leaves position 3 alone. A step interval of 0 or -4 becomes 3, and 7 is kept.
    const Case cases[] = {
        {{{"CidPopupTime", "15"}}, 2, 20, 2, 1, 1, 1, 0, 1, 3},
        {{{"CidPopupTime", "abc"}, {"CidPopupEnable", "garbage"}}, 2, 20, 2, 1, 1, 1, 0, 1, 3},
        {{{"CidType", "2"}, {"CidSize", "3"}, {"CidStartPos", "2"}}, 2, 20, 2, 1, 1, 1, 0, 2, 3},
        {{{"CidType", "2"}, {"CidStartPos", "3"}, {"CidPopupTime", "60"}}, 2, 60, 2, 1, 3, 1, 0, 2, 3},
        // An unknown type becomes 1 before nothing else: the type-2 rules never ran.
        {{{"CidType", "7"}, {"CidSize", "3"}, {"CidStartPos", "4"}}, 2, 20, 3, 1, 4, 1, 0, 1, 3},
        {{{"CidDisplayMode", "0"}, {"CidAutoClose", "9"}, {"UseUserDataBackup", "2"}, {"CallStepInterval", "0"}},
         2, 20, 2, 1, 1, 1, 0, 1, 3},
        {{{"CallStepInterval", "-4"}, {"CidPopupEnable", "1"}, {"UseUserDataBackup", "1"}}, 1, 20, 2, 1, 1, 1, 1, 1, 3},
        {{{"CallStepInterval", "7"}, {"CidSize", "1"}, {"CidDisplayMode", "2"}, {"CidAutoClose", "2"}},
         2, 20, 1, 2, 1, 2, 0, 1, 7},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Rows of the case before must not leak in: size 3 from the unknown-type case would
        // otherwise reach the next one, which expects 2.
        m_db.ExecQuery("DELETE FROM SysConfig WHERE szGroup = 'PROGRAM_USER_OPT'");
        for (const auto& [name, value] : cases[i].stored)
            SetOpt(name, value);
        // A new record for each case, since a setting with no row keeps what the record held.
        CProgramUserOptData opt;
        opt.Load_fromDB(*m_host);
        const auto& c = cases[i];
        EXPECT_EQ(std::vector<int>({opt.m_nCidPopupEnable, opt.m_nCidPopupTime, opt.m_nCidSize, opt.m_nCidDisplayMode,
                                    opt.m_nCidStartPos, opt.m_nCidAutoClose, opt.m_nUseUserDataBackup, opt.m_nCidType,
                                    opt.m_nCallStepInterval}),
                  std::vector<int>({c.popupEnable, c.popupTime, c.size, c.displayMode, c.startPos, c.autoClose,
                                    c.backup, c.cidType, c.stepInterval}))
            << "case " << i;
    }
}

TEST_F(UserOptionsTest, AMissingSettingKeepsWhatTheRecordHeld)
{
    MarkPcUsedBefore();
    CProgramUserOptData opt;
    // 60 is a time the load accepts and differs from the default 20, so neither a repair nor a
    // reset could produce it.
    opt.m_nCidPopupTime = 60;
    opt.m_strMyProfile_Name = "earlier user";
    SetOpt("CidSize", "1");
    opt.Load_fromDB(*m_host);
    EXPECT_EQ(opt.m_nCidPopupTime, 60);
    EXPECT_EQ(opt.m_strMyProfile_Name, "earlier user");
    EXPECT_EQ(opt.m_nCidSize, 1);
}

TEST_F(UserOptionsTest, NumberedListsLoadWithGapsAndSaveWhole)
{
    MarkPcUsedBefore();
    // The numbers count from 1, so CustomGuide_3 is element 2; the missing CustomGuide_2 must load
    // as an empty string to keep it there.
    SetOpt("CustomGuide_1", "first");
    SetOpt("CustomGuide_3", "third");
    SetOpt("CustomMent_1", "안녕하세요");
    m_db.SysConfig_Set("other", "PROGRAM_USER_OPT", "CustomGuide_1", "not mine");

    CProgramUserOptData opt;
    opt.Load_fromDB(*m_host);
    ASSERT_TRUE(opt.m_pArrCustomGuide);
    EXPECT_EQ(*opt.m_pArrCustomGuide, (std::vector<std::string>{"first", "", "third"}));
    ASSERT_TRUE(opt.m_pArrCustomMent);
    EXPECT_EQ(opt.m_pArrCustomMent->size(), 1u);
    // A list with no rows is a null pointer, not an empty vector.
    EXPECT_FALSE(opt.m_pArrCustomImage);

    EXPECT_EQ(opt.Save_toDB(*m_host), DBRET_OK);
    EXPECT_EQ(Setting("hvuser", "PROGRAM_USER_OPT", "CustomGuide_2"), "");

    // Saving a null list removes the rows stored for it, but only this user's.
    opt.m_pArrCustomGuide.reset();
    EXPECT_EQ(opt.Save_toDB(*m_host), DBRET_OK);
    EXPECT_EQ(Setting("hvuser", "PROGRAM_USER_OPT", "CustomGuide_1"), "<none>");
    EXPECT_EQ(Setting("other", "PROGRAM_USER_OPT", "CustomGuide_1"), "not mine");
    CProgramUserOptData reloaded;
    reloaded.Load_fromDB(*m_host);
    EXPECT_FALSE(reloaded.m_pArrCustomGuide);
}

TEST_F(UserOptionsTest, SaveThenLoadGivesTheSameRecord)
{
    MarkPcUsedBefore();
    CProgramUserOptData opt;
    opt.m_nCidPopupEnable = 1;
    opt.m_nCidPopupTime = 30;
    opt.m_nCidSize = 3;
    opt.m_nCidStartPos = 4;
    // The quote must come back unchanged from the database.
    opt.m_strMyProfile_Dept = "영업'팀";
    opt.m_strMyProfile_Name = "홍길동";
    opt.m_pArrCustomImage = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"a.png", "b.png"});
    opt.m_nCallStepInterval = 5;
    opt.m_nIsCustomMent = 1;
    opt.m_nAutoRun = 1;
    opt.m_nAutoLogin = 1;
    EXPECT_EQ(opt.Save_toDB(*m_host), DBRET_OK);
    EXPECT_EQ(m_host->m_restored, 1);
    EXPECT_TRUE(fs::exists(Autostart()));

    CProgramUserOptData loaded;
    loaded.Load_fromDB(*m_host);
    EXPECT_EQ(loaded, opt);
    // The copy needs a list of its own: if both records shared one, changing the last name would
    // change both and they would still compare equal.
    CProgramUserOptData changed(loaded);
    changed.m_pArrCustomImage->back() = "c.png";
    EXPECT_NE(changed, loaded);
}

TEST_F(UserOptionsTest, SaveCorrectsTheKindGuideAndTurnsOffStartAndLogin)
{
    MarkPcUsedBefore();
    CProgramUserOptData opt;
    // The entry and the old password are put there first, so that the save has something to
    // remove.
    ASSERT_TRUE(CProgramUserOptData::SetAutoRun(*m_host, true));
    opt.m_nCidType = 2;
    opt.m_nCidSize = 3;
    opt.m_nCidStartPos = 4;
    opt.m_nAutoRun = 2;
    opt.m_nAutoLogin = 2;
    m_db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", "OLD");
    EXPECT_EQ(opt.Save_toDB(*m_host), DBRET_OK);
    // The save corrects the record itself, not only the rows: for type 2, size 3 becomes 2 and
    // start position 4 becomes 1.
    EXPECT_EQ(opt.m_nCidSize, 2);
    EXPECT_EQ(opt.m_nCidStartPos, 1);
    EXPECT_FALSE(fs::exists(Autostart()));
    EXPECT_EQ(Setting("", "AUTO_LOGIN", "USER_PASSWORD"), "");
    EXPECT_EQ(m_host->m_cleared, 1);
}

TEST_F(UserOptionsTest, SaveReportsTheFirstFailedStore)
{
    MarkPcUsedBefore();
    CProgramUserOptData opt;
    // Refuses the insert of this one name, so every other store can succeed.
    ASSERT_TRUE(m_db.ExecQuery("CREATE TRIGGER no_popup_time BEFORE INSERT ON SysConfig WHEN NEW.szName = "
                               "'CidPopupTime' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The result is the failed step's code less 10000 times the store's place in the order: -100
    // for the second store gives -20100. Reordering the stores in Save_toDB changes these numbers.
    EXPECT_EQ(opt.Save_toDB(*m_host), -100 - 2 * 10000);
    // The stores after the failure still ran.
    EXPECT_EQ(Setting("hvuser", "PROGRAM_USER_OPT", "CidType"), "1");

    ASSERT_TRUE(m_db.ExecQuery("DROP TABLE SysConfig"));
    // Every store fails now, yet the result is the first one's, -10001; later failures do not
    // replace it.
    EXPECT_EQ(opt.Save_toDB(*m_host), -1 - 1 * 10000);  // the delete step of the first store failed
}

// Turning start off reports whether an entry was removed: with none there
// it is FALSE, as a failed delete. Turning it on writes the entry either way.
TEST_F(UserOptionsTest, StartEntryResultsFollowWhetherTheEntryWasThere)
{
    struct Case {
        const char *name;
        bool bAllUsers;
        bool bPresent;
        bool bOn;
        bool bExpected;
    };
    const Case cases[] = {
        {"current user, absent, off", false, false, false, false},
        {"current user, present, off", false, true, false, true},
        {"current user, absent, on", false, false, true, true},
        {"current user, present, on", false, true, true, true},
        {"all users, absent, off", true, false, false, false},
        {"all users, present, off", true, true, false, true},
        {"all users, absent, on", true, false, true, true},
        {"all users, present, on", true, true, true, true},
    };
    const std::string_view key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RegistryRoot root = c.bAllUsers ? RegistryRoot::HKEY_LOCAL_MACHINE : RegistryRoot::HKEY_CURRENT_USER;
        // Both setters have the same signature, so one pointer serves the calls below.
        const auto set = c.bAllUsers ? &CProgramUserOptData::SetAutoRun_AllUsers : &CProgramUserOptData::SetAutoRun;
        std::string value;
        // Clears what the case before left; the result is not checked, as there may be no entry.
        m_host->GetRegistry().DeleteValue(root, key, "HV Halvick");
        if (c.bPresent) {
            ASSERT_TRUE(set(*m_host, true));
        }
        EXPECT_EQ(set(*m_host, c.bOn), c.bExpected);
        // Whatever was there before, the value exists afterwards exactly when start was turned on.
        EXPECT_EQ(m_host->GetRegistry().GetString(root, key, "HV Halvick", value), c.bOn);
        // Autostart() is the current user's file, so the all-users cases check the registry value
        // alone.
        if (!c.bAllUsers) {
            EXPECT_EQ(fs::exists(Autostart()), c.bOn);
        }
    }
}

}  // namespace
