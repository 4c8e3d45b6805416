// Every file a step of the program writes, against one rule: a program ended
// in the middle of the write (killed, a crash, the power gone) leaves no
// file of its own behind. A file has no name until it is whole; where the
// writer needs a name meanwhile (the database engine's copies, the backup's
// work folder), what the ended run left goes at the next start. And the
// file of the step's own name is either the earlier one or the whole new
// one, never a part.
//
// Each writer runs over and over in a process of its own, which is ended
// with SIGKILL at a moment when it holds a file of the folder open: in the
// middle of a write.
#include "CDecryptedBackupFolder.h"
#include "CQDBManager.h"
#include "CppSQLite3.h"
#include "DatabaseBackup.h"
#include "InstallKey.h"
#include "PrivateFiles.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "UserDataBackupProcess.h"
#include "UserDataChangeTest.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "delivered_files.h"
#include "new_file_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kSheetRows = 20000;
const std::string kBigText(16 * 1024 * 1024, 'x');

// The names in a folder, and in the folders under it with their folder.
std::set<std::string> Names(const fs::path &folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(fs::relative(it->path(), folder).string());
    return names;
}

std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the process holds a file of folder (or of a folder under it) open.
bool HoldsFileIn(pid_t pid, const fs::path &folder)
{
    const std::string prefix = folder.string() + "/";
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code linkEc;
        const fs::path target = fs::read_symlink(it->path(), linkEc);
        if (!linkEc && target.string().rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// Runs write over and over in a process of its own and ends the process
// with SIGKILL while it holds a file of folder open. An empty text when it
// was ended so; otherwise why not.
std::string KillWhileWriting(const fs::path &folder, const std::function<void()> &write)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return "no process";
    if (pid == 0) {
        for (;;)
            write();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool bCaught = false;
    int status = 0;
    while (!bCaught && std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return "the writer ended by itself";
        bCaught = HoldsFileIn(pid, folder);
        if (!bCaught)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return bCaught ? "" : "never caught in the middle of a write";
}

bool WholeDatabase(const fs::path &path)
{
    try {
        CppSQLite3DB db;
        db.open(path.string());
        CppSQLite3Query q = db.execQuery("PRAGMA integrity_check");
        return !q.eof() && q.getStringField(0) == "ok";
    } catch (const CppSQLite3Exception &) {
        return false;
    }
}

SheetTable SheetHead()
{
    SheetTable head;
    head.strSheetName = "SmsLog Sheet";
    head.headers = {"발/착신", "문자내용"};
    return head;
}

bool ProduceRows(const SheetRowSink &sink)
{
    for (int i = 0; i < kSheetRows; ++i)
        if (!sink({"발신", "문자 " + std::to_string(i) + std::string(200, 'a')}))
            return false;
    return true;
}

class LeftoverFilesTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        m_out = m_dir / "out";
        fs::create_directories(m_out);
    }
    fs::path m_out; // the folder the step writes into
};

// One writer: what it writes (run over and over), what the next start does
// (nothing for most), and what the folder may hold afterwards, each file
// whole.
struct Writer {
    const char *name;
    std::function<void(const fs::path &folder)> write;
    std::function<void(const fs::path &folder)> nextStart;
    std::function<std::string(const fs::path &folder, const std::set<std::string> &names)> check;
};

TEST_F(LeftoverFilesTest, AStepEndedInTheMiddleLeavesNoFileOfItsOwn)
{
    const std::string sheetName = "HV 누리벨 Plus - 문자내역(2026-12-17).xlsx";
    const std::string csvName = "통화메모(2026-12-17).csv";
    // Only the file of the step's name, whole; or nothing.
    const auto onlyWhole = [](const std::string &name, const std::function<bool(const fs::path &)> &whole) {
        return [name, whole](const fs::path &folder, const std::set<std::string> &names) -> std::string {
            for (const std::string &n : names)
                if (n != name)
                    return "left behind: " + n;
            if (names.count(name) != 0 && !whole(folder / name))
                return name + " is not whole";
            return "";
        };
    };
    const auto wholeSheet = [](const fs::path &p) {
        const SpreadsheetRows sheet = ReadSpreadsheet(p);
        return sheet.Ok() && sheet.rows.size() == kSheetRows + 1;
    };
    // The source of the copies and of the backup's files.
    CQDBManager source;
    OpenCurrent(source, "hvuser");
    source.BeginTransaction("fill");
    for (int i = 0; i < 3000; ++i) {
        CTodoMemoTbData todo;
        todo.m_strTodoMemo = "할 일 " + std::to_string(i) + std::string(2000, 'b');
        todo.m_strInsTime = todo.m_strModTime = "2026-12-01 09:00:00";
        ASSERT_EQ(source.TodoMemo_Add(&todo), DBRET_OK);
    }
    ASSERT_TRUE(source.CommitTransaction("fill"));
    const CQDBManager::Place place = source.GetPlace();
    source.CloseDB();

    const Writer writers[] = {
        {"an export's workbook",
         [&](const fs::path &folder) {
             std::string error;
             WriteXlsxRows(folder / sheetName, SheetHead(), ProduceRows, &error);
         },
         {},
         onlyWhole(sheetName, wholeSheet)},
        {"an export's comma-separated file, row by row",
         [&](const fs::path &folder) {
             std::string error;
             WriteCsvCp949Rows(folder / csvName, SheetHead().headers, ProduceRows, &error);
         },
         {},
         onlyWhole(csvName, wholeSheet)},
        {"an export's comma-separated file, whole",
         [&](const fs::path &folder) {
             SheetTable table = SheetHead();
             ProduceRows([&](const SheetRow &row) {
                 table.rows.push_back(row);
                 return true;
             });
             std::string error;
             WriteCsvCp949(folder / csvName, table, &error);
         },
         {},
         onlyWhole(csvName, wholeSheet)},
        {"a private file replaced whole (settings, the saved book, a picture)",
         [&](const fs::path &folder) { fileutil::ReplaceFile((folder / "registry.ini").string(), kBigText); },
         {},
         onlyWhole("registry.ini", [](const fs::path &p) { return ReadAll(p) == kBigText; })},
        {"the install's key",
         [&](const fs::path &folder) {
             fs::remove(folder / "install.key");
             SeedKey key;
             LoadOrCreateInstallKey((folder / "install.key").string(), key);
         },
         {},
         onlyWhole("install.key", [](const fs::path &p) { return fs::file_size(p) == sizeof(SeedKey{}.bytes); })},
        {"a recording saved under a new name",
         [&](const fs::path &folder) { WriteNewFile(folder, "녹음", ".mp3", kBigText); },
         {},
         [](const fs::path &folder, const std::set<std::string> &names) -> std::string {
             for (const std::string &n : names) {
                 if (n.rfind("녹음", 0) != 0 || !n.ends_with(".mp3"))
                     return "left behind: " + n;
                 if (ReadAll(folder / n) != kBigText)
                     return n + " is not whole";
             }
             return "";
         }},
        {"a recording saved over the chosen file",
         [&](const fs::path &folder) { ReplaceWholeFile(folder / "녹음.mp3", kBigText); },
         {},
         onlyWhole("녹음.mp3", [](const fs::path &p) { return ReadAll(p) == kBigText; })},
        {"the copy of the data file before a restore",
         [&](const fs::path &folder) {
             CppSQLite3DB db;
             db.open(place.folder + place.fileName);
             WriteRotatedBackup(db, folder.string());
         },
         [](const fs::path &folder) { RemoveUnfinishedBackupCopies(folder.string()); },
         [](const fs::path &folder, const std::set<std::string> &names) -> std::string {
             for (const std::string &n : names) {
                 if (n != kBackupFileNewest && n != kBackupFileSecond && n != kBackupFileOldest)
                     return "left behind: " + n;
                 if (!WholeDatabase(folder / n))
                     return n + " is not whole";
             }
             return "";
         }},
        {"the delivered data files",
         [&](const fs::path &folder) {
             std::string error;
             CreateDeliveredDatabases(folder.string() + "/", true, error);
         },
         // The next install.
         [](const fs::path &folder) {
             std::string error;
             CreateDeliveredDatabases(folder.string() + "/", false, error);
         },
         [](const fs::path &folder, const std::set<std::string> &names) -> std::string {
             if (names != std::set<std::string>{"AddressbookImport.dat", "Halvick.dat"})
                 return "the folder holds " + std::to_string(names.size()) + " names";
             for (const std::string &n : names)
                 if (!WholeDatabase(folder / n))
                     return n + " is not whole";
             return "";
         }},
        {"the files of 옵션 → 데이터 저장 (the backup's work folder)",
         [&](const fs::path &folder) {
             CQDBManager db;
             std::string error;
             if (!db.OpenDB(place, error))
                 ::_exit(3);
             CDailyLog log("", "test");
             CDecryptedBackupFolder work(folder.string());
             WriteUserDataKind(db, kUdTodo, work.NewFile(".csv.dat"), log);
         },
         // The program's start.
         [](const fs::path &folder) { CDecryptedBackupFolder::RemoveLeftOvers(folder.string()); },
         [](const fs::path &, const std::set<std::string> &names) -> std::string {
             return names.empty() ? "" : "left behind: " + *names.begin();
         }},
    };
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.name);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        // An earlier file of the step's own name stays whole.
        w.write(m_out);
        ASSERT_EQ(w.check(m_out, Names(m_out)), "");

        ASSERT_EQ(KillWhileWriting(m_out, [&] { w.write(m_out); }), "");
        if (w.nextStart)
            w.nextStart(m_out);
        EXPECT_EQ(w.check(m_out, Names(m_out)), "");
    }
}

} // namespace
