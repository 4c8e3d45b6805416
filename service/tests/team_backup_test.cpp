// The user's department after login, and the rotated backup copies of the
// database.
#include "service_test_util.h"

#include "ControlRegistration.h"
#include "DatabaseBackup.h"
#include "Registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kMember = 4294977297LL; // above 32 bits

// Missing means no file at all, NoDepartment a file whose tables are empty, and Department a file
// with one department for the member.
enum class DataFile { Missing, NoDepartment, Department };

// The control's data file with (or without) the member's department.
void WritePelta(const fs::path &folder, DataFile kind, int64_t teamCode, const std::string &teamName)
{
    if (kind == DataFile::Missing)
        return;
    fs::create_directories(folder);
    CppSQLite3DB pelta;
    pelta.open((folder / "Pelta_A.dat").string());
    pelta.execDML("CREATE TABLE address_link (al_type VARCHAR(2), mi_seqno INT, ad_seqno INT, ag_seqno INT, "
                  "al_udate DATETIME)");
    pelta.execDML("CREATE TABLE address_group (ag_type VARCHAR(2), mi_seqno INT, ag_seqno INT, ag_name VARCHAR(50))");
    // The tables exist but hold no rows, so a lookup succeeds and finds nothing, which is a
    // different case from a file that is missing.
    if (kind == DataFile::NoDepartment)
        return;
    // The link row and the group row below belong together through the same type '3', member
    // number and team code; the name can be found only if all of these agree.
    auto link = pelta.compileStatement("INSERT INTO address_link VALUES ('3', ?, ?, ?, '2025-01-01 00:00:00')");
    link.bind(1, kMember);
    link.bind(2, kMember);
    link.bind(3, teamCode);
    link.execDML();
    auto group = pelta.compileStatement("INSERT INTO address_group VALUES ('3', ?, ?, ?)");
    group.bind(1, kMember);
    group.bind(2, teamCode);
    group.bind(3, teamName);
    group.execDML();
}

TEST(TeamCheck, StoresTheDepartmentAndReportsAChangeOnlyWhenThereWasOne)
{
    // WithoutFile registers a path whose folder is never created, so the registry entry is there
    // but leads to no data.
    enum class Registered { None, WithDepartment, WithoutFile };
    struct Case {
        const char *what;
        std::optional<int64_t> stored; // USER/TEAM_CODE before; nullopt: no row
        bool firstLogin;
        DataFile programCopy;
        Registered registered;
        std::optional<int64_t> code; // USER/TEAM_CODE after
        std::string name;            // USER/TEAM_NAME after ("-" no row)
        int changed;
    };
    // A stored 0 counts as a change on a later login but not on the first, while a real move from
    // 3 to 7 is reported even on the first. The registered folder is used when the program's own
    // file has no department; when that file is missing altogether, the stored 3 stays although
    // the registered file has 9.
    const Case cases[] = {
        {"first check ever", std::nullopt, false, DataFile::Department, Registered::None, 7, "영업팀", 0},
        {"stored 0, first login", 0, true, DataFile::Department, Registered::None, 7, "영업팀", 0},
        {"stored 0, later login", 0, false, DataFile::Department, Registered::None, 7, "영업팀", 1},
        {"same department", 7, false, DataFile::Department, Registered::None, 7, "영업팀", 0},
        {"moved", 3, true, DataFile::Department, Registered::None, 7, "영업팀", 1},
        {"no data file", 3, false, DataFile::Missing, Registered::WithDepartment, 3, "-", 0},
        {"registered control knows it", 3, false, DataFile::NoDepartment, Registered::WithDepartment, 9, "기획팀", 1},
        {"nothing registered", 3, false, DataFile::NoDepartment, Registered::None, 3, "-", 0},
        {"registered folder empty", 3, false, DataFile::NoDepartment, Registered::WithoutFile, 3, "-", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder prog;
        FakeServiceUi ui;
        ui.userId = "kim.lee";
        CTellaneFake fake;
        // The control answers GetEnv with the member number as text, so the check also covers
        // turning it into a 64-bit value.
        fake.SetDefault(tellane_method::GetEnv, TellaneValue::Text(std::to_string(kMember)));
        CTellaneService::Environment env;
        env.strProgramFolder = prog.folder;
        env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
        CTellaneService svc(fake, ui, prog.db, prog.log, env);

        // No row and a stored 0 are different starting points, so nothing is written for nullopt.
        if (c.stored)
            prog.db.SysConfig_SetInt64("kim.lee", "USER", "TEAM_CODE", *c.stored);
        // This copy has code 7 and the registered one 9, so the stored result tells which file was
        // read.
        WritePelta(prog.dir.Path() / "Velmora", c.programCopy, 7, "영업팀");
        if (c.registered != Registered::None) {
            const fs::path registered = prog.dir.Path() / "registered" / "Velmora";
            if (c.registered == Registered::WithDepartment)
                WritePelta(registered, DataFile::Department, 9, "기획팀");
            CRegistry registry(env.strRegistryConfigHome);
            // The registry names the module file, but the test never creates that file; what
            // counts is the folder it points into.
            ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_LOCAL_MACHINE, kControlClassKeyPath, "",
                                           (registered / kControlModuleFileName).string()));
        }

        // Starts at -1, so a case that expects 0 also proves that the call wrote the value.
        int changed = -1;
        EXPECT_EQ(svc.Check_UserTeamCode(c.firstLogin, &changed), 0);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(svc.GetMiSeqNo(), kMember);

        int64_t code = -1;
        const int codeRet = prog.db.SysConfig_GetInt64("kim.lee", "USER", "TEAM_CODE", &code);
        EXPECT_EQ(codeRet == DBRET_OK ? std::optional<int64_t>(code) : std::nullopt, c.code);
        // The placeholder stays when there is no row, which relies on the read leaving name
        // untouched in that case.
        std::string name = "-";
        prog.db.SysConfig_Get("kim.lee", "USER", "TEAM_NAME", name);
        EXPECT_EQ(name, c.name);
        int64_t member = 0;
        // The member number is stored in all cases, including those that find no department.
        EXPECT_EQ(prog.db.SysConfig_GetInt64("kim.lee", "USER", "MI_SEQ_NO", &member), DBRET_OK);
        EXPECT_EQ(member, kMember);
    }
}

