// The import grid's model, the backup files and their readers, and the
// private folder of decrypted backups.
#include "CDecryptedBackupFolder.h"
#include "CImportGridModel.h"
#include "daily_log.h"
#include "cp949.h"
#include "csv_text_encoding.h"
#include "db_fixture.h"
#include "import_ui_fake.h"
#include "memo_backup_files.h"
#include "memo_export_rows.h"
#include "memo_exports.h"
#include "memo_import_flow.h"
#include "PacedSyncs.h"
#include "PeakMemory.h"
#include "WriteFaultVfs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MemoImportTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
    }
    // A private call memo of 2026-12-13 05:00:00 with 02-1234-5678.
    void AddPrivateCallMemo(const std::string &title, const std::string &text)
    {
        CCallMemoTbData memo;
        memo.m_nMemoType = 1;
        memo.m_strPeerPhone = "0212345678";
        memo.m_strMemoTitle = title;
        memo.m_strMemo = text;
        memo.m_strInsTime = memo.m_strModTime = "2026-12-13 05:00:00";
        ASSERT_EQ(m_db.CallMemo_AddPrivate(memo), DBRET_OK);
    }
    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
};

// To-do memos of the given texts, at x 10 in colour 5, of 2026-12-13 05:00:00.
CTodoMemoTbDataList TodoList(std::initializer_list<const char *> texts)
{
    CTodoMemoTbDataList list;
    for (const char *text : texts) {
        auto memo = std::make_unique<CTodoMemoTbData>();
        memo->m_strTodoMemo = text;
        memo->m_nPosX = 10;
        memo->m_nBgColorIdx = 5;
        memo->m_strInsTime = "2026-12-13 05:00:00";
        list.m_listData.push_back(std::move(memo));
    }
    return list;
}

mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(ImportGridModel, ColumnTitlesAndMenu)
{
    CImportGridModel grid(kImportCallMemo, {{"1", "a", "b"}, {}});
    EXPECT_EQ(grid.RowCount(), 1u);  // a row without cells is not shown
    ASSERT_EQ(grid.ColumnTitles().size(), 13u);
    EXPECT_EQ(grid.ColumnTitles()[3], "발신번호");
    grid.SetColumnTitle(5, 4);  // column 5 takes "발신번호" from column 4
    EXPECT_EQ(grid.ColumnTitles()[4], "발신번호");
    EXPECT_EQ(grid.ColumnTitles()[3], kNoField);
    EXPECT_EQ(grid.ColumnOf("발신번호"), 5);
    EXPECT_EQ(grid.MenuItems(5)[3], "▶ 발신번호");
    EXPECT_EQ(grid.MenuItems(5)[0], "   NO");

    grid.PresetCallMemoBackupLayout();
    EXPECT_EQ(grid.ColumnOf("내용"), 7);
    EXPECT_EQ(grid.ColumnOf("통화내역번호"), 9);
    EXPECT_EQ(grid.ColumnOf("NO"), -1);
}

TEST(ImportGridModel, TodoRowsDropLeadingPhoneCellsAndExtraCells)
{
    CImportGridModel grid(kImportTodoMemo,
                          {{"전화번호", "이름", "m", "1", "2", "3", "4", "5", "t", "extra"}, {"x", "y"}});
    EXPECT_EQ(grid.Cell(0, 1), "m");
    EXPECT_EQ(grid.Cell(0, 7), "t");
    EXPECT_EQ(grid.Cell(0, 8), "");  // beyond the seventh column: never shown
    EXPECT_EQ(grid.Cell(1, 1), "x");
}

