// The long steps of the user's own data at the largest sizes the program
// keeps: the backup to the data server (from the address book's menu, and
// the first one as the options switch the backup on), its restore on a PC
// that has none of it, and the exports of the memos.
#include "long_step.h"

#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CalderSettings.h"
#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "CProgramUserOptDlg.h"
#include "CTellaneService.h"
#include "DemoSeed.h"
#include "MainAreaTabs.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "SeedTexts.h"
#include "UserDataNames.h"
#include "UserDataQuery.h"
#include "addressbook_menu_rules.h"
#include "delivered_files.h"
#include "local_rows.h"
#include "main_window_fixture.h"
#include "popup_menu_probe.h"
#include "restore_floor.h"
#include "schema_upgrade.h"
#include "step_floors.h"
#include "step_roads.h"
#include "text_index.h"
#include "userdata_backup_limits.h"
#include "window_stacking_check.h"

#include <wx/datetime.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace long_steps {

namespace {

using namespace std::chrono_literals;
using hvsim::KoreanSeedText;

constexpr int64_t kFirstLocalMemoNo = 500001;
constexpr int kPersonalBook = 1;

// The personal book at its largest: one group, every entry's texts at the
// longest the entry window takes.
void SeedPersonalBook(CLocalRows &rows, int nEntries)
{
    CAddressGroupTbData group;
    group.m_nAgType = kPersonalBook;
    group.m_llAgNo = 1;
    group.m_strAgName = KoreanSeedText(30, 0);
    Require(rows.Db().AddressGroup_Add(group) == 0, "storing the group");
    CAddressTbData entry;
    entry.m_nAgType = kPersonalBook;
    entry.m_llAgNo = 1;
    entry.m_llArNo = 1;
    entry.m_strArName = KoreanSeedText(30, 0);
    entry.m_strMobilePhone = entry.m_strOfficePhone = entry.m_strHomePhone = entry.m_strFaxPhone = "0101234567890";
    for (std::string *text : {&entry.m_strCompany, &entry.m_strTeam, &entry.m_strBusiness, &entry.m_strAddress,
                              &entry.m_strEMail, &entry.m_strRecommender})
        *text = KoreanSeedText(100, 1);
    entry.m_strTitle = entry.m_strRelatedName = KoreanSeedText(50, 2);
    entry.m_strMemo = entry.m_strHowKnow = entry.m_strFavority = KoreanSeedText(256, 3);
    entry.m_strZipCode = "123456";
    entry.m_strBirthday = "19800101";
    Require(rows.Db().Address_Add(entry) == 0, "storing the entry");
    rows.Copy("Address", "nArNo", 1, 2, nEntries - 1, "nAgType = 1");
}

// The private call memos of every local number, title and text at their
// limits.
void SeedCallMemos(CLocalRows &rows, int nMemos)
{
    CCallMemoTbData memo;
    memo.m_llCallMemoNo = kFirstLocalMemoNo;
    memo.m_nMemoType = 1;
    memo.m_strPeerPhone = "01012345678";
    memo.m_strCallTitle = "홍길동\r\n(010-1234-5678)";
    memo.m_strMemoTitle = KoreanSeedText(30, 4);
    memo.m_strMemo = KoreanSeedText(256, 5);
    memo.m_strProgStatus = "진행 중";
    memo.m_strInsTime = memo.m_strModTime = TodayText() + " 10:00:00";
    Require(rows.Db().CallMemo_Add(memo) == 0, "storing the memo");
    rows.Copy("CallMemo", "nCallMemoNo", kFirstLocalMemoNo, kFirstLocalMemoNo + 1, nMemos - 1);
}

void SeedTodos(CLocalRows &rows, int nTodos)
{
    CTodoMemoTbData todo;
    todo.m_strTodoMemo = KoreanSeedText(2000, 6);
    todo.m_nWidth = todo.m_nHeight = 200;
    Require(rows.Db().TodoMemo_Add(&todo) == 0, "storing the to-do");
    rows.Copy("TodoMemo", "nTodoMemoNo", todo.m_nTodoMemoNo, todo.m_nTodoMemoNo + 1, nTodos - 1);
}

// The most the backup takes of each kind, every text at its longest.
void SeedLargestBackup(IStepWorld &world)
{
    const std::unique_ptr<CLocalRows> rows = LocalRowsOf(world);
    SeedPersonalBook(*rows, kBackupMaxAddressRows);
    SeedCallMemos(*rows, kBackupMaxCallMemoRows);
    SeedTodos(*rows, kBackupMaxTodoRows);
}

// The three backup files of the rows seeded here, as written: the book's
// 48,510,178 bytes, the call memos' 65,999,771 and the to-dos' 20,170,044.
constexpr std::size_t kLargestBackupBytes = 134'679'993;

// A step that carries the largest backup; the pointer shows it at work.
LongStep LargestBackupStep(std::string name)
{
    LongStep step;
    step.name = std::move(name);
    step.nBytesCarried = kLargestBackupBytes;
    step.bShowsWork = true;
    return step;
}

LongStep BackupStep()
{
    auto answers = std::make_shared<std::unique_ptr<CStepAnswers>>();
    LongStep step = LargestBackupStep("UserDataBackup");
    step.prepare = [](IStepWorld &world) {
        SeedLargestBackup(world);
        // The user agreed to the backup in the options.
        world.Main().UserOptions().m_nUseUserDataBackup = 1;
    };
    // The moment the menu's entry was clicked: the finder is asked last
    // just before the click.
    auto clicked = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    step.start = [answers, clicked](IStepWorld &world) {
        *answers = std::make_unique<CStepAnswers>("long_step_UserDataBackup_file_window.png", wxID_OK);
        CHalvickDlg &dlg = world.Main();
        dlg.MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
        dlg.Raise();
        world.PumpUntil([] { return false; }, 0s);
        CAddressbookTree &tree = dlg.AddressbookPage()->Tree();
        const AbTreeNode *root = tree.Model().Root(kPersonalBook);
        Require(root != nullptr, "no personal book");
        const wxRect label = tree.TextRect(root);
        const wxPoint at = tree.ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
        const popup_menu_probe::MenuChoice choice = popup_menu_probe::RightClickMenu(
            at, [clicked, entry = popup_menu_probe::EntryWithId(AbCmd::kBackupNow)](wxMenu &menu) {
                *clicked = std::chrono::steady_clock::now();
                return entry(menu);
            });
        Require(choice.bChosen, "the menu entry was not chosen: " + choice.stage);
    };
    step.ended = [answers](IStepWorld &) { return *answers && (*answers)->Answered("서버에 저장하였습니다."); };
    step.workBegun = [clicked](IStepWorld &) { return *clicked; };
    step.resultShown = [answers](IStepWorld &) {
        return *answers ? (*answers)->ShownAt("서버에 저장하였습니다.")
                        : std::optional<std::chrono::steady_clock::time_point>();
    };
    return step;
}

// 옵션 → 데이터 저장 → "데이터 자동 저장" 사용 → 확인: switching the backup on
// backs the largest data up at once, before the options are saved.
LongStep OptionsBackupSwitchOnStep()
{
    auto answers = std::make_shared<std::unique_ptr<CStepAnswers>>();
    LongStep step = LargestBackupStep("OptionsBackupSwitchOn");
    step.prepare = [](IStepWorld &world) {
        SeedLargestBackup(world);
        CHalvickDlg &dlg = world.Main();
        Require(dlg.UserOptions().m_nUseUserDataBackup == 0, "the backup is on already");
        main_window_test::ClickOn(*dlg.FindWindow(IDC_BTN_OPTIONS));
        Require(
            world.PumpUntil(
                [&dlg] { return dlg.ProgramUserOptWindow() && dlg.ProgramUserOptWindow()->IsShownOnScreen(); }, 30s),
            "the options window does not show");
        CProgramUserOptDlg &options = *dlg.ProgramUserOptWindow();
        main_window_test::ClickOn(*options.FindWindow(CProgramUserOptDlg::IDC_TAB_DATASAVE));
        Require(world.PumpUntil(
                    [&options] { return options.CurrentTab() == 2 && options.BackupOn()->IsShownOnScreen(); }, 30s),
                "the data tab does not show");
        main_window_test::ClickOn(*options.BackupOn());
        Require(world.PumpUntil([&options] { return options.BackupOn()->GetValue(); }, 30s),
                "the backup's choice was not taken");
    };
    step.start = [answers](IStepWorld &world) {
        *answers = std::make_unique<CStepAnswers>("long_step_OptionsBackupSwitchOn_file_window.png", wxID_OK);
        // The runner raised the main window over the options after the
        // preparation, which the user never sees.
        CProgramUserOptDlg &options = *world.Main().ProgramUserOptWindow();
        options.Raise();
        Require(world.PumpUntil([&] { return main_window_test::StackedAbove(options, world.Main()); }, 30s),
                "the options window is not above the main window");
        main_window_test::ClickOn(*options.FindWindow(CProgramUserOptDlg::IDC_OK));
    };
    step.ended = [answers](IStepWorld &) { return *answers && (*answers)->Answered("설정이 변경되었습니다."); };
    return step;
}

long_step_floors::FloorParts RestoreFloor(IStepWorld &world);

// The restore's sizes: the largest, or a part of each when the benchmark
// asks (HALVICK_LONG_STEP_SCALE, above 0 and at most 1) to show that the
// step grows in proportion to its data.
struct RestoreSizes {
    int nEntries = kBackupMaxAddressRows, nCallMemos = kBackupMaxCallMemoRows, nTodos = kBackupMaxTodoRows;
    int nHistory = kLargestHistory, nCompanyBook = kLargestCompanyBook;
    double dScale = 1;
};

RestoreSizes RestoreSizesAsked()
{
    RestoreSizes sizes;
    const char *text = std::getenv("HALVICK_LONG_STEP_SCALE");
    const double dScale = text ? std::atof(text) : 1;
    if (dScale <= 0 || dScale >= 1)
        return sizes;
    const auto part = [dScale](int n) { return std::max(1, static_cast<int>(n * dScale)); };
    sizes = {part(sizes.nEntries), part(sizes.nCallMemos), part(sizes.nTodos),
             part(sizes.nHistory), part(sizes.nCompanyBook), dScale};
    return sizes;
}

// The first-use check after a login on a PC that has none of the user's
// data: every kind of the largest backup comes back from the data server.
LongStep RestoreStep()
{
    const RestoreSizes sizes = RestoreSizesAsked();
    LongStep step = LargestBackupStep("UserDataRestore");
    step.nBytesCarried = static_cast<std::size_t>(kLargestBackupBytes * sizes.dScale);
    step.prepare = [sizes](IStepWorld &world) {
        CHalvickDlg &dlg = world.Main();
        // The login's own check first: without the user's consent to the
        // backup it marks every kind as checked.
        const auto checked = [&dlg] {
            std::string mark;
            for (const char *kind : {"SyncCheck_TodoMemo", "SyncCheck_PriCallMemo", "SyncCheck_PriAddress"})
                if (dlg.GetDB().SysConfig_Get(hvsim::kDemoUser, "USERDATA", kind, mark) != 0 || mark != "1")
                    return false;
            return true;
        };
        Require(world.PumpUntil(checked, 30s), "the login's first-use check did not run");
        dlg.UserOptions().m_nUseUserDataBackup = 1;
        const std::unique_ptr<CLocalRows> rows = LocalRowsOf(world);
        SeedPersonalBook(*rows, sizes.nEntries);
        SeedCallMemos(*rows, sizes.nCallMemos);
        SeedTodos(*rows, sizes.nTodos);
        Require(dlg.UserDataServer_BackupProcess(false, false, false) == 0, "the backup was not stored");
        // Another PC: the tables empty, their text indexes too (the entries
        // of the rows deleted here would be merged away in the middle of
        // the restore), no kind checked there yet.
        for (const char *table : {"Address", "AddressGroup", "CallMemo", "TodoMemo"})
            rows->Clear(table);
        for (const char *index : {"Address_fts", "CallMemo_fts"})
            Require(rows->Db().ExecQuery(std::string("INSERT INTO ") + index + "(" + index + ") VALUES('delete-all')"),
                    std::string("emptying ") + index);
        Require(rows->Db().SysConfig_DelByPrefix(hvsim::kDemoUser, "USERDATA", "SyncCheck_") == 0,
                "the first-use marks were not cleared");
        // What that PC holds already once its login has downloaded it: the
        // largest histories and company book.
        SeedStoredCalls(*rows, sizes.nHistory);
        SeedStoredMessages(*rows, sizes.nHistory);
        SeedStoredCompanyBook(*rows, sizes.nCompanyBook);
    };
    // The check as the login's timer starts it.
    step.start = [](IStepWorld &world) { world.Main().SetTimer(TIMER_USERDATA_SYNCCHECK, 10); };
    step.ended = [sizes](IStepWorld &world) {
        return !InsideNestedLoop() && CountRows(world, "TodoMemo") == sizes.nTodos &&
               CountRows(world, "CallMemo") == sizes.nCallMemos &&
               CountRows(world, "Address") == sizes.nEntries + sizes.nCompanyBook;
    };
    step.floor = RestoreFloor;
    return step;
}

// The restore's floor: each kind's backup fetched from the data server as
// the program asks for it, deciphered and decoded, and the rows the restore
// stored (the personal book's groups and entries, the call memos, the
// to-dos; read from the program's file beforehand, not counted) written
// into a fresh data file, a transaction a kind, through the layout's
// indexes and text indexes, the cheapest way.
long_step_floors::FloorParts RestoreFloor(IStepWorld &world)
{
    using long_step_floors::FloorRows;
    CHalvickDlg &dlg = world.Main();
    long_step_floors::RestoreFloorWork work;
    work.baseUrl =
        "http://" + dlg.StartValues().servers.Host() + ":" + std::to_string(dlg.StartValues().servers.Port());
    work.cipherIdentifier = std::string(kDefaultCipherIdentifier);
    work.llMiSeqNo = dlg.GetService().GetMiSeqNo();
    const std::string user = hvsim::kDemoUser;
    for (const std::string_view kind : {kKindPriAddress, kKindPriCallMemo, kKindTodoMemo})
        work.downloads.push_back(std::string(kUserDataDownloadPath) + "?miSeqNo=" + std::to_string(work.llMiSeqNo) +
                                 "&userId=" + UserDataQueryValue(user) + "&fileName=" +
                                 UserDataQueryValue(UserDataServerFileName(work.llMiSeqNo, user, kind)));
    work.freshFile = FreshDataFile(world.Folder() / "restore_floor");
    work.scratchFolder = (world.Folder() / "restore_floor_store").string();
    {
        const long_step_floors::SqliteDb program = long_step_floors::OpenSqlite(
            (std::filesystem::path(dlg.GetDB().GetDBFolder()) / "Halvick.dat").string(), true);
        const auto read = [&](const char *table, const char *where) {
            return long_step_floors::ReadRows(program.get(), table, where, {user});
        };
        work.kinds.push_back({"book",
                              {read("AddressGroup", "szUserID = ? AND nAgType = 1"),
                               read("Address", "szUserID = ? AND nAgType = 1")},
                              {{}, IndexPlanOf(TextIndexTable::Address)}});
        work.kinds.push_back(
            {"call_memos", {read("CallMemo", "szUserID = ?")}, {IndexPlanOf(TextIndexTable::CallMemo)}});
        work.kinds.push_back({"todos", {read("TodoMemo", "szUserID = ?")}, {}});
    }
    for (const long_step_floors::RestoredKind &kind : work.kinds)
        work.records.push_back(kind.tables.back().rows.size());
    return long_step_floors::RestoreFloor(work);
}

} // namespace

std::vector<LongStep> UserDataSteps()
{
    // The workbooks written: a call memo's row is about 420 bytes, a to-do
    // memo's 2,060.
    std::vector<LongStep> steps;
    steps.push_back(BackupStep());
    steps.push_back(RestoreStep());
    steps.push_back(OptionsBackupSwitchOnStep());
    steps.push_back(ExportStep(
        "CallMemoExport", kBackupMaxCallMemoRows * kBackupCallMemoRowMaxBytes, MAINTAB_CALLMEMO,
        [](IStepWorld &world) { SeedCallMemos(*LocalRowsOf(world), kBackupMaxCallMemoRows); },
        "통화메모를 내보내기 완료하였습니다.", "통화메모"));
    steps.push_back(ExportStep(
        "TodoMemoExport", kBackupMaxTodoRows * kBackupTodoRowMaxBytes, MAINTAB_TODOMEMO,
        [](IStepWorld &world) { SeedTodos(*LocalRowsOf(world), kBackupMaxTodoRows); },
        "Todo메모를 내보내기 완료하였습니다.", "Todo메모"));
    return steps;
}

} // namespace long_steps
