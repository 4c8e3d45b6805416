// A user's own comma-separated file of 10 columns (이름, 휴대폰, 회사전화,
// …, 메모) imported through the address-book page of a logged-in main window
// against the simulator, as the user does it: 주소록 → 가져오기 → EXCEL
// 가져오기 → the file typed into the file window → the wizard's four steps
// (the columns named by their headings' menus, the duplicate of an entry
// already in the book overwritten) → done. 200 rows in UTF-8 or in CP949,
// with or without a line break inside a quoted memo: the book holds the 200
// entries with their names and numbers. Under the program's Korean locale
// the last step's list of groups to add (empty, or with a group) is drawn
// whole each time the step comes up. A workbook whose sheet holds a single
// value opens no wizard: the page says there is nothing to import. An
// export into a folder that takes no new file says why in Korean, the
// book's name with its particle. Screenshots of every window on the way
// are left in the build folder.
#include "CAddressbookExportDlg.h"
#include "CDataListCtrl.h"
#include "CFlatHeaderCtrl.h"
#include "CMainAreaDlg.h"
#include "CSideBarMenu.h"
#include "CUiLocale.h"
#include "MainAreaTabs.h"
#include "ModalWindows.h"
#include "ScreenCapture.h"
#include "SorrelIds.h"
#include "TestMount.h"
#include "SpreadsheetWriter.h"
#include "addressbook_page_fixture.h"
#include "cp949.h"
#include "file_window_typer.h"
#include "gtk_symbols.h"
#include "message_box_answerer.h"
#include "module_folder.h"
#include "text_util.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

namespace {

using namespace main_window_test;

constexpr int kRows = 200;
// The existing entry the file repeats: the wizard's third step offers it.
constexpr int kDuplicateRow = 5;

std::string Name(int i) { return "사람" + std::to_string(i); }
std::string Mobile(int i) { return "010-1000-" + std::to_string(1000 + i); }
std::string Office(int i) { return "02-300-" + std::to_string(1000 + i); }
// Every tenth memo of a file with line breaks holds one, quoted.
bool MemoHasLineBreak(bool bLineBreaks, int i) { return bLineBreaks && i % 10 == 3; }
std::string Memo(bool bLineBreaks, int i)
{
    return MemoHasLineBreak(bLineBreaks, i) ? "메모" + std::to_string(i) + "\r\n둘째 줄" : "메모" + std::to_string(i);
}

// The file as a spreadsheet of this platform or a Korean Windows saves it.
std::string UserFileText(bool bLineBreaks)
{
    std::string text = "이름,휴대폰,회사전화,집전화,팩스,회사명,부서,직책,이메일,메모\r\n";
    for (int i = 1; i <= kRows; ++i) {
        const std::string memo = Memo(bLineBreaks, i);
        text += Name(i) + "," + Mobile(i) + "," + Office(i) + ",,,회사" + std::to_string(i) + ",영업부,과장,p" +
                std::to_string(i) + "@example.kr," + (MemoHasLineBreak(bLineBreaks, i) ? "\"" + memo + "\"" : memo) +
                "\r\n";
    }
    return text;
}

struct ImportCase {
    const char *name;
    bool bCp949;
    bool bLineBreaks;
};
void PrintTo(const ImportCase &c, std::ostream *os) { *os << c.name; }

// The heading each of the file's columns takes in the first step, by the
// index of its item in the heading's menu (the fields in their order, then
// "선택 안 함"). The wizard lists 20 columns under the headings of its own
// file, and a heading that two columns bear counts for the later one: the
// e-mail and the memo would count for the empty columns 13 and 14, beyond
// the list's visible width, so they are left out here.
const std::vector<std::pair<int, int>> &ColumnChoices()
{
    static const std::vector<std::pair<int, int>> choices = {
        {2, 2},  // 휴대폰 → 휴대폰 전화번호
        {3, 3},  // 회사전화 → 사무실 전화번호
        {4, 20}, // 집전화 (empty)
        {5, 20}, // 팩스 (empty)
        {6, 6},  // 회사명
        {7, 7},  // 부서
        {8, 8},  // 직책
        {9, 20}, // 이메일
        {10, 20}, // 메모
    };
    return choices;
}

constexpr int kDepartmentColumn = 7;
constexpr int kGroupItem = 1;

wxPoint CentreOf(const wxRect &r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

void ClickAt(const wxPoint &at)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    sim.MouseClick();
}

class AddressImportTest : public AddressbookPageFixture, public ::testing::WithParamInterface<ImportCase> {};

// A top-level window of the program (or of the wizard's library) shown with
// that title.
wxTopLevelWindow *ShownWindowTitled(const std::string &title)
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *top = dynamic_cast<wxTopLevelWindow *>(w);
            top && top->IsShownOnScreen() && top->GetTitle() == wxString::FromUTF8(title))
            return top;
    return nullptr;
}