TEST_F(MemoImportTest, TodoImportClampsValuesAndTellsOnce)
{
    CImportGridModel grid(kImportTodoMemo, {
                                               {"메모", "X 좌표", "", "", "", "", ""},  // header-like row
                                               {"a", "5000", "10", "150", "999999", "7", ""},
                                               {"", "1", "1", "300", "300", "1", ""},
                                               {"", "1", "1", "300", "300", "1", ""},
                                               {"b", "100", "2000", "300", "300", "6", "2026-01-02 03:04:05"},
                                           });
    grid.SetAllTicked(true);
    ScriptedUi ui;
    ASSERT_TRUE(grid.ImportTodoMemos(m_db, ui, m_log, {1920, 1080}, 13, "2026-12-13 05:00:00.000"));
    // The header question, then the final question.
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[1], "2 건을 가져오기 합니다.");
    // Empty memo texts are told about once.
    EXPECT_EQ(std::count_if(ui.shown.begin(), ui.shown.end(),
                            [](const std::string &s) { return s.find("메모 내용이 없습니다") != std::string::npos; }),
              1);
    EXPECT_EQ(ui.shown.back(), "2 건을 가져오기 완료 하였습니다.");
    EXPECT_FALSE(grid.IsTicked(0));
    EXPECT_FALSE(grid.IsTicked(2));

    CTodoMemoTbDataList list;
    m_db.TodoMemo_GetList(list);
    ASSERT_EQ(list.m_listData.size(), 2u);
    for (const auto &memo : list.m_listData) {
        EXPECT_GE(memo->m_nBgColorIdx, 0);
        EXPECT_LE(memo->m_nBgColorIdx, 5);
        EXPECT_GE(memo->m_nPosX, 0);
        EXPECT_LE(memo->m_nPosX + memo->m_nWidth, 1920);
        EXPECT_LE(memo->m_nPosY + memo->m_nHeight, 1080);
        if (memo->m_strTodoMemo == "a") {
            EXPECT_EQ(memo->m_nWidth, 200);   // 150 is below the minimum
            EXPECT_EQ(memo->m_nHeight, 200);  // far above the work area
            EXPECT_EQ(memo->m_nPosX, 1720);   // beyond the right edge: at it
            EXPECT_EQ(memo->m_nBgColorIdx, 1);  // 7 is no colour: seconds 13 mod 6
        } else {
            EXPECT_EQ(memo->m_nPosY, 0);        // below the bottom: at the top
            EXPECT_EQ(memo->m_nBgColorIdx, 1);  // 6 is no colour either
        }
    }
}

// Each memo commits alone (an import cut short keeps what it stored, see
// memo_import_kill_test), but the commits do not each wait for the disk:
// 2,000 memos flush it a handful of times, not once a memo.
TEST_F(MemoImportTest, TodoImportWaitsForTheDiskAFewTimesAndNotForEachMemo)
{
    // The file in the program's journal mode, through a layer that counts
    // the syncs.
    m_db.CloseDB();
    test_support::WriteFaultVfs disk(m_folder);
    ASSERT_TRUE(disk.Registered());
    // Closed before the layer goes.
    struct CloseFirst {
        CQDBManager &db;
        ~CloseFirst() { db.CloseDB(); }
    } const closeFirst{m_db};
    OpenCurrent(m_db, "user01");
    std::string mode;
    ASSERT_EQ(m_db.GetText_ByQuery("PRAGMA journal_mode = WAL", {}, mode), DBRET_OK);
    ASSERT_EQ(mode, "wal");

    constexpr int kMemos = 2000;
    ImportRows rows;
    for (int i = 0; i < kMemos; ++i)
        rows.push_back({"할 일 " + std::to_string(i), "10", "10", "300", "300", "1", "2026-12-13 05:00:00"});
    CImportGridModel grid(kImportTodoMemo, std::move(rows));
    grid.SetSourceName("todo.csv");
    grid.SetAllTicked(true);
    ScriptedUi ui;
    const int nSyncsBefore = disk.Syncs();
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(grid.ImportTodoMemos(m_db, ui, m_log, {1920, 1080}, 0, "2026-12-13 05:00:00.000"));
    const auto ran = std::chrono::steady_clock::now() - began;
    const int nSyncs = disk.Syncs() - nSyncsBefore;

    EXPECT_EQ(ui.shown.back(), "2000 건을 가져오기 완료 하였습니다.");
    EXPECT_EQ(RowCount(m_db, "TodoMemo"), kMemos);
    EXPECT_LE(nSyncs, test_support::MostPacedSyncs(ran))
        << "ran " << std::chrono::duration_cast<std::chrono::milliseconds>(ran).count() << " ms";
    // The connection waits for the disk at each commit again afterwards.
    int64_t nSynchronous = 0;
    ASSERT_EQ(m_db.GetInt64_ByQuery("PRAGMA synchronous", {}, &nSynchronous), DBRET_OK);
    EXPECT_EQ(nSynchronous, 2);
}

TEST_F(MemoImportTest, TodoImportRefusals)
{
    struct Case {
        bool tick;
        bool answer;
        const char *shown;
    } cases[] = {
        {false, true, "가져오기할 건을 선택 해 주십시오."},
        {true, true, "가져오기할 건이 없습니다."},  // the only row is skipped as a header
    };
    for (const Case &c : cases) {
        CImportGridModel grid(kImportTodoMemo, {{"메모", "X", "", "", "", "", ""}});
        grid.SetAllTicked(c.tick);
        ScriptedUi ui;
        ui.answer = c.answer;
        EXPECT_FALSE(grid.ImportTodoMemos(m_db, ui, m_log, {1920, 1080}, 0, "now"));
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_EQ(ui.shown.back(), c.shown);
    }
}