// Returns the mark a copy was made with, which identifies it after rotation. It opens the copy
// read-only so that looking does not alter it, and gives "no row" for a copy without a mark.
std::string MarkOf(const fs::path &copy)
{
    CppSQLite3DB db;
    db.open(copy.string(), CppSQLite3DB::OpenMode::ReadOnly);
    auto q = db.execQuery("SELECT szValue FROM SysConfig WHERE szGroup = 'BACKUP_TEST'");
    return q.eof() ? std::string("no row") : q.getStringField(0);
}

class DataBackupTest : public ServiceTest {
protected:
    fs::path Folder() const { return DataHome() / "HV Halvick" / "BackupData"; }
    // Writes the mark before copying, so that the copy contains it. The same key is used each
    // time, so the live database holds just the latest mark.
    void BackUp(const std::string &mark)
    {
        m_prog.db.SysConfig_Set("", "BACKUP_TEST", "MARK", mark);
        m_svc->DataBackup();
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no particular order, so they are sorted before being
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    static unsigned Mode(const fs::path &path)
    {
        // Zeroed first: if stat fails, the mode reads as 0 and the comparison fails instead of
        // using random memory.
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(DataBackupTest, KeepsThreeRotatedCopiesThatOpenAndHoldTheRows)
{
    struct Step {
        std::string mark;
        std::vector<std::string> files;
        std::vector<std::string> marks; // newest, second, oldest
    };
    // Each backup moves the earlier copies down one place. The fourth pushes out mark 1, leaving
    // 4, 3 and 2 from newest to oldest.
    const Step steps[] = {
        {"1", {"Halvick.dat"}, {"1"}},
        {"2", {"Halvick.dat", "Halvick_2.dat"}, {"2", "1"}},
        {"3", {"Halvick.dat", "Halvick_2.dat", "Halvick_3.dat"}, {"3", "2", "1"}},
        {"4", {"Halvick.dat", "Halvick_2.dat", "Halvick_3.dat"}, {"4", "3", "2"}},
    };
    const char *const names[] = {kBackupFileNewest, kBackupFileSecond, kBackupFileOldest};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.mark);
        BackUp(s.mark);
        EXPECT_EQ(Files(), s.files); // no temporary copy left behind
        for (size_t i = 0; i < s.marks.size(); ++i) {
            EXPECT_EQ(MarkOf(Folder() / names[i]), s.marks[i]) << names[i];
            // Copies must be readable and writable by their owner alone, also after they have been
            // renamed by the rotation.
            EXPECT_EQ(Mode(Folder() / names[i]), 0600u);
        }
    }
    EXPECT_EQ(Mode(Folder()), 0700u);
    // Each copy is the whole database, not just the marker.
    CppSQLite3DB copy;
    copy.open((Folder() / "Halvick.dat").string(), CppSQLite3DB::OpenMode::ReadOnly);
    EXPECT_TRUE(copy.tableExists("Address"));
    EXPECT_TRUE(copy.tableExists("CallLog"));

    const std::string log = m_prog.ReadLog();
    size_t count = 0;
    for (size_t at = log.find("DataBackup() 백업 성공"); at != std::string::npos;
         at = log.find("DataBackup() 백업 성공", at + 1))
        ++count;
    // One success line for each of the four steps, so a backup that failed or ran twice would show
    // up here.
    EXPECT_EQ(count, 4u);
}

TEST_F(DataBackupTest, AFailedCopyLeavesTheEarlierCopiesAsTheyWere)
{
    BackUp("1");
    BackUp("2");
    // A write in progress on the live connection: a copy now could hold
    // changes that are rolled back later, so none is made.
    m_prog.db.BeginTransaction("test");
    // The mark "3" is itself written inside the open transaction, so the rollback removes it
    // together with the rest.
    BackUp("3");
    m_prog.db.RollbackTransaction("test");

    // Had the rotation run before the copy was known to be good, "2" would have moved to
    // Halvick_2.dat and "1" to Halvick_3.dat.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Halvick.dat", "Halvick_2.dat"}));
    EXPECT_EQ(MarkOf(Folder() / "Halvick.dat"), "2");
    EXPECT_EQ(MarkOf(Folder() / "Halvick_2.dat"), "1");
    EXPECT_NE(m_prog.ReadLog().find("DataBackup() 백업 실패"), std::string::npos);
}

TEST_F(DataBackupTest, AFolderThatCannotBeMadeIsLogged)
{
    {
        std::ofstream blocker(DataHome()); // a file where the folder belongs
    }
    // With a plain file in place of the data folder no subfolder can be created. The call must
    // come back normally and leave the reason, with the full path, in the log.
    m_svc->DataBackup();
    EXPECT_NE(m_prog.ReadLog().find("DataBackup() 백업 폴더 생성 실패. strBackupPath=" + Folder().string()),
              std::string::npos);
}

} // namespace
