// The options window's OK against a real database: only the shown tab
// saves, an unchanged record is refused, the automatic-backup switch asks
// or backs up first, and the start entry follows the stored switch at exit.
#include "autorun_at_exit.h"
#include "backup_switch_mark.h"
#include "db_fixture.h"
#include "options_save_flow.h"
#include "options_test_support.h"
#include "RegistryPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Drives RunOptionsSave on a real database file with a fake host and a recording prompt, then
// checks the returned end, the rows read back and the calls the fakes recorded. SetUp opens the
// database, builds the option host on it and the window host on that, and loads the main window's
// record from the same rows. Tests that loop over a table share one fixture, so a round first puts
// back the rows and recorders it depends on. One test runs the save in a forked child that can be
// killed midway.
class OptionsSaveTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "hvuser");
        m_db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", "hvuser"); // not the PC's first login
        m_opt = std::make_unique<FakeUserOptHost>(m_db, (m_dir / "config").string());
        m_host = std::make_unique<FakeOptionsHost>(*m_opt);
        m_host->main.Load_fromDB(*m_opt);
    }
    // Reads a fresh record from the database instead of the main window's copy, so an expectation
    // on it shows what was really written.
    CProgramUserOptData Stored()
    {
        CProgramUserOptData r;
        r.m_nAutoRun = 0;
        r.Load_fromDB(*m_opt);
        return r;
    }
    // The edit is wrapped to report a complete tab, so a refused tab cannot be tested through
    // here; that test calls RunOptionsSave itself.
    OptionsSaveEnd Save(OptionsTab tab, const std::function<void(CProgramUserOptData &)> &edit)
    {
        return RunOptionsSave(
            tab, [&](CProgramUserOptData &r) { edit(r); return true; }, *m_host, m_prompt);
    }

    // Declared before the hosts because m_opt refers to it and m_host to *m_opt. Members are
    // destroyed in reverse, so the database goes last.
    CQDBManager m_db;
    std::unique_ptr<FakeUserOptHost> m_opt;
    std::unique_ptr<FakeOptionsHost> m_host;
    RecordingPrompt m_prompt;
};

} // namespace

TEST_F(OptionsSaveTest, AChangeSavesOnceThenTheSameIsNoChange)
{
    auto edit = [](CProgramUserOptData &r) { r.m_nCidSize = 3; };
    EXPECT_EQ(Save(OptionsTab::Cid, edit), OptionsSaveEnd::Saved);
    EXPECT_EQ(Stored().m_nCidSize, 3);
    EXPECT_EQ(m_host->main.m_nCidSize, 3) << "the main window's record is reloaded";
    // The values are type, size, mode, position and auto-close; the 3 is the edited size, passed
    // on in a single call.
    EXPECT_EQ(m_host->applied, (std::vector<std::vector<int>>{{1, 3, 1, 1, 1}}));
    EXPECT_EQ(m_host->uploads.size(), 1u);
    EXPECT_EQ(Save(OptionsTab::Cid, edit), OptionsSaveEnd::NoChange);
    EXPECT_EQ(m_prompt.shown, (std::vector<std::string>{"i:설정이 변경되었습니다.", "i:변경사항이 없습니다."}));
    EXPECT_EQ(m_host->uploads.size(), 1u);
    // The member number is never logged whole.
    EXPECT_EQ(m_host->log.find("9876543210123"), std::string::npos);
    EXPECT_NE(m_host->log.find("GetMiSeqNo()=98~"), std::string::npos) << m_host->log;
}