TEST(MemoBackupFiles, ImportExtension)
{
    struct Case {
        const char *path;
        const char *ext;
    } cases[] = {{"/a/b/memo.CSV", ".csv"}, {"/a/b.c/memo", "xls"}, {"memo", "xls"}, {"x.xlsx", ".xlsx"}};
    for (const Case &c : cases)
        EXPECT_EQ(ImportExtensionOf(c.path), c.ext) << c.path;
}

TEST_F(MemoImportTest, TodoBackupRoundTripKeepsCommasQuotesAndLineBreaks)
{
    const CTodoMemoTbDataList list = TodoList({"사과, \"배\"\r\n둘째 줄"});
    const std::string path = m_folder + "todo.csv";
    ASSERT_EQ(SaveAsCsv_TodoMemo(path, list, m_log), 0);

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    ImportRows rows;
    ASSERT_EQ(LoadFromCsv_Memo(path, kTodoCsvFieldCount, rows, m_log), 0);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 7u);
    EXPECT_EQ(rows[0][0], "사과, \"배\"\n둘째 줄");
    EXPECT_EQ(rows[0][5], "5");
    EXPECT_EQ(rows[0][6], "2026-12-13 05:00:00");
    EXPECT_EQ(ReadLogFile().find("사과"), std::string::npos);
}

TEST_F(MemoImportTest, PrivateCallMemoBackupHasNineFieldsPerMemo)
{
    AddPrivateCallMemo("제목, 하나", "a\r\nb\r\nc");
    const std::string path = m_folder + "pri.csv";
    ASSERT_EQ(SaveAsCsv_PriCallMemo(path, m_db, m_log), 0);
    ImportRows rows;
    ASSERT_EQ(LoadFromCsv_Memo(path, kCallMemoCsvFieldCount, rows, m_log), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"", "02-1234-5678", "", "제목, 하나", "", "2026-12-13 05:00:00",
                                                 "a\nb\nc", "1", "0"}));
}

