/*
 * Drives the migration core against the library that CorvelleFixture provides, with a scripted
 * window in place of the real one, and checks the migrated login rules on their own. The library's
 * posts land in the window's queue and reach the core only when Deliver hands them over, so a test
 * controls when reports arrive. A fixed clock makes the stored time predictable. Each case builds
 * its own core, because a core that has ended does not start again.
 */
#include "UserDataMigrationCore.h"
#include "migrated_login.h"

#include "CCorvelleWrapper.h"
#include "corvelle_fixture.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <deque>
#include <utility>
#include <vector>

namespace {

// The window: answers questions from a script, keeps the library's posts
// in a queue that the test delivers.
class ScriptedWindow final : public IMigrationWindow {
public:
    // Used up from the front, one for each question.
    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::deque<std::pair<int, int>> posted;

    bool AskYesNo(const std::string &text) override
    {
        questions.push_back(text);
        // An unscripted question gets No, the real box's default, and is still recorded, so the
        // question count exposes it.
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowProgress(const std::string &) override {}
    void *LibraryWindow() override { return &m_handle; }

private:
    // Static because the handle holds a plain function pointer; the object comes back as target,
    // the second value in m_handle.
    static void Post(void *target, unsigned int uMsg, uintptr_t w, intptr_t l)
    {
        if (uMsg == UM_USERDATA_MIGRATION_RESPONSE)
            static_cast<ScriptedWindow *>(target)->posted.emplace_back(static_cast<int>(w), static_cast<int>(l));
    }
    // The library gets the address of this member, so the window has to outlive the migration it
    // started.
    CorvelleWindow m_handle{&Post, this};
};

// Months count from 0, so this is 5 March 2024, 09:07. The single digits also show whether the
// text is padded.
std::tm FixedNow()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    return t;
}

// Plays the part of the window's event loop. Each report leaves the queue before the core sees it,
// so one posted during the call would simply wait its turn.
void Deliver(CUserDataMigrationCore &core, ScriptedWindow &window)
{
    while (!window.posted.empty()) {
        const auto [phase, step] = window.posted.front();
        window.posted.pop_front();
        core.OnUserDataMigrationResponse(phase, step);
    }
}

class MigrationCoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CCorvelleWrapper::Load(m_fixture.Library())); }
    // Runs before the members are destroyed, so the library is unloaded while the fixture still
    // exists.
    void TearDown() override { CCorvelleWrapper::Unload(); }

    CorvelleFixture m_fixture;
    CorvelleLibrary m_library;
    ScriptedWindow m_window;
    CDailyLog m_log{"", "test"};
};

TEST_F(MigrationCoreTest, StartModeAsksOnlyAfterAnEarlierMigration)
{
    constexpr char kEarlier[] = "2023년 01월 02일 03시 04분";
    struct Case {
        const char *name;
        std::string lastTime;
        std::deque<bool> answers;
        size_t questions;
        MigrationEnd end;
        std::string storedAfter;
    };
    // The answers are read in order: {false, true} refuses the migration and then agrees never to
    // be asked again, which stores the marker. With {false, false} the earlier time survives, so
    // the next start would ask once more. The two Ok rows replace the time with the fixed clock's.
    const Case cases[] = {
        {"first start", "", {}, 0, MigrationEnd::Ok, "2024년 03월 05일 09시 07분"},
        {"again: yes", kEarlier, {true}, 1, MigrationEnd::Ok, "2024년 03월 05일 09시 07분"},
        {"again: no, then never", kEarlier, {false, true}, 2, MigrationEnd::Cancel, kNoMoreRemigration},
        {"again: no, ask next time", kEarlier, {false, false}, 2, MigrationEnd::Cancel, kEarlier},
        {"never again", kNoMoreRemigration, {}, 0, MigrationEnd::Cancel, kNoMoreRemigration},
    };
    for (const Case &c : cases) {
        ScriptedWindow window;
        window.answers = c.answers;
        CUserDataMigrationCore core(m_library, window, m_log, &FixedNow);
        core.m_strLastMigrationTime = c.lastTime;
        ASSERT_EQ(core.FirstMessage(), UM_USERDATA_MIGRATION_START);
        core.OnUserDataMigrationStart();
        Deliver(core, window);
        EXPECT_EQ(window.questions.size(), c.questions) << c.name;
        EXPECT_EQ(core.End(), c.end) << c.name;
        EXPECT_EQ(core.m_strLastMigrationTime, c.storedAfter) << c.name;
        if (c.end == MigrationEnd::Ok) {
            // Shows that the end report also fetched the earlier program's settings, not just the
            // end state.
            EXPECT_STREQ(core.m_AppInfo.szId, "olduser@example.com") << c.name;
            EXPECT_EQ(core.m_AppInfo.nAutoRun, 1) << c.name;
        }
    }
}