TEST_F(OptionsSaveTest, OnlyTheShownTabsValuesAreTakenAndOnlyTabsOneAndTwoUpload)
{
    const struct Case {
        OptionsTab tab;
        bool refuse;
        OptionsSaveEnd end;
        size_t uploads, applied;
        const char *dept;
    } cases[] = {
        {OptionsTab::UserCustom, false, OptionsSaveEnd::Saved, 0, 0, "영업부"},
        {OptionsTab::UserCustom, true, OptionsSaveEnd::Incomplete, 0, 0, ""},
        {OptionsTab::Cid, false, OptionsSaveEnd::Saved, 1, 1, "영업부"},
    };
    for (const Case &c : cases) {
        // Emptied before each case so the edit is a real change: otherwise the first case's value
        // would still be stored in the refused one, which expects an empty string.
        m_db.SysConfig_Set("hvuser", "PROGRAM_USER_OPT", "MyProfile_Dept", "");
        m_host->main.Load_fromDB(*m_opt);
        m_host->uploads.clear();
        m_host->applied.clear();
        const OptionsSaveEnd end = RunOptionsSave(
            c.tab,
            [&](CProgramUserOptData &r) {
                // The value is set even when the callback then refuses, so the second case shows
                // that a half-made edit does not reach the database.
                r.m_strMyProfile_Dept = "영업부";
                return !c.refuse;
            },
            *m_host, m_prompt);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(m_host->uploads.size(), c.uploads);
        EXPECT_EQ(m_host->applied.size(), c.applied);
        EXPECT_EQ(Stored().m_strMyProfile_Dept, c.dept);
    }
}

TEST_F(OptionsSaveTest, SwitchingAutomaticBackupAsksOrBacksUpFirst)
{
    const struct Case {
        int before, after;
        bool answerYes;
        int backupResult;
        int uploadResult;
        OptionsSaveEnd end;
        int stored;
        // An entry is the new switch value and the check flag: switching off gives {0, 1},
        // switching on {1, 0}. A backup that fails leaves this empty, since the upload comes after
        // it.
        std::vector<std::vector<int>> uploads;
        std::vector<std::vector<int>> backups;
        // A prefix of the last box, kind letter included. The bare "q:" row means the question was
        // the last thing shown.
        const char *lastMessage;
    } cases[] = {
        {1, 0, false, 0, 0, OptionsSaveEnd::KeptBackupOn, 1, {}, {}, "q:"},
        {1, 0, true, 0, 0, OptionsSaveEnd::Saved, 0, {{0, 1}}, {}, "i:설정이 변경되었습니다."},
        {0, 1, true, 0, 0, OptionsSaveEnd::Saved, 1, {{1, 0}}, {{1, 0, 0}}, "i:설정이 변경되었습니다."},
        {0, 1, true, -202, 0, OptionsSaveEnd::BackupFailed, 0, {}, {{1, 0, 0}}, "i:데이터파일 전송에 실패하여"},
        {0, 1, true, 2, 0, OptionsSaveEnd::BackupFailed, 0, {}, {{1, 0, 0}}, "i:현재, 이 옵션 사용이"},
        {0, 1, true, -7, 0, OptionsSaveEnd::BackupFailed, 0, {}, {{1, 0, 0}}, "i:데이터파일 백업에 실패하여"},
        // A failed upload is told but does not stop the local save.
        {1, 0, true, 0, -101, OptionsSaveEnd::Saved, 0, {{0, 1}}, {}, "i:설정이 변경되었습니다."},
    };
    for (const Case &c : cases) {
        // An earlier case may have changed the switch, so the starting value is written and the
        // main window's record reloaded from it.
        m_db.SysConfig_SetInt("hvuser", "PROGRAM_USER_OPT", "UseUserDataBackup", c.before);
        m_host->main.Load_fromDB(*m_opt);
        m_host->uploads.clear();
        m_host->backups.clear();
        m_host->backupResult = c.backupResult;
        m_host->uploadResult = c.uploadResult;
        m_prompt.shown.clear();
        m_prompt.answerYes = c.answerYes;
        const OptionsSaveEnd end = Save(OptionsTab::DataSave, [&](CProgramUserOptData &r) {
            r.m_nUseUserDataBackup = c.after;
        });
        EXPECT_EQ(end, c.end) << c.before << c.after << c.backupResult;
        EXPECT_EQ(Stored().m_nUseUserDataBackup, c.stored);
        EXPECT_EQ(m_host->uploads, c.uploads);
        EXPECT_EQ(m_host->backups, c.backups);
        ASSERT_FALSE(m_prompt.shown.empty());
        EXPECT_EQ(m_prompt.shown.back().rfind(c.lastMessage, 0), 0u) << m_prompt.shown.back();
        EXPECT_EQ(OptionsSaveClosesWindow(end), end == OptionsSaveEnd::BackupFailed);
    }
    // The list is cleared at the start of each round, so it now holds the last row's boxes alone.
    // The row with upload result -101 has to stay last for its failure text to be found here.
    EXPECT_NE(std::find_if(m_prompt.shown.begin(), m_prompt.shown.end(),
                           [](const std::string &s) {
                               return s.find("서버에 접속하지 못하여 '설정 자동 저장'이 실패하였습니다.") !=
                                      std::string::npos;
                           }),
              m_prompt.shown.end());
}

