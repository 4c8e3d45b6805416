/*
 * Drives the migration library through CCorvelleWrapper, from loading the module to freeing a memo
 * list. Each test gets a fresh CorvelleFixture, loads the library copy from its program folder
 * where it needs one, and unloads it in TearDown. Progress reports are collected by Record into a
 * Posted, whose order is then compared. Texts outside ASCII go through Utf8Of before comparison,
 * since the records carry CP949.
 */
#include "CCorvelleWrapper.h"
#include "corvelle_fixture.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

std::string Utf8Of(const char *cp949)
{
    iconv_t cd = ::iconv_open("UTF-8", "CP949");
    // Three bytes for each input byte are enough, as a two-byte Hangul character becomes three
    // bytes in UTF-8.
    std::string in(cp949), out(in.size() * 3 + 4, '\0');
    char *src = in.data(), *dst = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    ::iconv(cd, &src, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

struct Posted {
    std::vector<std::pair<int, int>> reports;
    unsigned int uMsg = 0;
};

// Has the signature of CorvellePostFn; `target` is the Posted whose address the test put into its
// CorvelleWindow. It stores the report at once, so the list is complete when DoMigration returns.
void Record(void *target, unsigned int uMsg, uintptr_t wParam, intptr_t lParam)
{
    auto *posted = static_cast<Posted *>(target);
    posted->uMsg = uMsg;
    posted->reports.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
}

class CorvelleTest : public ::testing::Test {
protected:
    // Runs before m_fixture is destroyed, so the module is released first and no test inherits a
    // loaded one.
    void TearDown() override { CCorvelleWrapper::Unload(); }
    CorvelleFixture m_fixture;
};

TEST_F(CorvelleTest, RefusesLibrariesOthersCouldHaveReplaced)
{
    namespace fs = std::filesystem;
    const std::string writable = m_fixture.ProgramFolder() + "libWritable.so";
    fs::copy_file(m_fixture.Library(), writable);
    struct Case {
        std::string path;
        mode_t mode;
        bool loads;
    };
    // Mode 0775 lets the group write and 0757 lets others write; each alone must be enough for a
    // refusal. Mode 0 means that no chmod is made: those paths are relative, missing or a folder.
    const Case cases[] = {
        {m_fixture.Library(), 0755, true},
        {writable, 0775, false},
        {writable, 0757, false},
        {"libCorvelle.so", 0, false},
        {m_fixture.ProgramFolder() + "missing.so", 0, false},
        {m_fixture.ProgramFolder(), 0, false},
    };
    for (const Case &c : cases) {
        if (c.mode != 0)
            ::chmod(c.path.c_str(), c.mode);
        std::string error;
        EXPECT_EQ(CCorvelleWrapper::Load(c.path, &error), c.loads) << c.path;
        // The first case leaves a module loaded, so the second also shows that a refused Load does
        // not keep the earlier one.
        EXPECT_EQ(CCorvelleWrapper::IsLoaded(), c.loads) << c.path;
        EXPECT_EQ(error.empty(), c.loads) << c.path << ": " << error;
    }
}

TEST_F(CorvelleTest, WithoutModuleEveryCallAnswersZero)
{
    // The fixture is in place but Load is not called, so the zeros come from the wrapper and not
    // from the library.
    _MIGRATION_APP_INFO info{};
    _MIGRATION_TODO_LIST list{};
    EXPECT_FALSE(CCorvelleWrapper::RequireMigration());
    EXPECT_EQ(CCorvelleWrapper::DoMigration(nullptr, 0x403), 0);
    EXPECT_EQ(CCorvelleWrapper::GetAPPInfo(&info), 0);
    EXPECT_EQ(CCorvelleWrapper::GetToDoListByEmail("olduser@example.com", &list), 0);
    EXPECT_EQ(CCorvelleWrapper::FreeToDoList(&list), 0);
}

TEST_F(CorvelleTest, HandsOverTheEarlierProgramsSettingsAndReportsItsEnd)
{
    ASSERT_TRUE(CCorvelleWrapper::Load(m_fixture.Library()));
    EXPECT_TRUE(CCorvelleWrapper::RequireMigration());
    Posted posted;
    CorvelleWindow window{&Record, &posted};
    CCorvelleWrapper::DoMigration(&window, 0x403);
    EXPECT_EQ(posted.uMsg, 0x403u);
    // Four steps of the check phase, then start and end of the migration phase.
    const std::vector<std::pair<int, int>> expected = {{16, 1}, {16, 2}, {16, 3}, {16, 4}, {17, 17}, {17, 18}};
    EXPECT_EQ(posted.reports, expected);

    _MIGRATION_APP_INFO info{};
    ASSERT_NE(CCorvelleWrapper::GetAPPInfo(&info), 0);
    EXPECT_STREQ(info.szId, "olduser@example.com");
    EXPECT_STREQ(info.szPwd, "old-secret-1");
    EXPECT_EQ(info.nAutoRun, 1);
    EXPECT_EQ(info.nExitToTray, 1);
    EXPECT_EQ(info.nRunType, 0);
    EXPECT_EQ(info.nMiniModeFix, 1);
}

TEST_F(CorvelleTest, AMigrationThatNeverEndsStopsReportingBeforeItsEnd)
{
    m_fixture.NeverAnswer();
    ASSERT_TRUE(CCorvelleWrapper::Load(m_fixture.Library()));
    Posted posted;
    CorvelleWindow window{&Record, &posted};
    CCorvelleWrapper::DoMigration(&window, 0x403);
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(posted.reports.empty());
    EXPECT_NE(posted.reports.back(), std::make_pair(17, 18));
}

TEST_F(CorvelleTest, WithoutEarlierDataNothingIsToMigrate)
{
    m_fixture.RemoveEarlierData();
    ASSERT_TRUE(CCorvelleWrapper::Load(m_fixture.Library()));
    _MIGRATION_APP_INFO info{};
    _MIGRATION_TODO_LIST list{};
    EXPECT_FALSE(CCorvelleWrapper::RequireMigration());
    EXPECT_EQ(CCorvelleWrapper::GetAPPInfo(&info), 0);
    // The same call answers 1 with an empty list when settings.ini exists and only the memo file
    // is missing.
    EXPECT_EQ(CCorvelleWrapper::GetToDoListByEmail("olduser@example.com", &list), 0);
}

TEST_F(CorvelleTest, ReadsTheUsersToDoMemosInTheRecordLayout)
{
    ASSERT_TRUE(CCorvelleWrapper::Load(m_fixture.Library()));
    _MIGRATION_TODO_LIST list{};
    ASSERT_EQ(CCorvelleWrapper::GetToDoListByEmail("olduser@example.com", &list), 1);
    // Must hold before the entries are read, since list.data is null for an empty list.
    ASSERT_EQ(list.count, 3);
    const _MIGRATION_TODO_ITEM &first = list.data[0];
    EXPECT_EQ(first.cm_seqno, 101);
    EXPECT_EQ(first.cm_color, 2);
    EXPECT_EQ(first.cm_xpos, 100);
    EXPECT_EQ(first.cm_ypos, 120);
    EXPECT_EQ(first.cm_width, 300);
    EXPECT_EQ(first.cm_height, 250);
    EXPECT_STREQ(first.cm_phone, "010-1234-5678");
    EXPECT_EQ(Utf8Of(first.cm_title), "거래처 통화");
    // The file holds the break as a backslash and "n"; the record carries it as CR LF.
    EXPECT_EQ(Utf8Of(first.cm_memo), "견적서 보내기\r\n금요일까지");
    EXPECT_STREQ(first.cm_regtime, "2023-05-01 10:20:30");
    EXPECT_EQ(list.data[1].cm_seqno, -1);
    EXPECT_EQ(list.data[2].cm_popup, 1);
    EXPECT_EQ(CCorvelleWrapper::FreeToDoList(&list), 1);
    EXPECT_EQ(list.data, nullptr);
}

TEST_F(CorvelleTest, AnIdentifierNeverNamesAFileOutsideTheFolder)
{
    ASSERT_TRUE(CCorvelleWrapper::Load(m_fixture.Library()));
    // The first two contain a slash, the third is empty and the last begins with a dot.
    const char *identifiers[] = {"../settings", "a/b", "", ".hidden"};
    for (const char *id : identifiers) {
        _MIGRATION_TODO_LIST list{};
        EXPECT_EQ(CCorvelleWrapper::GetToDoListByEmail(id, &list), 0) << id;
        EXPECT_EQ(list.count, 0) << id;
    }
    _MIGRATION_TODO_LIST unknown{};
    // A well-formed identifier without a memo file is no error, which sets it apart from the
    // refused ones above.
    EXPECT_EQ(CCorvelleWrapper::GetToDoListByEmail("nobody@example.com", &unknown), 1);
    EXPECT_EQ(unknown.count, 0);
}

} // namespace