// Every client of the account reads the memo backups from the data server:
// a memo's line feeds stand bare in its field, only a comma or a quote is
// quoted. The reader takes that form and the quoted one this program wrote
// before alike.
TEST_F(MemoImportTest, MemoBackupsWriteLineBreaksBareAndReadBothForms)
{
    const CTodoMemoTbDataList todos = TodoList({"첫째 줄\r\n둘째 줄\r\n", "사과, \"배\"\r\n끝"});
    const std::string todoPath = m_folder + "todo.csv";
    ASSERT_EQ(SaveAsCsv_TodoMemo(todoPath, todos, m_log), 0);

    AddPrivateCallMemo("제목", "a\r\nb\r\nc");
    const std::string callPath = m_folder + "pri.csv";
    ASSERT_EQ(SaveAsCsv_PriCallMemo(callPath, m_db, m_log), 0);

    const auto bytesOf = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The header's "종류(1 개인, 2 공유)" holds a comma: quoted, so the names
    // line counts nine fields as its records do.
    const std::string callNames =
        "수신번호(내 번호),발신번호,이름,통화메모,진행상태,등록일시,내용,\"종류(1 개인, 2 공유)\",통화내역번호\r\n";
    struct Case {
        const char *name;
        std::string path;
        int nFields;
        std::string bare;   // the file as written
        std::string quoted; // the form with the line breaks quoted
        ImportRows rows;
    };
    const Case cases[] = {
        {"to-do", todoPath, kTodoCsvFieldCount,
         "메모,X 좌표,Y 좌표,너비,높이,색상,등록일시\r\n"
         "첫째 줄\n둘째 줄\n,10,0,0,0,5,2026-12-13 05:00:00\r\n"
         "\"사과, \"\"배\"\"\n끝\",10,0,0,0,5,2026-12-13 05:00:00\r\n",
         "메모,X 좌표,Y 좌표,너비,높이,색상,등록일시\r\n"
         "\"첫째 줄\n둘째 줄\n\",10,0,0,0,5,2026-12-13 05:00:00\r\n"
         "\"사과, \"\"배\"\"\n끝\",10,0,0,0,5,2026-12-13 05:00:00\r\n",
         {{"첫째 줄\n둘째 줄\n", "10", "0", "0", "0", "5", "2026-12-13 05:00:00"},
          {"사과, \"배\"\n끝", "10", "0", "0", "0", "5", "2026-12-13 05:00:00"}}},
        {"call memo", callPath, kCallMemoCsvFieldCount,
         callNames + ",02-1234-5678,,제목,,2026-12-13 05:00:00,a\nb\nc,1,0\r\n",
         callNames + ",02-1234-5678,,제목,,2026-12-13 05:00:00,\"a\nb\nc\",1,0\r\n",
         {{"", "02-1234-5678", "", "제목", "", "2026-12-13 05:00:00", "a\nb\nc", "1", "0"}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Cp949ToUtf8(bytesOf(c.path)).value_or("?"), c.bare) << c.name;
        for (const std::string *form : {&c.bare, &c.quoted}) {
            const std::string path = m_folder + "form.csv";
            std::ofstream(path, std::ios::binary | std::ios::trunc) << Utf8ToCp949(*form);
            ImportRows rows;
            ASSERT_EQ(LoadFromCsv_Memo(path, c.nFields, rows, m_log), 0) << c.name;
            EXPECT_EQ(rows, c.rows) << c.name << (form == &c.bare ? " bare" : " quoted");
        }
    }
}

// A backup downloaded from the data server is read from a private scratch
// folder, its known columns preset in the grid, and the folder goes after.
TEST_F(MemoImportTest, ServerBackupPresetsTheGridAndLeavesNothingBehind)
{
    CCallMemoTbData memo;
    memo.m_nMemoType = 1;
    memo.m_strPeerPhone = "01012345678";
    memo.m_strMemo = "내용, 하나";
    memo.m_strInsTime = memo.m_strModTime = "2026-12-13 05:00:00";
    ASSERT_EQ(m_db.CallMemo_AddPrivate(memo), DBRET_OK);
    std::string folder;
    {
        CDecryptedBackupFolder scratch(fs::temp_directory_path().string());
        folder = scratch.Folder();
        const std::string path = scratch.NewFile(".csv");
        ASSERT_EQ(SaveAsCsv_PriCallMemo(path, m_db, m_log), 0);
        const MemoImportRead read = ReadMemoImport(MemoImportKind::CallMemo, path, m_log);
        ASSERT_TRUE(read.strMessage.empty()) << read.strMessage;
        EXPECT_TRUE(read.bPresetBackupLayout);
        CImportGridModel grid(kImportCallMemo, read.rows);
        grid.PresetCallMemoBackupLayout();
        EXPECT_EQ(grid.Cell(0, grid.ColumnOf("내용")), "내용, 하나");
        EXPECT_EQ(grid.Cell(0, grid.ColumnOf("발신번호")), "010-1234-5678");
        EXPECT_EQ(grid.Cell(0, grid.ColumnOf("통화내역번호")), "0");
    }
    EXPECT_FALSE(fs::exists(folder));

    // A backup without memos: nothing to import, said so.
    CDecryptedBackupFolder scratch(fs::temp_directory_path().string());
    const std::string empty = scratch.NewFile(".csv");
    ASSERT_EQ(SaveAsCsv_TodoMemo(empty, CTodoMemoTbDataList{}, m_log), 0);
    EXPECT_EQ(ReadMemoImport(MemoImportKind::TodoMemo, empty, m_log).strMessage, "불러올 Todo메모 데이터가 없습니다.");
}

// The server road takes its download from the caller: a failed download
// ends with its codes, a good one reads the file it left in the scratch.
TEST_F(MemoImportTest, ServerRoadReadsWhatTheDownloadLeft)
{
    CTodoMemoTbDataList list;
    auto memo = std::make_unique<CTodoMemoTbData>();
    memo->m_strTodoMemo = "할 일";
    list.m_listData.push_back(std::move(memo));
    struct Case {
        const char *name;
        int nRet;
        bool writeFile;
        std::string message;
        size_t rows;
    };
    const Case cases[] = {
        {"download failed", -601, false, "서버에 저장된 Todo메모를 정상적으로 불러오지 못 했습니다.\n\n에러번호=-601 (7)", 0},
        {"no file", 0, false, "서버에 저장된 Todo메모를 정상적으로 불러오지 못 했습니다.\n\n에러번호=-1 (7)", 0},
        {"downloaded", 0, true, "", 1},
    };
    for (const Case &c : cases) {
        std::string kind;
        const MemoServerDownload download = [&](const std::string &strKind, CDecryptedBackupFolder &scratch,
                                                std::string &strPath, int &nErrDetail) {
            kind = strKind;
            nErrDetail = 7;
            if (c.writeFile) {
                strPath = scratch.NewFile(".csv");
                SaveAsCsv_TodoMemo(strPath, list, m_log);
            }
            return c.nRet;
        };
        CDecryptedBackupFolder scratch(fs::temp_directory_path().string());
        const MemoImportRead read = ReadMemoImportFromServer(MemoImportKind::TodoMemo, download, scratch, m_log);
        EXPECT_EQ(kind, "TodoMemo") << c.name;
        EXPECT_EQ(read.strMessage, c.message) << c.name;
        EXPECT_EQ(read.rows.size(), c.rows) << c.name;
    }
}

TEST_F(MemoImportTest, ExportsAndSpreadsheetImports)
{
    const char *insTimes[] = {"2026-01-02 10:00:00", "2026-01-01 10:00:00"};
    int i = 0;
    for (const char *text : {"첫째\r\n둘째", "셋째"}) {
        CTodoMemoTbData memo;
        memo.m_strTodoMemo = text;
        memo.m_nBgColorIdx = 5;
        memo.m_strInsTime = memo.m_strModTime = insTimes[i++];
        ASSERT_EQ(m_db.TodoMemo_Add(&memo), DBRET_OK);
    }
    const std::string xlsx = m_folder + "todo.xlsx";
    ASSERT_TRUE(ExportTodoMemos(xlsx, m_db, m_log));
    const MemoImportRead read = ReadMemoImport(MemoImportKind::TodoMemo, xlsx, m_log);
    ASSERT_TRUE(read.strMessage.empty()) << read.strMessage;
    // A spreadsheet's first row reaches the grid like every other row.
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0][0], "메모");
    EXPECT_EQ(read.rows[1][0], "첫째\n둘째");
    EXPECT_EQ(read.rows[1][5], "5");

    // A file that only claims to be a workbook is refused with a reason.
    const std::string hostile = m_folder + "hostile.xlsx";
    std::ofstream(hostile, std::ios::binary) << "PK\x03\x04 not a zip at all";
    const MemoImportRead refused = ReadMemoImport(MemoImportKind::TodoMemo, hostile, m_log);
    EXPECT_TRUE(refused.rows.empty());
    EXPECT_NE(refused.strMessage.find("반환값 = -109"), std::string::npos);

    CCallMemoTbDataList memos;
    for (int i = 0; i < 3; ++i) {
        auto memo = std::make_unique<CCallMemoTbData>();
        memo->m_nMemoType = 2;
        memo->m_nClass = i == 0 ? 7 : 0;
        memo->m_nProgress = i;
        memos.m_listData.push_back(std::move(memo));
    }
    const SheetTable table =
        CallMemoExportTable(memos, [](int64_t) { return std::nullopt; }, {{1, "민원"}});
    ASSERT_EQ(table.headers.size(), 13u);
    EXPECT_EQ(table.strSheetName, "CallMemo Sheet");
    std::vector<std::string> numbers, classes, progress;
    for (const auto &row : table.rows) {
        numbers.push_back(row[0]);
        classes.push_back(row[5]);
        progress.push_back(row[6]);
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(classes, (std::vector<std::string>{"알 수 없음", "", ""}));
    EXPECT_EQ(progress, (std::vector<std::string>{"", "진행 중", "이관"}));
}