// A program ended in the middle of switching the automatic backup on, in
// a process of its own as the user's: where it ended decides what the
// user's next login says. Until the option is saved, or the failure told,
// the switch-on is unfinished and is told once; afterwards nothing is.
TEST_F(OptionsSaveTest, ASwitchOnCutShortIsToldOnceAtTheNextLogin)
{
    // Points at which the child is killed, in the order the save reaches them. The expected rows
    // pin that order: a kill at the upload still finds 0 stored, so the option is written after
    // that call, while a kill at the saved box finds 1 and nothing left to tell.
    enum class EndAt { Backup, Upload, SavedBox, Nowhere };
    struct Case {
        EndAt endAt;
        int backupResult;
        int stored;         // the option as the next start finds it
        bool bToldAtLogin;  // the next login says the switch-on was cut
    } const cases[] = {
        {EndAt::Backup, 0, 0, true},
        {EndAt::Upload, 0, 0, true},
        {EndAt::SavedBox, 0, 1, false},
        {EndAt::Nowhere, -7, 0, false}, // the failure was told in that run
        {EndAt::Nowhere, 0, 1, false},
    };
    const std::string cut = "i:" + BackupSwitchOnFailureText(-1);
    ASSERT_EQ(cut, "i:데이터파일 백업에 실패하여 \"데이터 자동 저장\" 옵션을 지정할 수 없습니다.");
    for (const Case &c : cases) {
        // Names the failing row by one number: a kill at the upload gives 1 * 100 + 0 = 100, the
        // failed backup 3 * 100 - 7 = 293.
        SCOPED_TRACE(static_cast<int>(c.endAt) * 100 + c.backupResult);
        m_db.SysConfig_SetInt("hvuser", "PROGRAM_USER_OPT", "UseUserDataBackup", 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The program: a connection of its own to the same file.
            CQDBManager db;
            std::string error;
            // Status 2 fails the parent's check of the exit status. _exit skips the exit handlers
            // and static destructors inherited from the test program.
            if (!db.OpenDB(m_db.GetPlace(), error))
                ::_exit(2);
            FakeUserOptHost opt(db, (m_dir / "config").string());
            // Kills the process on entry to the chosen call, before the base class records it.
            // SIGKILL cannot be caught, so no destructor runs and the next login sees just what
            // had reached the file.
            struct EndingHost : FakeOptionsHost {
                using FakeOptionsHost::FakeOptionsHost;
                int UserDataServer_BackupProcess(int forced, int skipEmpty, int showMessages) override
                {
                    if (endAt == EndAt::Backup)
                        ::raise(SIGKILL);
                    return FakeOptionsHost::UserDataServer_BackupProcess(forced, skipEmpty, showMessages);
                }
                int UserDataServer_Upload_UserMyInfo(const CProgramUserOptData &o, int flag) override
                {
                    if (endAt == EndAt::Upload)
                        ::raise(SIGKILL);
                    return FakeOptionsHost::UserDataServer_Upload_UserMyInfo(o, flag);
                }
                EndAt endAt = EndAt::Nowhere;
            } host(opt);
            host.endAt = c.endAt;
            host.backupResult = c.backupResult;
            host.main.Load_fromDB(opt);
            // Records no boxes, since the child's memory is gone by the time the parent checks.
            struct EndingPrompt : RecordingPrompt {
                void Info(const std::string &text) override
                {
                    if (bEndAtSaved && text == "설정이 변경되었습니다.")
                        ::raise(SIGKILL);
                }
                bool bEndAtSaved = false;
            } prompt;
            prompt.bEndAtSaved = c.endAt == EndAt::SavedBox;
            RunOptionsSave(
                OptionsTab::DataSave,
                [](CProgramUserOptData &r) {
                    r.m_nUseUserDataBackup = 1;
                    return true;
                },
                host, prompt);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(c.endAt != EndAt::Nowhere, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

        // The next start and login of the same user.
        EXPECT_EQ(Stored().m_nUseUserDataBackup, c.stored);
        // Taking the text uses it up, so the second call below answers empty and the next case
        // starts with nothing left over.
        const std::string told = TakeCutBackupSwitchOnText(m_db);
        EXPECT_EQ(told.empty() ? "" : "i:" + told, c.bToldAtLogin ? cut : "");
        EXPECT_EQ(TakeCutBackupSwitchOnText(m_db), "") << "told once";
    }
}

TEST_F(OptionsSaveTest, AFailedSaveIsToldAndClosesTheWindow)
{
    // SetUp has already loaded the main window's record, so closing the connection here makes the
    // save itself fail.
    m_db.CloseDB();
    const OptionsSaveEnd end = Save(OptionsTab::Cid, [](CProgramUserOptData &r) { r.m_nCidSize = 1; });
    EXPECT_EQ(end, OptionsSaveEnd::SaveFailed);
    EXPECT_TRUE(OptionsSaveClosesWindow(end));
    ASSERT_FALSE(m_prompt.shown.empty());
    // "p:" is the plain box. The text is compared up to the error number, whose value is left
    // open.
    EXPECT_EQ(m_prompt.shown.back().rfind("p:설정한 옵션 저장에 실패했습니다.\n\n에러번호=", 0), 0u);
    EXPECT_TRUE(m_host->applied.empty());
}

TEST_F(OptionsSaveTest, TheStartEntryFollowsTheStoredSwitchAtExit)
{
    const fs::path autostart = m_dir / "config" / "autostart" / "HV Halvick.desktop";
    // The order matters: the entry made for "1" has to be gone at "2", and the last row shows it
    // is made again after a missing row.
    const struct Case {
        const char *stored; // null: no row
        bool entry;
    } cases[] = {{"1", true}, {"2", false}, {nullptr, false}, {"1", true}};
    for (const Case &c : cases) {
        m_db.SysConfig_Del("", "COMMON", "AUTO_RUN");
        if (c.stored)
            m_db.SysConfig_Set("", "COMMON", "AUTO_RUN", c.stored);
        // Put back each round, because a round with the switch off removes it and the closing "1"
        // row expects to find it.
        m_opt->GetRegistry().SetString(RegistryRoot::HKEY_LOCAL_MACHINE,
                                       kRunKeyPath, "HV Halvick", "x");
        ApplyAutoRunAtExit(*m_opt);
        EXPECT_EQ(fs::exists(autostart), c.entry) << (c.stored ? c.stored : "none");
        std::string machine;
        const bool machineEntry = m_opt->GetRegistry().GetString(
            RegistryRoot::HKEY_LOCAL_MACHINE, kRunKeyPath, "HV Halvick",
            machine);
        EXPECT_EQ(machineEntry, c.entry) << "the machine's entry goes only when the switch is off";
    }
}