template <class T> T *ShownTopLevel()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *found = dynamic_cast<T *>(w); found && found->IsShownOnScreen())
            return found;
    return nullptr;
}

CDataListCtrl *ListOf(wxWindow *step, int id = SorrelIds::kList)
{
    return step ? dynamic_cast<CDataListCtrl *>(step->FindWindow(id)) : nullptr;
}

// Plays the user from the import menu to the wizard's end: each tick does
// the next thing the screen asks for. Every box is answered by a click on
// its default button (yes to the duplicate test).
class ImportDriver : public wxTimer {
public:
    // restarts: how many times the last step's "초기 화면" is clicked before
    // its "완료".
    // departmentAsGroup: the file's 부서 column is named 그룹, so that its
    // one department becomes a group to add.
    ImportDriver(std::string path, std::string shotPrefix, int restarts = 0, bool departmentAsGroup = false)
        : m_files(path, shotPrefix), m_strShot(std::move(shotPrefix)), m_nRestarts(restarts),
          m_bDepartmentAsGroup(departmentAsGroup)
    {
    }

    // The wizard is not expected: its first step is closed as soon as it
    // shows, and the driver is done.
    void StopAtTheWizard() { m_bStopAtWizard = true; }

    void Notify() override
    {
        if (m_bBusy || m_phase == Phase::Done)
            return;
        m_bBusy = true;
        Step();
        m_bBusy = false;
    }