// A CSV the user picks may come from this program (CP949) or from this
// platform's tools (UTF-8, with or without a byte-order mark); the call-memo
// and to-do imports read either, and refuse a file that is neither with a
// Korean reason.
TEST_F(MemoImportTest, ACsvInEitherEncodingImportsItsKoreanText)
{
    const std::string todo = "메모,x,y,w,h,색,등록일시\r\n\"장보기, 우유\",1,2,3,4,5,2026-12-13 05:00:00\r\n";
    const std::string call = "수신번호,발신번호,이름,제목,진행,등록일시,내용,종류,번호\r\n"
                             "0212345678,01012345678,홍길동,견적 문의,완료,2026-12-13 05:00:00,\"첫 줄\r\n둘째\",1,0\r\n";
    struct Case {
        const char *what;
        MemoImportKind kind;
        std::string bytes;
        std::string firstField; // of the first row; empty: refused
    };
    const Case cases[] = {
        {"to-do, CP949", MemoImportKind::TodoMemo, Utf8ToCp949(todo), "장보기, 우유"},
        {"to-do, UTF-8", MemoImportKind::TodoMemo, todo, "장보기, 우유"},
        {"to-do, UTF-8 with a byte-order mark", MemoImportKind::TodoMemo, "\xEF\xBB\xBF" + todo, "장보기, 우유"},
        {"to-do, ASCII", MemoImportKind::TodoMemo, "memo,x,y,w,h,c,t\r\nmilk,1,2,3,4,5,6\r\n", "milk"},
        {"call memo, CP949", MemoImportKind::CallMemo, Utf8ToCp949(call), "0212345678"},
        {"call memo, UTF-8", MemoImportKind::CallMemo, call, "0212345678"},
        {"to-do, UTF-8 and CP949 mixed", MemoImportKind::TodoMemo, todo + Utf8ToCp949("김철수,1,2,3,4,5,6\r\n"), ""},
        {"call memo, a byte neither knows", MemoImportKind::CallMemo, std::string("a,b\r\n\x80,c\r\n"), ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        const std::string path = m_folder + "import" + std::to_string(++n) + ".csv";
        std::ofstream(path, std::ios::binary) << c.bytes;
        const MemoImportRead read = ReadMemoImport(c.kind, path, m_log);
        if (c.firstField.empty()) {
            EXPECT_TRUE(read.rows.empty()) << c.what;
            const std::string kind = c.kind == MemoImportKind::TodoMemo ? "Todo메모" : "통화메모";
            EXPECT_EQ(read.strMessage,
                      "엑셀 - " + kind + " 데이터 가져오기 실패.\n반환값 = -3\n" + kCsvEncodingUnreadableText)
                << c.what;
            continue;
        }
        ASSERT_TRUE(read.strMessage.empty()) << c.what << ": " << read.strMessage;
        ASSERT_EQ(read.rows.size(), 1u) << c.what;
        EXPECT_EQ(read.rows[0][0], c.firstField) << c.what;
        if (c.kind == MemoImportKind::CallMemo) {
            EXPECT_EQ(read.rows[0][2], "홍길동") << c.what;
            EXPECT_EQ(read.rows[0][6], "첫 줄\r\n둘째") << c.what;
        }
    }
}

// The CSV reader of the address-book, call-memo and to-do imports and
// restores: a line break ends a record once it holds as many fields as the
// file's first record (its names line), whatever the file's width.
TEST_F(MemoImportTest, ALineBreakEndsARecordOnceItHoldsTheNamesLinesFields)
{
    using Rows = ImportRows;
    const std::string names10 = "이름,휴대폰,회사전화,집전화,팩스,회사명,부서,직책,이메일,메모\r\n";
    const auto row10 = [](int i, const std::string &memo) {
        return "사람" + std::to_string(i) + ",010-1000-" + std::to_string(1000 + i) + ",02-100-" +
               std::to_string(1000 + i) + ",,,회사,부,장,a" + std::to_string(i) + "@b.kr," + memo + "\r\n";
    };
    const auto fields10 = [](int i, const std::string &memo) {
        return std::vector<std::string>{"사람" + std::to_string(i), "010-1000-" + std::to_string(1000 + i),
                                        "02-100-" + std::to_string(1000 + i), "", "", "회사", "부", "장",
                                        "a" + std::to_string(i) + "@b.kr", memo};
    };
    const std::string names20 =
        "성명,그룹,휴대폰 전화번호,사무실 전화번호,집 전화번호,팩스 전화번호,회사명,부서,직책,담당업무,우편번호,주소,"
        "이메일,인물메모,생년월일,양(1)/음(0),인맥분류,만난상황,추천인,관심사\r\n";
    const std::string callMemoNames =
        "수신번호(내 번호),발신번호,이름,통화메모,진행상태,등록일시,내용,종류(1 개인, 2 공유),통화내역번호\r\n";
    struct Case {
        const char *what;
        int nRecordFields; // the kind's: 20 address book, 9 call memos, 7 to-dos
        std::string text;  // UTF-8; written as it is or in CP949
        bool cp949;
        Rows expected;
    };
    const Case cases[] = {
        {"a user's file of 10 columns: each line one record", 20,
         names10 + row10(1, "메모1") + row10(2, "메모2") + row10(3, "메모3"), false,
         {fields10(1, "메모1"), fields10(2, "메모2"), fields10(3, "메모3")}},
        {"the same file in CP949", 20, names10 + row10(1, "메모1") + row10(2, "메모2") + row10(3, "메모3"), true,
         {fields10(1, "메모1"), fields10(2, "메모2"), fields10(3, "메모3")}},
        {"a quoted memo with a line break stays one field", 20,
         names10 + row10(1, "\"첫 줄\r\n둘째 줄\"") + row10(2, "메모2"), false,
         {fields10(1, "첫 줄\r\n둘째 줄"), fields10(2, "메모2")}},
        {"the program's own file: an unquoted line break in the memo stays in it", 20,
         names20 + "홍길동,/,01012345678,,,,,,,,,,,첫 줄\r\n둘째 줄,19800101,1,,,,\r\n" +
             "김철수,/친구,0212345678,,,,,,,,,,,,,1,,,,관심\r\n",
         true,
         {{"홍길동", "/", "01012345678", "", "", "", "", "", "", "", "", "", "", "첫 줄\r\n둘째 줄", "19800101", "1",
           "", "", "", ""},
          {"김철수", "/친구", "0212345678", "", "", "", "", "", "", "", "", "", "", "", "", "1", "", "", "", "관심"}}},
        {"a to-do backup: the memo's line feeds stay in the first field", 7,
         "메모,X 좌표,Y 좌표,너비,높이,색상,등록일시\r\n할 일\n둘째 줄,10,20,300,300,2,2026-01-01 10:00:00\r\n"
         "다음,1,2,300,300,1,2026-01-02 10:00:00\r\n",
         true,
         {{"할 일\n둘째 줄", "10", "20", "300", "300", "2", "2026-01-01 10:00:00"},
          {"다음", "1", "2", "300", "300", "1", "2026-01-02 10:00:00"}}},
        {"a call-memo backup whose names line has 10 names: records of 9 fields as before", 9,
         callMemoNames + "0212345678,01099998888,홍길동,,,2026-01-01 10:00:00,a\nb,1,0\r\n" +
             "0212345678,,,,,2026-01-02 10:00:00,c,1,7\r\n",
         true,
         {{"0212345678", "01099998888", "홍길동", "", "", "2026-01-01 10:00:00", "a\nb", "1", "0"},
          {"0212345678", "", "", "", "", "2026-01-02 10:00:00", "c", "1", "7"}}},
        {"a later row with fewer fields goes on over its line break", 20, "a,b,c\r\n1,2\r\n3,4,5\r\n6,7,8\r\n",
         false, {{"1", "2\r\n3", "4", "5"}, {"6", "7", "8"}}},
        {"a later row with more fields keeps them all", 20, "a,b,c\r\n1,2,3,4\r\n5,6,7\r\n", false,
         {{"1", "2", "3", "4"}, {"5", "6", "7"}}},
        {"one column: one record a line, no empty one after the last line break", 20, "이름\r\n가\r\n나\r\n", false,
         {{"가"}, {"나"}}},
        {"the names line alone", 20, names10, false, {}},
    };
    for (const Case &c : cases) {
        const std::string path = m_folder + "read.csv";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << (c.cp949 ? Utf8ToCp949(c.text) : c.text);
        }
        Rows rows;
        ASSERT_EQ(LoadFromCsv_Memo(path, c.nRecordFields, rows, m_log), 0) << c.what;
        EXPECT_EQ(rows, c.expected) << c.what;
    }
}

