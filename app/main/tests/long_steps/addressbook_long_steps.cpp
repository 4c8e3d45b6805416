// The address book's long steps: the company book's refresh, the personal
// book's backup to the service (at the 10,000 entries the service keeps and
// at the 30,000 the program allows, which the service refuses) and its
// restore, each with every text of every entry at its limit.
#include "long_step.h"

#include "CAddressbookBackupDlg.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "CQDBManager.h"
#include "CTellaneService.h"
#include "DemoSeed.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "SeedTexts.h"
#include "addressbook_menu_rules.h"
#include "company_book_floor.h"
#include "floor_sqlite.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "popup_menu_probe.h"
#include "step_floors.h"
#include "window_stacking_check.h"

#include <filesystem>
#include <memory>

namespace long_steps {

namespace {

using namespace std::chrono_literals;

constexpr int kBookPersonal = 1;
constexpr int kBookCompany = 3;
constexpr int kCompanyEntries = 50000;
// The most the service keeps in a backup, and the most a personal book holds.
constexpr int kBackupEntries = 10000;
constexpr int kPersonalBookEntries = 30000;
// What the service sends of the full company book's resend, as measured on
// the wire: the events of its 50,000 entries. (The entry list the program
// counts the copy against is 134,419,217 bytes more; it is counted as it is
// read, not kept.)
constexpr std::size_t kCompanyRedownloadBytes = 122208462;

constexpr char kBackupDone[] = "개인 주소록 백업을 완료하였습니다.";
constexpr char kBackupOverTheLimit[] =
    "개인 주소록 백업을 실패하였습니다.\n개인주소록은 최대 10000건까지 백업이 가능합니다.";
constexpr char kRestoreDone[] = "개인 주소록 복원을 완료하였습니다.";

CAddressbookTree &Tree(IStepWorld &world)
{
    return world.Main().AddressbookPage()->Tree();
}

std::string RootLabel(IStepWorld &world, int nAgType)
{
    const AbTreeNode *root = Tree(world).Model().Root(nAgType);
    return root ? root->strLabel : std::string();
}

// Right-clicks a book's root on the address-book page and picks a command.
void ChooseOnRoot(IStepWorld &world, int nAgType, int command)
{
    world.Main().MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
    world.Main().Raise();
    world.PumpUntil([] { return false; }, 0s);
    const AbTreeNode *root = Tree(world).Model().Root(nAgType);
    Require(root != nullptr, "no root of book " + std::to_string(nAgType));
    const wxRect label = Tree(world).TextRect(root);
    const wxPoint at = Tree(world).ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
    const popup_menu_probe::MenuChoice choice =
        popup_menu_probe::RightClickMenu(at, popup_menu_probe::EntryWithId(command));
    Require(choice.bChosen, "the menu entry was not chosen: " + choice.stage);
}

// A book of the program's data file with count entries at the top of the
// book, numbered from llFirstNo, every text at the longest the entry window
// takes it (as the simulator seeds its books), shown on the page.
void FillBook(IStepWorld &world, int nAgType, int count, int64_t llFirstNo)
{
    CQDBManager &db = world.Main().GetDB();
    {
        CDbTransaction tx(db, "long step");
        for (int i = 1; i <= count; ++i) {
            const std::string number = std::to_string(i);
            CAddressTbData e;
            e.m_strUserID = hvsim::kDemoUser;
            e.m_nAgType = nAgType;
            e.m_llArNo = llFirstNo + i - 1;
            e.m_strArName = hvsim::KoreanSeedText(30 - number.size(), i) + number;
            for (std::string *phone : {&e.m_strMobilePhone, &e.m_strOfficePhone, &e.m_strHomePhone, &e.m_strFaxPhone})
                *phone = "010" + std::string(10 - number.size(), '0') + number;
            e.m_strCompany = hvsim::KoreanSeedText(100, i);
            e.m_strTeam = hvsim::KoreanSeedText(100, i + 1);
            e.m_strTitle = hvsim::KoreanSeedText(50, i + 2);
            e.m_strBusiness = hvsim::KoreanSeedText(100, i + 3);
            e.m_strZipCode = "123456";
            e.m_strAddress = hvsim::KoreanSeedText(100, i + 4);
            e.m_strEMail = hvsim::KoreanSeedText(100, i + 5);
            e.m_strMemo = hvsim::KoreanSeedText(256, i + 6);
            e.m_strBirthday = "19800101";
            e.m_strRelatedName = hvsim::KoreanSeedText(50, i + 7);
            e.m_strHowKnow = hvsim::KoreanSeedText(256, i + 8);
            e.m_strRecommender = hvsim::KoreanSeedText(100, i + 9);
            e.m_strFavority = hvsim::KoreanSeedText(256, i + 10);
            e.m_strInsTime = e.m_strModTime = "2026-12-01 10:00:00";
            Require(db.Address_Add(e) == 0, "entry " + number + " was not stored");
        }
        Require(tx.Commit(), "the book was not stored");
    }
    world.Main().AddressbookPage()->Addressbook_Reload(false);
}

void FillPersonalBook(IStepWorld &world, int count)
{
    FillBook(world, kBookPersonal, count, 100001);
    Require(RootLabel(world, kBookPersonal) == "개인주소록 (" + std::to_string(count) + ")",
            "the page shows " + RootLabel(world, kBookPersonal));
}

// The confirmation window of the personal backup or restore, opened from
// the export or import button's menu of the address-book page.
wxWeakRef<CAddressbookBackupDlg> OpenBackupConfirmation(IStepWorld &world, int menuId)
{
    world.Main().MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
    world.Main().Raise();
    CAddressbookMngDlg &page = *world.Main().AddressbookPage();
    wxCommandEvent pick(wxEVT_MENU, menuId);
    pick.SetEventObject(&page);
    page.ProcessWindowEvent(pick);
    wxWeakRef<CAddressbookBackupDlg> confirm;
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *dlg = dynamic_cast<CAddressbookBackupDlg *>(w))
            confirm = dlg;
    Require(confirm, "no confirmation window");
    Require(world.PumpUntil([&] { return confirm && confirm->IsShownOnScreen(); }, 30s),
            "the confirmation window does not show");
    return confirm;
}

// What a backup or restore step keeps between its parts: its confirmation
// window and the boxes it showed.
struct BackupRoad {
    wxWeakRef<CAddressbookBackupDlg> confirm;
    std::unique_ptr<MessageBoxAnswerer> boxes;
};

// "확인" of the confirmation window, clicked through the display server.
// The window is raised first: the runner raised the main window over it
// after the preparation, which the user never sees.
void Confirm(IStepWorld &world, BackupRoad &road)
{
    Require(road.confirm, "the confirmation window is gone");
    road.confirm->Raise();
    Require(world.PumpUntil(
                [&] { return road.confirm && main_window_test::StackedAbove(*road.confirm, world.Main()); }, 30s),
            "the confirmation window is not above the main window");
    road.boxes = std::make_unique<MessageBoxAnswerer>();
    main_window_test::ClickOn(*road.confirm->FindWindow(CAddressbookBackupDlg::IDC_BTN_OK));
}

// Whether the step's closing box came, holding text.
bool Answered(const BackupRoad &road, const std::string &text)
{
    if (!road.boxes || road.boxes->boxes.empty() || road.confirm)
        return false;
    const std::string &shown = road.boxes->boxes.front();
    Require(shown.compare(0, text.size(), text) == 0, "the step ended with \"" + shown + "\"");
    return true;
}

// The account whose company book the floor of 다시 내려받기 asks for: of the
// demo account's service key, so that its company book is the step's, and
// the program's own login stays as it is.
constexpr const char kFloorUser[] = "floor02";
constexpr const char kFloorPassword[] = "floor1234!";
constexpr const char kFloorClient[] = "0f1002a3b4c5d6e7f8091a2b3c4d5e70";

// The floor of 다시 내려받기: the same book asked for again and gathered by an
// account of its own, and the book the program stored (read from its file
// beforehand, not counted) put in place of the same book in a fresh data
// file, the cheapest way (bench/long_step_floors).
long_step_floors::FloorParts RedownloadFloor(IStepWorld &world)
{
    LogInFloorAccount(world, kFloorUser, kFloorPassword, kFloorClient);
    long_step_floors::CompanyBookFloorWork work;
    work.baseUrl = "http://127.0.0.1:" + std::to_string(world.Main().StartValues().tellaneSim.port);
    work.clientId = kFloorClient;
    work.nAgType = kBookCompany;
    work.user = hvsim::kDemoUser;
    {
        const long_step_floors::SqliteDb program = long_step_floors::OpenSqlite(
            (std::filesystem::path(world.Main().GetDB().GetDBFolder()) / "Halvick.dat").string(), true);
        const std::string where = "szUserID = ? AND nAgType = " + std::to_string(kBookCompany);
        work.groups = long_step_floors::ReadRows(program.get(), "AddressGroup", where, {work.user});
        work.entries = long_step_floors::ReadRows(program.get(), "Address", where, {work.user});
    }
    work.index = IndexPlanOf(TextIndexTable::Address);
    // The book the PC held: the same rows.
    work.preparedFile = FreshDataFile(world.Folder() / "redownload_floor");
    long_step_floors::StoreRows(work.preparedFile,
                                {{{}, {}, &work.groups, nullptr}, {{}, {}, &work.entries, &work.index}},
                                long_step_floors::InsertShape::RowAStatement, long_step_floors::IndexShape::RowByRow);
    work.scratchFolder = (world.Folder() / "redownload_floor_store").string();
    return long_step_floors::CompanyBookRedownloadFloor(work);
}

LongStep PersonalBackup(std::string name, int count, std::size_t nRequestBytes, std::string closingText)
{
    auto road = std::make_shared<BackupRoad>();
    LongStep step;
    step.name = std::move(name);
    step.nBytesCarried = nRequestBytes;
    step.bShowsWork = true;
    step.prepare = [road, count](IStepWorld &world) {
        FillPersonalBook(world, count);
        road->confirm = OpenBackupConfirmation(world, CAddressbookMngDlg::ID_MENU_EXPORT_CLOUD);
    };
    step.start = [road](IStepWorld &world) { Confirm(world, *road); };
    step.ended = [road, closingText](IStepWorld &) { return Answered(*road, closingText); };
    return step;
}

} // namespace