    bool Done() const { return m_phase == Phase::Done; }
    // Whether a box of this pass through the steps said it.
    bool Seen(const std::string &part) const
    {
        for (size_t i = m_nPassFirstBox; i < boxes.size(); ++i)
            if (boxes[i].find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> boxes;
    bool bWizardOpened = false;
    // What the first step listed: its rows, and each row's cells.
    long nListed = -1;
    std::vector<std::vector<std::string>> listed;
    std::string strStep3Choice;
    long nStep4Adds = -1, nStep4Overwrites = -1, nStep4Groups = -1;
    // What the screen showed inside the list of groups to add each time the
    // last step came up, as the step drew it.
    std::vector<wxImage> groupLists;

private:
    enum class Phase { Menu, FileWindow, Step1, Step2, Step3, Step4, Done };

    void Shot(wxWindow &window, const std::string &name)
    {
        window.Refresh();
        window.Update();
        SaveWindowScreenshot(window.GetScreenRect(), TestOutputFolder() + "/" + m_strShot + name + ".png");
    }

    bool AnswerBox()
    {
        auto *box = ShownTopLevel<wxGenericMessageDialog>();
        if (box == nullptr)
            return false;
        // A new box may take the place in memory of the one before.
        const std::string text = box->GetMessage().utf8_string();
        if (box != m_lastBox || text != m_strLastBox) {
            m_lastBox = box;
            m_strLastBox = text;
            m_nBoxTicks = 0;
            boxes.push_back(text);
            return true;
        }
        if (m_nBoxTicks == 0)
            Shot(*box, "box" + std::to_string(boxes.size()));
        // A click a busy display lost is given again after a while.
        if (m_nBoxTicks++ % 20 == 0) {
            for (int id : {wxID_YES, wxID_OK})
                if (wxWindow *button = box->FindWindow(id)) {
                    ClickAt(CentreOf(button->GetScreenRect()));
                    break;
                }
        }
        return true;
    }

    void Step()
    {
        if (AnswerBox())
            return;
        switch (m_phase) {
        case Phase::Menu:
            // The drop-down of 가져오기: its first item, by the keys.
            if (OpenPopupMenu() != nullptr) {
                wxUIActionSimulator sim;
                sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
                m_phase = Phase::FileWindow;
            }
            return;
        case Phase::FileWindow:
            if (m_files.Tick())
                m_phase = Phase::Step1;
            return;
        case Phase::Step1:
            Step1();
            return;
        case Phase::Step2:
            Step2();
            return;
        case Phase::Step3:
            Step3();
            return;
        case Phase::Step4:
            Step4();
            return;
        case Phase::Done:
            return;
        }
    }

    void Step1()
    {
        wxTopLevelWindow *step = ShownWindowTitled("주소록 가져오기 - 가져오기할 주소록 리스트 선택");
        if (m_bStopAtWizard) {
            if (step != nullptr) {
                bWizardOpened = true;
                Shot(*step, "step1");
                step->Close();
                m_phase = Phase::Done;
            }
            return;
        }
        CDataListCtrl *list = ListOf(step);
        if (!list || !Seen("데이터 불러오기를 완료 했습니다."))
            return;
        if (nListed < 0) {
            nListed = list->GetItemCount();
            for (long row = 0; row < nListed; ++row) {
                std::vector<std::string> cells;
                for (int c = 1; c <= 10; ++c)
                    cells.push_back(list->GetCellText(row, c));
                listed.push_back(std::move(cells));
            }
            Shot(*step, "step1");
        }
        const auto &choices = ColumnChoices();
        if (m_nChoice < choices.size()) {
            const int column = choices[m_nChoice].first;
            const int item =
                m_bDepartmentAsGroup && column == kDepartmentColumn ? kGroupItem : choices[m_nChoice].second;
            // The headings' menu is a popup of the step's own.
            CSideBarMenu *menu = nullptr;
            for (wxWindow *child : step->GetChildren())
                if (auto *found = dynamic_cast<CSideBarMenu *>(child); found && found->IsShownOnScreen())
                    menu = found;
            if (!m_bMenuAsked) {
                const wxRect r = list->GetHeader()->GetItemRect(column);
                ClickAt(list->GetHeader()->ClientToScreen(CentreOf(r)));
                m_bMenuAsked = true;
            } else if (menu != nullptr && !m_bItemClicked) {
                if (m_nChoice == 0)
                    Shot(*menu, "step1_heading_menu");
                ClickAt(menu->ClientToScreen(CentreOf(menu->GetItemRect(item))));
                m_bItemClicked = true;
            } else if (menu == nullptr && m_bItemClicked) {
                ++m_nChoice;
                m_bMenuAsked = m_bItemClicked = false;
            }
            return;
        }
        if (m_nTicks++ == 0) {
            list->GetHeader()->Refresh();
            Shot(*step, "step1_named");
            ClickAt(CentreOf(step->FindWindow(SorrelIds::kStep1Next)->GetScreenRect()));
            m_nTicks = 0;
            m_phase = Phase::Step2;
        }
    }

    void Step2()
    {
        wxTopLevelWindow *step = ShownWindowTitled("주소록 가져오기 - 주소록 그룹 선택");
        CDataListCtrl *list = ListOf(step);
        if (!list || list->GetItemCount() == 0 || !Seen("그룹 지정이나 변경이 필요한"))
            return;
        const long last = list->GetItemCount() - 1;
        if (m_nTicks == 0) {
            Shot(*step, "step2");
            ClickAt(CentreOf(step->FindWindow(SorrelIds::kStep2SelectAll)->GetScreenRect()));
            m_nTicks = 1;
        } else if (m_nTicks == 1 && list->IsRowChecked(0) && list->IsRowChecked(last)) {
            ClickAt(CentreOf(step->FindWindow(SorrelIds::kStep2Next)->GetScreenRect()));
            m_nTicks = 0;
            m_phase = Phase::Step3;
        }
    }

    void Step3()
    {
        // Without a duplicate the wizard goes on to its last step.
        if (ShownWindowTitled("주소록 가져오기 - 최종 결과 확인")) {
            m_phase = Phase::Step4;
            return;
        }
        wxTopLevelWindow *step = ShownWindowTitled("주소록 가져오기 - 이미 등록된 주소록 검사");
        CDataListCtrl *list = ListOf(step);
        if (!list || list->GetItemCount() == 0 || !Seen("기존 주소록에 이미 등록된"))
            return;
        if (m_nTicks == 0) {
            wxRect row;
            list->GetList()->GetItemRect(0, row);
            ClickAt(list->GetList()->ClientToScreen(wxPoint(row.x + 200, row.y + row.height / 2)));
            m_nTicks = 1;
        } else if (m_nTicks == 1 && list->IsRowChecked(0)) {
            ClickAt(CentreOf(step->FindWindow(SorrelIds::kStep3Overwrite)->GetScreenRect()));
            m_nTicks = 2;
        } else if (m_nTicks == 2 && list->GetCellText(0, 1) == "덮어쓰기") {
            strStep3Choice = list->GetCellText(0, 1);
            Shot(*step, "step3");
            ClickAt(CentreOf(step->FindWindow(SorrelIds::kStep3Next)->GetScreenRect()));
            m_nTicks = 0;
            m_phase = Phase::Step4;
        }
    }

    void Step4()
    {
        wxTopLevelWindow *step = ShownWindowTitled("주소록 가져오기 - 최종 결과 확인");
        CDataListCtrl *adds = ListOf(step, SorrelIds::kStep4Adds);
        CDataListCtrl *overwrites = ListOf(step, SorrelIds::kStep4Overwrites);
        CDataListCtrl *groups = ListOf(step, SorrelIds::kStep4Groups);
        if (!adds || !overwrites || !groups || adds->GetItemCount() == 0)
            return;
        // A few ticks for the display to settle; no refresh asked for, so
        // that what is read is what the step drew by itself.
        if (m_nTicks++ < 4)
            return;
        m_nTicks = 0;
        nStep4Adds = adds->GetItemCount();
        nStep4Overwrites = overwrites->GetItemCount();
        nStep4Groups = groups->GetItemCount();
        const wxRect inside(groups->ClientToScreen(wxPoint(0, 0)), groups->GetClientSize());
        groupLists.push_back(CaptureScreen(inside));
        const std::string pass = std::to_string(groupLists.size());
        SaveWindowScreenshot(step->GetScreenRect(),
                             TestOutputFolder() + "/" + m_strShot + "step4_pass" + pass + ".png");
        if (static_cast<int>(groupLists.size()) <= m_nRestarts) {
            // Back to the first step, its headings as they were.
            ClickAt(CentreOf(step->FindWindow(SorrelIds::kStep4Restart)->GetScreenRect()));
            m_nChoice = 0;
            m_bMenuAsked = m_bItemClicked = false;
            m_nPassFirstBox = boxes.size();
            m_phase = Phase::Step1;
            return;
        }
        Shot(*step, "step4");
        ClickAt(CentreOf(step->FindWindow(SorrelIds::kStep4Finish)->GetScreenRect()));
        m_phase = Phase::Done;
    }

    FileWindowTyper m_files;
    const std::string m_strShot;
    const int m_nRestarts;
    const bool m_bDepartmentAsGroup;
    size_t m_nPassFirstBox = 0;
    Phase m_phase = Phase::Menu;
    bool m_bBusy = false;
    int m_nTicks = 0;
    size_t m_nChoice = 0;
    bool m_bMenuAsked = false, m_bItemClicked = false;
    bool m_bStopAtWizard = false;
    wxWindow *m_lastBox = nullptr;
    std::string m_strLastBox;
    int m_nBoxTicks = 0;
};

TEST_P(AddressImportTest, TwoHundredRowsOfTenColumnsBecomeTwoHundredEntries)
{
    const ImportCase &c = GetParam();
    // The toolkit's file window keeps its settings in memory: no session
    // bus here.
    const ScopedEnv settings("GSETTINGS_BACKEND", "memory");
    // An entry the file repeats (same name and mobile number).
    AddPersonalEntry(Name(kDuplicateRow), GetDigitsOnly(Mobile(kDuplicateRow)));

    const std::string path = ProgramFolder() + "contacts.csv";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string text = UserFileText(c.bLineBreaks);
        out << (c.bCp949 ? Utf8ToCp949(text) : text);
    }

    CMainAreaDlg &area = *m_dlg->MainArea();
    ClickOn(*area.FindWindow(IDC_MAINAREA_TAB_FIRST + *MainTabIndex(MAINTAB_ADDRESSBOOK)));
    ASSERT_TRUE(PumpUntil([&] { return m_page->IsShownOnScreen(); }, 30s));

    // The wizard's library keeps its log beside itself, as the program does.
    fs::create_directories(GetModuleFolder() + "Log");
    const std::string shots = std::string("address_import_") + c.name + "_";
    ImportDriver driver(path, shots);
    driver.Start(150);
    wxWindow *importButton = m_page->FindWindow(wxString::FromUTF8("가져오기"));
    ASSERT_NE(importButton, nullptr);
    // The page shows the book again once the service has stored the entries.
    const std::string before = RootLabel(1);
    ClickOn(*importButton);
    EXPECT_TRUE(PumpUntil([&] { return driver.Done() && !InnermostModalWindow() && RootLabel(1) != before; }, 240s))
        << "the import did not end";
    driver.Stop();
    Shot(*m_dlg, shots + "done");
    EXPECT_EQ(RootLabel(1), "개인주소록 (200)");

    // The wizard listed the file's rows as they are, from the first.
    EXPECT_EQ(driver.nListed, kRows);
    ASSERT_FALSE(driver.listed.empty());
    for (int i : {1, 2, 3, 13, kRows}) {
        if (i > static_cast<int>(driver.listed.size()))
            continue;
        const std::vector<std::string> &cells = driver.listed[static_cast<size_t>(i - 1)];
        EXPECT_EQ(cells[0], Name(i)) << "row " << i;
        EXPECT_EQ(cells[1], Mobile(i)) << "row " << i;
        // The tenth column lists its text on one line (only the memo,
        // how-met and interests columns keep their line breaks there): a
        // memo with a line break is still the row's own.
        std::string memo = Memo(c.bLineBreaks, i);
        memo.erase(std::remove_if(memo.begin(), memo.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
                   memo.end());
        EXPECT_EQ(cells[9], memo) << "row " << i;
    }
    EXPECT_EQ(driver.strStep3Choice, "덮어쓰기");
    EXPECT_EQ(driver.nStep4Adds, kRows - 1);
    EXPECT_EQ(driver.nStep4Overwrites, 1);

    // The book holds the 200 entries with their names and numbers.
    CAddressTbDataList entries;
    ASSERT_EQ(m_dlg->GetDB().Address_GetList(1, 0, entries), 0);
    std::map<std::string, const CAddressTbData *> byName;
    for (const auto &entry : entries.m_listData)
        byName[entry->m_strArName] = entry.get();
    EXPECT_EQ(entries.m_listData.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(byName.size(), static_cast<size_t>(kRows));
    std::vector<std::string> missing;
    for (int i = 1; i <= kRows; ++i) {
        const auto found = byName.find(Name(i));
        if (found == byName.end()) {
            missing.push_back(Name(i));
            continue;
        }
        EXPECT_EQ(found->second->m_strMobilePhone, GetDigitsOnly(Mobile(i))) << Name(i);
        EXPECT_EQ(found->second->m_strOfficePhone, GetDigitsOnly(Office(i))) << Name(i);
        EXPECT_EQ(found->second->m_strCompany, "회사" + std::to_string(i)) << Name(i);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " names are not in the book, the first " << missing.front();
}

// The longest run of dark pixels along a row of an image; 0 when none.
int LongestDarkRun(const wxImage &image)
{
    int longest = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        int run = 0;
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int brightest = std::max({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
            run = brightest < 64 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// GTK picks the input method of new text input once per run: asked to
// choose again, it goes by the locale in force then. Left to choose again
// at the end, under the locale given back by then.
class LocalesInputMethod {
public:
    ~LocalesInputMethod() { Reset(); }
    void ChooseAgain() const
    {
        gtk_symbols::Lookup<void (*)(void *, const char *, ...)>("g_object_set")(Settings(), kProperty, nullptr,
                                                                                 nullptr);
    }

private:
    static constexpr char kProperty[] = "gtk-im-module";
    static void *Settings() { return gtk_symbols::Lookup<void *(*)()>("gtk_settings_get_default")(); }
    static void Reset()
    {
        gtk_symbols::Lookup<void (*)(void *, const char *)>("gtk_settings_reset_property")(Settings(), kProperty);
    }
};

struct GroupsCase {
    const char *name;
    bool bDepartmentAsGroup;
    long nGroups;
};
void PrintTo(const GroupsCase &c, std::ostream *os)
{
    *os << c.name;
}

class AddressImportLastStepTest : public AddressbookPageFixture, public ::testing::WithParamInterface<GroupsCase> {};

// The last step shows the groups to add in a list of its own: empty when
// every entry goes into a group the book has, a row for each new group
// otherwise. Its heading and its rows are drawn the first time the step
// comes up and again after "초기 화면" has led the user through the steps
// once more: no dark bar where the screen behind was left.
TEST_P(AddressImportLastStepTest, ListOfGroupsToAddIsDrawnEachTimeTheStepComesUp)
{
    const GroupsCase &c = GetParam();
    const ScopedEnv settings("GSETTINGS_BACKEND", "memory");
    // The program's locale, and the input method GTK picks by it (the X
    // input method for Korean), as the program has them.
    const LocalesInputMethod inputMethod;
    CUiLocale locale;
    ASSERT_TRUE(locale.IsSet()) << "no Korean locale on this machine";
    inputMethod.ChooseAgain();
    const std::string path = ProgramFolder() + "contacts.csv";
    {
        std::ofstream out(path, std::ios::binary);
        out << UserFileText(false);
    }
    CMainAreaDlg &area = *m_dlg->MainArea();
    ClickOn(*area.FindWindow(IDC_MAINAREA_TAB_FIRST + *MainTabIndex(MAINTAB_ADDRESSBOOK)));
    ASSERT_TRUE(PumpUntil([&] { return m_page->IsShownOnScreen(); }, 30s));
    fs::create_directories(GetModuleFolder() + "Log");

    const std::string shots = std::string("address_import_last_step_") + c.name + "_";
    ImportDriver driver(path, shots, 1, c.bDepartmentAsGroup);
    driver.Start(150);
    wxWindow *importButton = m_page->FindWindow(wxString::FromUTF8("가져오기"));
    ASSERT_NE(importButton, nullptr);
    ClickOn(*importButton);
    EXPECT_TRUE(PumpUntil([&] { return driver.Done() && !InnermostModalWindow(); }, 240s)) << "the import did not end";
    driver.Stop();

    ASSERT_EQ(driver.groupLists.size(), 2u);
    for (size_t pass = 0; pass < driver.groupLists.size(); ++pass) {
        const wxImage &shown = driver.groupLists[pass];
        ASSERT_TRUE(shown.IsOk()) << "pass " << pass + 1;
        EXPECT_LT(LongestDarkRun(shown), 24) << "pass " << pass + 1 << ": a dark bar in the list of groups to add";
    }
    EXPECT_EQ(driver.nStep4Groups, c.nGroups);
}

class AddressSheetRoadsTest : public AddressbookPageFixture {};

// A workbook whose first sheet holds a single value (a used range of one
// cell), picked through 가져오기 → EXCEL 가져오기 and the file window: there
// is nothing to import, the page says so and the wizard does not open.
TEST_F(AddressSheetRoadsTest, AWorkbookOfASingleValueOpensNoWizard)
{
    const ScopedEnv settings("GSETTINGS_BACKEND", "memory");
    const std::string path = ProgramFolder() + "one.xlsx";
    std::string error;
    ASSERT_TRUE(WriteXlsx(path, SheetTable{"Sheet1", {"홍길동"}, {}, {}}, &error)) << error;

    CMainAreaDlg &area = *m_dlg->MainArea();
    ClickOn(*area.FindWindow(IDC_MAINAREA_TAB_FIRST + *MainTabIndex(MAINTAB_ADDRESSBOOK)));
    ASSERT_TRUE(PumpUntil([&] { return m_page->IsShownOnScreen(); }, 30s));
    fs::create_directories(GetModuleFolder() + "Log");

    ImportDriver driver(path, "address_import_one_cell_");
    driver.StopAtTheWizard();
    driver.Start(150);
    wxWindow *importButton = m_page->FindWindow(wxString::FromUTF8("가져오기"));
    ASSERT_NE(importButton, nullptr);
    ClickOn(*importButton);
    const std::string nothing = "불러올 주소록 데이터가 없습니다.";
    EXPECT_TRUE(PumpUntil([&] { return (driver.Seen(nothing) || driver.Done()) && !InnermostModalWindow(); }, 120s))
        << "the import did not end";
    driver.Stop();
    EXPECT_FALSE(driver.bWizardOpened) << "the wizard opened on a single value";
    EXPECT_EQ(driver.boxes, std::vector<std::string>{nothing});
    EXPECT_EQ(RootLabel(1), "개인주소록 (0)");
}

// 내보내기 → EXCEL 내보내기 → the export window's 내보내기 → a name in a
// folder that takes no new file, typed into the file window: the box says
// in Korean why the personal book was not exported, the book's name with
// the particle its last syllable asks for.
TEST_F(AddressSheetRoadsTest, AnExportThatCannotMakeItsFileSaysWhyInKorean)
{
    const ScopedEnv settings("GSETTINGS_BACKEND", "memory");
    // A folder that takes no new file, not even from the administrator.
    const TestMount folder(ProgramFolder() + "readonly", MS_RDONLY, "size=64k");
    if (!folder.Mounted())
        GTEST_SKIP() << "no read-only mount here: " << std::strerror(folder.Error());
    const std::string path = ProgramFolder() + "readonly/book.xlsx";

    CMainAreaDlg &area = *m_dlg->MainArea();
    ClickOn(*area.FindWindow(IDC_MAINAREA_TAB_FIRST + *MainTabIndex(MAINTAB_ADDRESSBOOK)));
    ASSERT_TRUE(PumpUntil([&] { return m_page->IsShownOnScreen(); }, 30s));

    // The export menu's first item, then the file window, by the keys.
    FileWindowTyper files(path, "addressbook_export_readonly_");
    bool bMenuAnswered = false;
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (!bMenuAnswered && OpenPopupMenu() != nullptr) {
            wxUIActionSimulator sim;
            sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
            bMenuAnswered = true;
        } else {
            files.Tick();
        }
    });
    keys.Start(150);
    MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click);
    answerer.onBox = [](CMessageBox &box) {
        box.Update();
        SaveWindowScreenshot(box.GetScreenRect(), TestOutputFolder() + "/addressbook_export_readonly_box.png");
    };

    wxWindow *exportButton = m_page->FindWindow(wxString::FromUTF8("내보내기"));
    ASSERT_NE(exportButton, nullptr);
    ClickOn(*exportButton);
    ASSERT_TRUE(PumpUntil([&] { return m_page->ExportDlg() && m_page->ExportDlg()->IsShownOnScreen(); }, 30s));
    CAddressbookExportDlg &exportDlg = *m_page->ExportDlg();
    EXPECT_EQ(exportDlg.ChosenBook(), 1);
    ClickPictureButton(exportDlg.ExportButton());
    EXPECT_TRUE(PumpUntil([&] { return !answerer.boxes.empty() && !InnermostModalWindow(); }, 120s))
        << "the export did not end";
    keys.Stop();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0], "개인주소록을 내보내지 못했습니다.\n\n'book.xlsx' 파일을 저장할 폴더에 파일을 만들 수 "
                                 "없습니다.\n폴더가 있는지, 파일을 쓸 수 있는 폴더인지 확인해 주십시오.");
    EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Groups, AddressImportLastStepTest,
                         ::testing::Values(GroupsCase{"none", false, 0}, GroupsCase{"department", true, 1}),
                         [](const ::testing::TestParamInfo<GroupsCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(UserFiles, AddressImportTest,
                         ::testing::Values(ImportCase{"utf8", false, false}, ImportCase{"utf8_memo_lines", false, true},
                                           ImportCase{"cp949", true, false},
                                           ImportCase{"cp949_memo_lines", true, true}),
                         [](const ::testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.name); });

} // namespace