TEST_F(MigrationCoreTest, QuestionsCarryTheStoredTimeAndTheProductTitle)
{
    // Two refusals are needed to reach the second question; a first Yes would start the migration
    // instead.
    m_window.answers = {false, false};
    CUserDataMigrationCore core(m_library, m_window, m_log, &FixedNow);
    core.m_strLastMigrationTime = "2023년 01월 02일 03시 04분";
    core.OnUserDataMigrationStart();
    ASSERT_EQ(m_window.questions.size(), 2u);
    EXPECT_EQ(m_window.questions[0], "2023년 01월 02일 03시 04분에 이전 프로그램에서 사용자 데이터를 가져온 적이 "
                                     "있습니다.\n\n이전 프로그램에서 사용자 데이터를 다시 가져오기 하겠습니까?");
    EXPECT_NE(m_window.questions[1].find("'HV 누리벨 Plus'을 실행할 때"), std::string::npos);
}

TEST_F(MigrationCoreTest, WithoutEarlierDataOrLibraryTheStartEndsWithCancel)
{
    struct Case {
        const char *name;
        bool removeData;
        bool unload;
    };
    // The unloading row comes last because the loop never loads the library again.
    const Case cases[] = {{"no earlier data", true, false}, {"no library", false, true}};
    for (const Case &c : cases) {
        if (c.removeData)
            m_fixture.RemoveEarlierData();
        if (c.unload)
            CCorvelleWrapper::Unload();
        ScriptedWindow window;
        CUserDataMigrationCore core(m_library, window, m_log, &FixedNow);
        core.m_strLastMigrationTime = "2023년 01월 02일 03시 04분";
        core.OnUserDataMigrationStart();
        EXPECT_EQ(core.End(), MigrationEnd::Cancel) << c.name;
        // The stored time would normally raise a question, so an empty list shows that the library
        // is consulted before the user.
        EXPECT_TRUE(window.questions.empty()) << c.name;
        EXPECT_EQ(core.m_strLastMigrationTime, "2023년 01월 02일 03시 04분") << c.name;
    }
}

TEST_F(MigrationCoreTest, ALibraryThatNeverReportsItsEndEndsByTimeOut)
{
    m_fixture.NeverAnswer();
    CUserDataMigrationCore core(m_library, m_window, m_log, &FixedNow);
    core.OnUserDataMigrationStart();
    // Whatever was posted is handed over first, so the state below is not due to reports left in
    // the queue.
    Deliver(core, m_window);
    EXPECT_TRUE(core.Migrating());
    EXPECT_EQ(core.End(), MigrationEnd::Running);
    core.OnResponseTimeout();
    EXPECT_EQ(core.End(), MigrationEnd::Cancel);
    // Still empty, so the next start would count as a first one and migrate without asking.
    EXPECT_EQ(core.m_strLastMigrationTime, "");
    // A late end report changes nothing any more.
    core.OnUserDataMigrationResponse(17, 18);
    EXPECT_EQ(core.End(), MigrationEnd::Cancel);
    // The settings are fetched only on an accepted end report, so the late one leaves the zeroed
    // record untouched.
    EXPECT_EQ(core.m_AppInfo.szId[0], '\0');
}

TEST_F(MigrationCoreTest, ReportsOutsideTheTableAreIgnored)
{
    CUserDataMigrationCore core(m_library, m_window, m_log, &FixedNow);
    // Keeps the library's own end report away, so only the pairs handed in below could change the
    // state.
    m_fixture.NeverAnswer();
    core.OnUserDataMigrationStart();
    // Near misses: {17, 19} has the end report's phase with another step, {18, 18} its step with
    // another phase. Both values must match.
    const std::pair<int, int> others[] = {{17, 19}, {16, 5}, {18, 18}, {0, 0}};
    for (const auto &[phase, step] : others) {
        core.OnUserDataMigrationResponse(phase, step);
        EXPECT_EQ(core.End(), MigrationEnd::Running) << phase << "/" << step;
        EXPECT_EQ(MigrationProgressText(phase, step), "") << phase << "/" << step;
    }
    EXPECT_EQ(MigrationProgressText(16, 3), "DB 오류를 수정 합니다.");
}