TEST_F(MemoImportTest, CsvOverALimitGivesNothing)
{
    const std::string path = m_folder + "big.csv";
    {
        std::ofstream out(path, std::ios::binary);
        out << "h1,h2\r\n";
        for (int i = 0; i < 20; ++i)
            out << "a,b\r\n";
    }
    SpreadsheetLimits limits;
    limits.nMaxRows = 10;
    ImportRows rows{{"kept"}};
    std::string strError;
    EXPECT_EQ(ReadImportFile(path, 2, rows, strError, m_log, limits), -3);
    EXPECT_EQ(strError, kCsvTooLargeText);
    EXPECT_EQ(rows, (ImportRows{{"kept"}}));
    EXPECT_EQ(ReadImportFile(m_folder + "missing.csv", 2, rows, strError, m_log), -1);
}

// The imports' reader refuses a file where it passes a limit, before the
// rest is read: a cell of any length is not built past the cell limit (even
// when its quote never closes), and the rows kept count their cells and
// texts as a sheet does.
TEST_F(MemoImportTest, CsvIsRefusedWhereItPassesALimit)
{
    SpreadsheetLimits small;
    small.nMaxCellBytes = 100;
    small.nMaxColumns = 5;
    small.nMaxCells = 10;
    small.nMaxTextBytes = 60;
    struct Case {
        const char *what;
        std::string text;
        int result;
    };
    const Case cases[] = {
        {"within every limit", "a,b,c\r\n1,2,3\r\n4,5,6\r\n", 0},
        {"a quoted cell that never closes", "a,b\r\n1,\"" + std::string(1000, 'x'), -3},
        {"a cell past the limit", "a,b\r\n1," + std::string(101, 'x') + "\r\n", -3},
        {"a heading past the columns", "a,b,c,d,e,f\r\n1\r\n", -3},
        {"a row past the columns", "a\r\n1,2,3,4,5,6\r\n", -3},
        {"rows past the cells", "a,b,c\r\n1,2,3\r\n4,5,6\r\n7,8,9\r\n10,11,12\r\n", -3},
        {"rows past the texts", "a,b\r\n" + std::string(40, 'x') + ",1\r\n" + std::string(40, 'y') + ",2\r\n", -3},
    };
    for (const Case &c : cases) {
        const std::string path = m_folder + "limits.csv";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        ImportRows rows{{"kept"}};
        std::string strReason;
        EXPECT_EQ(LoadFromCsv_Memo(path, 20, rows, m_log, small, &strReason), c.result) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(strReason, kCsvTooLargeText) << c.what;
            EXPECT_EQ(rows, (ImportRows{{"kept"}})) << c.what;
        }
    }
}