std::vector<LongStep> AddressbookSteps()
{
    std::vector<LongStep> steps;
    {
        LongStep step;
        step.name = "CompanyBookRefresh";
        step.bShowsWork = true;
        // The service's answer for 50,000 entries of the seeded texts, as
        // measured on the wire (the group list's answer is a few bytes).
        step.nBytesCarried = 20238923;
        // The answer's entries are read into result objects of about four
        // times their text on the wire before the book is stored.
        step.nMemoryAllowance = 3 * step.nBytesCarried;
        // The book the PC holds already, downloaded by the same refresh:
        // the step replaces every entry of it.
        step.prepare = [](IStepWorld &world) {
            Json::Value seed(Json::objectValue);
            seed["kind"] = kBookCompany;
            seed["count"] = kCompanyEntries;
            world.Admin("seed-addresses", seed);
            ChooseOnRoot(world, kBookCompany, AbCmd::kReGet);
            Require(world.PumpUntil(
                        [&] {
                            return !InsideNestedLoop() && RootLabel(world, kBookCompany) ==
                                                              "사내주소록 (" + std::to_string(kCompanyEntries) + ")";
                        },
                        300s),
                    "the company book was not stored first");
        };
        step.start = [](IStepWorld &world) { ChooseOnRoot(world, kBookCompany, AbCmd::kReGet); };
        step.ended = [](IStepWorld &world) {
            return RootLabel(world, kBookCompany) == "사내주소록 (" + std::to_string(kCompanyEntries) + ")";
        };
        steps.push_back(std::move(step));
    }
    {
        // 사내주소록 다시 내려받기 over the fullest company book: the service
        // sends the whole book again as synchronisation events, which the
        // program gathers aside, checks against the service's own count and
        // stores in place of the book it held. The step runs from 예 to the
        // question until the tree stands again, the progress window showing
        // throughout.
        struct Road {
            std::unique_ptr<MessageBoxAnswerer> boxes;
            bool bAnswered = false;
        };
        auto road = std::make_shared<Road>();
        LongStep step;
        step.name = "CompanyBookRedownload";
        step.bShowsWork = true;
        step.nBytesCarried = kCompanyRedownloadBytes;
        step.prepare = [](IStepWorld &world) {
            Json::Value seed(Json::objectValue);
            seed["kind"] = kBookCompany;
            seed["count"] = kCompanyEntries;
            seed["full"] = true;
            const Json::Value added = world.Admin("seed-addresses", seed);
            FillBook(world, kBookCompany, kCompanyEntries, std::stoll(added["first"].asString()));
            Require(RootLabel(world, kBookCompany) == "사내주소록 (" + std::to_string(kCompanyEntries) + ")",
                    "the page shows " + RootLabel(world, kBookCompany));
        };
        step.start = [road](IStepWorld &world) {
            road->boxes = std::make_unique<MessageBoxAnswerer>(MessageBoxAnswerer::Answer::Click, wxID_YES);
            road->boxes->onBox = [road, &world](CMessageBox &) {
                if (road->bAnswered)
                    return;
                road->bAnswered = true;
                world.MarkBegun();
            };
            ChooseOnRoot(world, kBookCompany, AbCmd::kReSync);
        };
        step.ended = [road](IStepWorld &world) {
            if (!road->bAnswered || InsideNestedLoop() ||
                world.Main().GetService().Addressbook().Sync().Redownload().Active())
                return false;
            Require(road->boxes->boxes.size() == 1, "the step ended with \"" + road->boxes->boxes.back() + "\"");
            return RootLabel(world, kBookCompany) == "사내주소록 (" + std::to_string(kCompanyEntries) + ")";
        };
        step.floor = RedownloadFloor;
        steps.push_back(std::move(step));
    }
    // The request of the backup document, as measured on the wire.
    steps.push_back(PersonalBackup("PersonalBackup10000", kBackupEntries, 39039357, kBackupDone));
    steps.push_back(PersonalBackup("PersonalBackup30000", kPersonalBookEntries, 117219357, kBackupOverTheLimit));
    {
        auto road = std::make_shared<BackupRoad>();
        LongStep step;
        step.name = "PersonalRestore10000";
        step.bShowsWork = true;
        // The service's answer of the restored book's entries, as measured
        // on the wire.
        step.nBytesCarried = 26899217;
        step.prepare = [road](IStepWorld &world) {
            FillPersonalBook(world, kBackupEntries);
            MessageBoxAnswerer boxes;
            world.Main().GetService().Addressbook().OnBackupConfirmed(1);
            Require(boxes.boxes == std::vector<std::string>{kBackupDone}, "the backup to restore was not made");
            road->confirm = OpenBackupConfirmation(world, CAddressbookMngDlg::ID_MENU_IMPORT_CLOUD);
        };
        step.start = [road](IStepWorld &world) { Confirm(world, *road); };
        step.ended = [road](IStepWorld &world) {
            return Answered(*road, kRestoreDone) &&
                   RootLabel(world, kBookPersonal) == "개인주소록 (" + std::to_string(kBackupEntries) + ")";
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

} // namespace long_steps
