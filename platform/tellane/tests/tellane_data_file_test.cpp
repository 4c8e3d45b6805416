// The control's data file follows the department the service reports: the
// member's link and the group's name are replaced together, and nothing is
// made where the control keeps no file.
#include "CppSQLite3.h"
#include "TellaneDataFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The number is 2^32 + 10001, so one cut to 32 bits anywhere on the way would become 10001 and
// match no row of the file.
constexpr int64_t kMember = 4294977297;

class TellaneDataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are made before each test with one known state, in which kMember is linked to
        // department 1001 and that department has its name.
        CppSQLite3DB db;
        db.open(File());
        db.execDML("CREATE TABLE address_link (al_type VARCHAR(2), mi_seqno INT, ad_seqno INT, ag_seqno INT, "
                   "al_udate DATETIME)");
        db.execDML("CREATE TABLE address_group (ag_type VARCHAR(2), mi_seqno INT, ag_seqno INT, ag_name "
                   "VARCHAR(50))");
        db.execDML("INSERT INTO address_link VALUES ('3', 4294977297, 4294977297, 1001, '2025-01-01 00:00:00')");
        // Member 77 is linked to the same department but gets no address_group row, so a store
        // that changed links by department instead of by member would show here.
        db.execDML("INSERT INTO address_link VALUES ('3', 77, 77, 1001, '2025-01-01 00:00:00')");
        db.execDML("INSERT INTO address_group VALUES ('3', 4294977297, 1001, '영업1팀')");
    }
    // StoreUserTeam is given the folder alone, so this has to be the file name it looks for there.
    std::string File() const { return (m_folder.Path() / "Pelta_A.dat").string(); }
    // "team name" of each link of the member, as the program reads them.
    std::vector<std::string> Teams(int64_t member)
    {
        CppSQLite3DB db;
        db.open(File(), CppSQLite3DB::OpenMode::ReadOnly);
        // The LEFT JOIN keeps a link whose group has no row for that member; its name is then NULL
        // and reads as "", which gives "1001 " for member 77.
        auto st = db.compileStatement("SELECT l.ag_seqno, g.ag_name FROM address_link l LEFT JOIN address_group g "
                                      "ON g.ag_type = l.al_type AND g.mi_seqno = l.mi_seqno AND g.ag_seqno = "
                                      "l.ag_seqno WHERE l.al_type = '3' AND l.mi_seqno = ? ORDER BY l.al_udate DESC");
        st.bind(1, member);
        std::vector<std::string> out;
        for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
            out.push_back(std::to_string(q.getInt64Field(0)) + " " + q.getStringField(1));
        return out;
    }

    TempFolder m_folder;
};

TEST_F(TellaneDataFileTest, TheMembersDepartmentIsReplacedWhole)
{
    std::string error;
    // Department 1002 is in neither table yet, so both the link and the group's name have to come
    // from this call.
    ASSERT_TRUE(StoreUserTeam(m_folder.Path().string(), {kMember, 1002, "영업2팀"}, "2026-12-13 09:00:00", &error))
        << error;
    EXPECT_EQ(Teams(kMember), std::vector<std::string>{"1002 영업2팀"});
    // Another member's link stays.
    EXPECT_EQ(Teams(77), std::vector<std::string>{"1001 "});
    // The same department again changes nothing but its time.
    ASSERT_TRUE(
        StoreUserTeam(m_folder.Path().string() + "/", {kMember, 1002, "영업2팀"}, "2026-12-14 09:00:00", &error));
    // A second link would show as a second element here, even with the same text; the folder given
    // with a closing slash has to lead to the same file.
    EXPECT_EQ(Teams(kMember), std::vector<std::string>{"1002 영업2팀"});
}

TEST_F(TellaneDataFileTest, NothingIsWrittenWithoutAFileOrANumber)
{
    const struct {
        const char *label;
        std::string folder;
        TellaneUserTeam team;
    } cases[] = {
        {"no member", m_folder.Path().string(), {0, 1002, "x"}},
        {"no department", m_folder.Path().string(), {kMember, 0, "x"}},
        {"no file", (m_folder.Path() / "elsewhere").string(), {kMember, 1002, "x"}},
    };
    // Each case spoils one thing and leaves the rest valid, so the refusal can only come from the
    // thing its label names.
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(StoreUserTeam(c.folder, c.team, "2026-12-13 09:00:00", &error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
    EXPECT_EQ(Teams(kMember), std::vector<std::string>{"1001 영업1팀"});
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "elsewhere"));
}

} // namespace