// A hostile file the user picks costs the imports' reader about what its
// first cell's worth of bytes costs, whatever its size: it is never held
// whole, decoded whole or built past the cell limit before it is refused.
TEST_F(MemoImportTest, HostileCsvIsRefusedWithoutGrowingWithTheFile)
{
    constexpr std::size_t kMiB = 1u << 20;
    const std::string heading = "이름,휴대폰,회사전화,집전화,팩스,회사명,부서,직책,이메일,메모\r\n";
    struct Case {
        const char *what;
        std::string head;    // before the filler
        std::size_t nFiller; // bytes of filler
        char filler;
        bool cp949;
    };
    const Case cases[] = {
        {"a last cell of 60 MiB", heading + "홍길동,010-1234-5678,,,,,,,,", 60 * kMiB, 'x', false},
        {"a quoted memo of 10 MiB that never closes", heading + "홍길동,010-1234-5678,,,,,,,,\"", 10 * kMiB, 'x',
         true},
        {"a row of 20 MiB of commas", heading, 20 * kMiB, ',', false},
        {"20 MiB of line breaks in an unquoted cell", heading + "홍길동,", 20 * kMiB, '\n', true},
    };
    const std::string path = m_folder + "hostile.csv";
    for (const Case &c : cases) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << (c.cp949 ? Utf8ToCp949(c.head) : c.head);
            const std::string block(kMiB, c.filler);
            for (std::size_t written = 0; written < c.nFiller; written += block.size())
                out << block;
        }
        ImportRows rows{{"kept"}};
        std::string strReason;
        ASSERT_TRUE(ResetPeakMemory());
        const long before = PeakMemoryKb();
        const int nRet = LoadFromCsv_Memo(path, 20, rows, m_log, {}, &strReason);
        const long grown = PeakMemoryKb() - before;
        EXPECT_EQ(nRet, -3) << c.what;
        EXPECT_EQ(strReason, kCsvTooLargeText) << c.what;
        EXPECT_EQ(rows, (ImportRows{{"kept"}})) << c.what;
        EXPECT_LT(grown, 4 * 1024) << c.what << ": kB more at the peak while reading";
    }
    fs::remove(path);
}