TEST_F(MigrationCoreTest, ToDoModeHandsOverTheUsersItemsAndGivesThemBack)
{
    struct Case {
        const char *user;
        bool removeData;
        MigrationEnd end;
        int count;
    };
    // An unknown user is a success with no items, while missing data is a failure. The row that
    // removes the data stands last because nothing puts it back.
    const Case cases[] = {
        {"olduser@example.com", false, MigrationEnd::Ok, 3},
        {"nobody@example.com", false, MigrationEnd::Ok, 0},
        {"olduser@example.com", true, MigrationEnd::Cancel, 0},
    };
    for (const Case &c : cases) {
        if (c.removeData)
            m_fixture.RemoveEarlierData();
        ScriptedWindow window;
        CUserDataMigrationCore core(m_library, window, m_log, &FixedNow);
        core.m_nMigrationMode = 1;
        core.m_strTodoListUserID = c.user;
        ASSERT_EQ(core.FirstMessage(), UM_USERDATA_MIGRATION_GETTODOLIST);
        core.UserDataMigration_GetTodoList();
        EXPECT_EQ(core.End(), c.end) << c.user;
        EXPECT_EQ(core.m_objTodoList.count, c.count) << c.user;
        EXPECT_EQ(core.TodoItemBytes().size(), sizeof(_MIGRATION_TODO_ITEM) * c.count) << c.user;
        // The time is stored exactly when the run ends with Ok, even for an empty list.
        EXPECT_EQ(core.m_strLastMigrationTime.empty(), c.end != MigrationEnd::Ok) << c.user;
        core.FreeTodoList();
        EXPECT_EQ(core.m_objTodoList.count, 0) << c.user;
        // The whole record is reset, so no pointer to items already given back stays behind.
        EXPECT_EQ(core.m_objTodoList.data, nullptr) << c.user;
    }
}

TEST_F(MigrationCoreTest, TheLogNeverCarriesTheEarlierLoginOrTheMemos)
{
    TempFolder logFolder("migration-log");
    // Made by hand before the log is switched on; the files are read back from here below.
    std::filesystem::create_directories(logFolder.Path() / "Log");
    CDailyLog log(logFolder.Path().string() + "/", "HalvickLog");
    log.SetEnabled(true);
    {
        CUserDataMigrationCore core(m_library, m_window, log, &FixedNow);
        core.OnUserDataMigrationStart();
        Deliver(core, m_window);
        ASSERT_EQ(core.End(), MigrationEnd::Ok);
    }
    {
        ScriptedWindow window;
        // FreeTodoList is not called here: the core's destructor gives the items back at the end
        // of the block.
        CUserDataMigrationCore core(m_library, window, log, &FixedNow);
        core.m_nMigrationMode = 1;
        core.m_strTodoListUserID = "olduser@example.com";
        core.UserDataMigration_GetTodoList();
        // Proves that three memos really passed through the logging loop; with an empty list the
        // search for their words would prove nothing.
        ASSERT_EQ(core.m_objTodoList.count, 3);
    }
    std::string text;
    for (const auto &entry : std::filesystem::directory_iterator(logFolder.Path() / "Log")) {
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), {});
    }
    // Must come first: on an empty or unread log, the searches below would all succeed without
    // testing anything.
    ASSERT_NE(text.find("ID : ####"), std::string::npos);
    for (const char *secret : {"old-secret-1", "olduser@", "plain memo"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST(MigrationTimeText, TwoDigitMonthDayHourAndMinute)
{
    EXPECT_EQ(MigrationTimeText(FixedNow()), "2024년 03월 05일 09시 07분");
}

TEST(MigratedLogin, TakesOverAsksOrKeeps)
{
    struct Case {
        const char *migId, *migPwd, *dbId, *dbPwd;
        MigratedLoginAction expected;
    };
    // The last two rows differ only in the saved password: with "cur" stored, an empty one gives
    // TakeOver and "saved" gives Ask. The first two show that half a migrated login counts as
    // none.
    const Case cases[] = {
        {"", "pw", "", "", MigratedLoginAction::Keep},
        {"old", "", "", "", MigratedLoginAction::Keep},
        {"old", "pw", "", "", MigratedLoginAction::TakeOver},
        {"old", "pw", "old", "saved", MigratedLoginAction::TakeOver},
        {"old", "pw", "cur", "", MigratedLoginAction::TakeOver},
        {"old", "pw", "cur", "saved", MigratedLoginAction::Ask},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideMigratedLogin(c.migId, c.migPwd, c.dbId, c.dbPwd), c.expected)
            << c.migId << "/" << c.dbId << "/" << c.dbPwd;
    // The stored account has to be the one named as current; swapped arguments would put "old"
    // there.
    EXPECT_NE(MigratedLoginQuestion("cur", "old").find("현재 cur 계정으로"), std::string::npos);
}

} // namespace