TEST(DecryptedBackupFolder, PrivateAndRemovedUnlessKept)
{
    const fs::path base = fs::temp_directory_path();
    std::string folder, file;
    {
        CDecryptedBackupFolder scratch(base.string());
        ASSERT_TRUE(scratch.Ok());
        folder = scratch.Folder();
        file = scratch.NewFile(".csv");
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(ModeOf(folder), 0700u);
        EXPECT_EQ(ModeOf(file), 0600u);
        EXPECT_EQ(file.find("user01"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(folder));
    {
        CDecryptedBackupFolder kept(base.string());
        folder = kept.Folder();
        kept.Keep();
    }
    EXPECT_TRUE(fs::exists(folder));
    fs::remove_all(folder);
}

// A folder of a program ended in the middle of a backup or a restore: made
// by a child process that is then killed, with the decrypted file in it.
std::string FolderOfAKilledProgram(const fs::path &base, bool bKeep)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        CDecryptedBackupFolder scratch(base.string());
        std::ofstream(scratch.NewFile(".csv")) << "홍길동,010-1234-5678";
        if (bKeep)
            scratch.Keep();
        const std::string folder = scratch.Folder() + "\n";
        if (::write(fds[1], folder.data(), folder.size()) < 0)
            ::_exit(1);
        ::kill(::getpid(), SIGKILL);
    }
    ::close(fds[1]);
    std::string folder;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        folder += c;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? folder : "";
}

TEST(DecryptedBackupFolder, TheNextFolderRemovesThoseOfEndedProgramsOnly)
{
    const fs::path base = fs::temp_directory_path() / ("udbf-sweep-" + std::to_string(::getpid()));
    fs::create_directories(base);
    // A running program's folder (this one's) and a name of another kind.
    CDecryptedBackupFolder running(base.string());
    fs::create_directories(base / "udbf-other");
    // Made in this order: each new folder clears what ended before it.
    const std::string keptForDiagnosis = FolderOfAKilledProgram(base, true);
    const std::string killed = FolderOfAKilledProgram(base, false);
    ASSERT_FALSE(killed.empty());
    ASSERT_FALSE(keptForDiagnosis.empty());
    ASSERT_TRUE(fs::exists(killed));

    {
        CDecryptedBackupFolder next(base.string());
        ASSERT_TRUE(next.Ok());
    }
    EXPECT_FALSE(fs::exists(killed)) << "the decrypted copy of an ended program stays no longer";
    EXPECT_TRUE(fs::exists(keptForDiagnosis));
    EXPECT_TRUE(fs::exists(running.Folder()));
    EXPECT_TRUE(fs::exists(base / "udbf-other"));
    fs::remove_all(base);
}

} // namespace
