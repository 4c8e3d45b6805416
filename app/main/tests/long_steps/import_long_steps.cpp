// The long steps of the imports: the address book's import wizard, read
// from the largest file its reader takes and walked step by step, and the
// call-memo and to-do imports reading their largest files.
#include "long_step.h"

#include "CAddressbookMngDlg.h"
#include "CCallMemoMngDlg.h"
#include "CDataImportDlg.h"
#include "CDataListCtrl.h"
#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "CMessageBox.h"
#include "CTodoMemoMngDlg.h"
#include "CUserDataImportFromDlg.h"
#include "MainMemoPages.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "SorrelIds.h"
#include "file_window_typer.h"
#include "local_rows.h"
#include "delivered_files.h"
#include "halvick_schema.h"
#include "memo_export_rows.h"
#include "todo_import_floor.h"

#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace long_steps {

namespace {

using namespace std::chrono_literals;

// The most rows the import's reader takes from a file.
constexpr int kAddressRows = 100000;
constexpr int kGroups = 10;

const char *const kStep1Title = "주소록 가져오기 - 가져오기할 주소록 리스트 선택";
const char *const kStep2Title = "주소록 가져오기 - 주소록 그룹 선택";
const char *const kStep4Title = "주소록 가져오기 - 최종 결과 확인";

// A row of a book as the export writes it (its 20 columns), each text
// well within its field's limit, about 600 bytes in all.
std::string AddressRow(int i)
{
    const std::string n = std::to_string(i);
    char phones[128];
    std::snprintf(phones, sizeof phones, "010-%04d-%04d,02-555-%04d,031-777-%04d,02-556-%04d", 1000 + i / 10000,
                  i % 10000, i % 10000, (i * 7) % 10000, (i * 3) % 10000);
    return "김하늘" + n + ",거래처" + std::to_string(i % kGroups) + "," + phones + ",주식회사 한빛정보 제" +
           std::to_string(i % 50) + "지사,영업기획본부 고객지원팀,책임연구원,대리점 계약 관리와 거래처 발굴,06236,"
           "서울특별시 강남구 테헤란로 " + std::to_string(i % 500) + "길 " + std::to_string(i % 90) +
           " 한빛빌딩 12층,user" + n + "@hanbit-example.co.kr,2019년 전시회에서 처음 만남. 분기마다 제품 소개 "
           "자료를 보내 달라고 함. 점심 약속은 화요일이 편하다고 함.,19800101,1,거래처 담당자,코엑스 정보통신 "
           "전시회 부스에서 명함을 주고받음,박지성" + std::to_string(i % 100) + ",등산 골프 클래식 음악 커피 "
           "여행 사진 캠핑\r\n";
}

// The file, headed by the export's column names; its size in bytes.
std::size_t WriteAddressFile(const std::filesystem::path &path, int rows)
{
    std::string text = "성명,그룹,휴대폰 전화번호,사무실 전화번호,집 전화번호,팩스 전화번호,회사명,부서,직책,담당업무,"
                       "우편번호,주소,이메일,인물메모,생년월일,양(1)/음(0),인맥분류,만난상황,추천인,관심사\r\n";
    text.reserve(static_cast<std::size_t>(rows) * 620);
    for (int i = 0; i < rows; ++i)
        text += AddressRow(i);
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    Require(out.good(), "the file was not written: " + path.string());
    return text.size();
}

wxTopLevelWindow *ShownWindowTitled(const char *title)
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *top = dynamic_cast<wxTopLevelWindow *>(w);
            top && top->IsShownOnScreen() && top->GetTitle() == wxString::FromUTF8(title))
            return top;
    return nullptr;
}

CDataListCtrl *ListOf(wxWindow *step, int id = SorrelIds::kList)
{
    return step ? dynamic_cast<CDataListCtrl *>(step->FindWindow(id)) : nullptr;
}

void ClickCentreOf(wxWindow *window)
{
    const wxRect r = window->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    sim.MouseClick();
}

// The file window's answer, as the toolkit hands it over: where the reading
// of a chosen file begins.
bool IsFileWindowAnswer(wxCommandEvent &click)
{
    auto *window = dynamic_cast<wxWindow *>(click.GetEventObject());
    return click.GetId() == wxID_OK && window != nullptr &&
           dynamic_cast<wxFileDialog *>(wxGetTopLevelParent(window)) != nullptr;
}

// Which part of the wizard's road a row watches.
enum class WizardPart {
    Reading,     // the file chosen → Step 1 listed
    Step1Next,   // Step 1's "다음" → Step 2 listed
    Step4Finish, // Step 4's "완료" → the page's answer to the rows read back
};

// Marks where the watched part of a road begins and ends, as the program
// sees it: a click handed to its button, a window of the program shown.
class PartMarks : public wxEventFilter {
public:
    // begins: whether a click starts the part; ends: whether a window
    // shown ends it.
    PartMarks(IStepWorld &world, std::function<bool(wxCommandEvent &)> begins,
              std::function<bool(wxTopLevelWindow &)> ends)
        : m_world(world), m_begins(std::move(begins)), m_ends(std::move(ends))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~PartMarks() override { wxEvtHandler::RemoveFilter(this); }
    PartMarks(const PartMarks &) = delete;
    PartMarks &operator=(const PartMarks &) = delete;

    int FilterEvent(wxEvent &event) override
    {
        if (event.GetEventType() == wxEVT_BUTTON && !m_bBegun &&
            m_begins(static_cast<wxCommandEvent &>(event))) {
            m_bBegun = true;
            m_world.MarkBegun();
        } else if (event.GetEventType() == wxEVT_SHOW && m_bBegun && !m_bEnded &&
                   static_cast<wxShowEvent &>(event).IsShown()) {
            if (auto *top = dynamic_cast<wxTopLevelWindow *>(event.GetEventObject()); top && m_ends(*top)) {
                m_bEnded = true;
                m_world.MarkEnded();
            }
        }
        return Event_Skip;
    }

    bool Ended() const { return m_bEnded; }

private:
    IStepWorld &m_world;
    std::function<bool(wxCommandEvent &)> m_begins;
    std::function<bool(wxTopLevelWindow &)> m_ends;
    bool m_bBegun = false, m_bEnded = false;
};

// A road the user takes, played by the ticks of a timer: each tick does the
// next thing the screen asks for. A file window on the way is given the
// road's file, and the marks tell the watched part of it.
class Road : public wxTimer {
public:
    Road(IStepWorld &world, std::string path, std::function<bool(wxCommandEvent &)> begins,
         std::function<bool(wxTopLevelWindow &)> ends)
        : m_files(std::move(path), ""), m_marks(world, std::move(begins), std::move(ends))
    {
    }

    void Notify() override
    {
        if (m_bBusy || m_bDone)
            return;
        m_bBusy = true;
        try {
            Step();
        } catch (const std::exception &e) {
            m_strFailure = e.what();
            m_bDone = true;
        }
        m_bBusy = false;
    }

    // Whether the road has come through its watched part and closed every
    // window it opened; a road that failed throws why, its windows left.
    bool Ended()
    {
        if (!m_bDone)
            return false;
        Require(m_strFailure.empty(), m_strFailure);
        if (InnermostModalWindow() != nullptr)
            return false;
        Stop();
        Require(m_marks.Ended(), "the road did not come through the watched part");
        return true;
    }

protected:
    virtual void Step() = 0;

    FileWindowTyper m_files;
    PartMarks m_marks;
    bool m_bDone = false;

private:
    bool m_bBusy = false;
    std::string m_strFailure;
};

// A row whose step is the watched part of a road: `prepare` writes the
// road's file and shows its page, where the road starts at the page's
// 가져오기 button.
LongStep RoadStep(std::string name, std::function<std::filesystem::path(IStepWorld &)> prepare,
                  std::function<std::unique_ptr<Road>(IStepWorld &, std::string path)> road,
                  std::function<wxWindow *(IStepWorld &)> page)
{
    struct State {
        std::filesystem::path file;
        std::unique_ptr<Road> road;
    };
    auto state = std::make_shared<State>();
    LongStep step;
    step.name = std::move(name);
    step.prepare = [state, prepare, page](IStepWorld &world) {
        state->file = prepare(world);
        world.PumpUntil(
            [&] {
                wxWindow *shown = page(world);
                return shown != nullptr && shown->IsShownOnScreen();
            },
            30s);
    };
    step.start = [state, road, page](IStepWorld &world) {
        state->road = road(world, state->file.string());
        state->road->Start(50);
        wxWindow *shown = page(world);
        wxWindow *button = shown ? shown->FindWindow(wxString::FromUTF8("가져오기")) : nullptr;
        Require(button != nullptr, "no 가져오기 button on the page");
        ClickCentreOf(button);
    };
    step.ended = [state](IStepWorld &) { return state->road && state->road->Ended(); };
    return step;
}

// Plays the user from the page's 가져오기 through the wizard as far as the
// watched part, and then closes the windows the quickest way the user has.
class WizardRoad : public Road {
public:
    WizardRoad(IStepWorld &world, WizardPart part, std::string path)
        : Road(world, std::move(path), [part](wxCommandEvent &click) { return BeginsPart(part, click); },
               [part](wxTopLevelWindow &shown) { return EndsPart(part, shown); })
    {
    }

private:
    static bool BeginsPart(WizardPart part, wxCommandEvent &click)
    {
        switch (part) {
        case WizardPart::Reading:
            return IsFileWindowAnswer(click);
        case WizardPart::Step1Next:
            return click.GetId() == SorrelIds::kStep1Next;
        case WizardPart::Step4Finish:
            return click.GetId() == SorrelIds::kStep4Finish;
        }
        return false;
    }

    static bool EndsPart(WizardPart part, wxTopLevelWindow &shown)
    {
        switch (part) {
        case WizardPart::Reading:
            return shown.GetTitle() == wxString::FromUTF8(kStep1Title);
        case WizardPart::Step1Next:
            return shown.GetTitle() == wxString::FromUTF8(kStep2Title);
        case WizardPart::Step4Finish:
            // The page's answer to the rows it read back from the wizard.
            return dynamic_cast<CMessageBox *>(&shown) != nullptr;
        }
        return false;
    }

    // A box: answered yes (the duplicate test) or OK.
    bool AnswerBox()
    {
        auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow());
        if (box == nullptr)
            return false;
        if (!box->IsShownOnScreen())
            return true;
        if (m_marks.Ended()) {
            box->EndModal(wxID_OK);
            return true;
        }
        if (box == m_answered.get() && ++m_nBoxTicks % 40 != 0)
            return true;
        m_answered = box;
        m_nBoxTicks = 0;
        m_answeredTexts.push_back(box->GetMessage().utf8_string());
        for (int id : {wxID_YES, wxID_OK})
            if (wxWindow *button = box->FindWindow(id)) {
                ClickCentreOf(button);
                break;
            }
        return true;
    }

    void Step() override
    {
        if (AnswerBox())
            return;
        if (m_marks.Ended()) {
            // The road closes the wizard once the watched part has ended.
            for (const char *title : {kStep1Title, kStep2Title, kStep4Title})
                if (wxTopLevelWindow *step = ShownWindowTitled(title))
                    step->Close();
            m_bDone = InnermostModalWindow() == nullptr;
            return;
        }
        if (!m_bMenuChosen) {
            // The drop-down of 가져오기: its first item, "EXCEL 가져오기".
            if (OpenPopupMenu() != nullptr) {
                wxUIActionSimulator sim;
                sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
                m_bMenuChosen = true;
            }
            return;
        }
        if (!m_files.Tick())
            return;
        if (wxTopLevelWindow *step = ShownWindowTitled(kStep1Title))
            OnStep1(*step);
        else if (wxTopLevelWindow *step2 = ShownWindowTitled(kStep2Title))
            OnStep2(*step2);
        else if (wxTopLevelWindow *step4 = ShownWindowTitled(kStep4Title))
            OnStep4(*step4);
    }

    // Each step tells the user what to do in a box of its own a moment after
    // it shows; the step is not touched before the box has been answered (a
    // click's own wait would show the box inside this tick, out of reach).
    bool Answered(const char *part) const
    {
        return std::any_of(m_answeredTexts.begin(), m_answeredTexts.end(),
                           [part](const std::string &text) { return text.find(part) != std::string::npos; });
    }

    void OnStep1(wxTopLevelWindow &step)
    {
        if (!Answered("데이터 불러오기를 완료 했습니다."))
            return;
        CDataListCtrl *list = ListOf(&step);
        Require(list != nullptr && list->GetItemCount() == kAddressRows, "Step 1 did not list every row");
        if (!m_bStep1Next) {
            ClickCentreOf(step.FindWindow(SorrelIds::kStep1Next));
            m_bStep1Next = true;
        }
    }

    void OnStep2(wxTopLevelWindow &step)
    {
        if (!Answered("그룹 지정이나 변경이 필요한 경우"))
            return;
        CDataListCtrl *list = ListOf(&step);
        Require(list != nullptr && list->GetItemCount() == kAddressRows, "Step 2 did not list every row");
        // Every row ticked, then "다음".
        if (!list->IsRowChecked(0) || !list->IsRowChecked(kAddressRows - 1)) {
            if (m_nSelectAllTicks++ % 40 == 0)
                ClickCentreOf(step.FindWindow(SorrelIds::kStep2SelectAll));
            return;
        }
        if (!m_bStep2Next) {
            ClickCentreOf(step.FindWindow(SorrelIds::kStep2Next));
            m_bStep2Next = true;
        }
    }

    void OnStep4(wxTopLevelWindow &step)
    {
        CDataListCtrl *adds = ListOf(&step, SorrelIds::kStep4Adds);
        Require(adds != nullptr && adds->GetItemCount() == kAddressRows, "Step 4 did not list every row to add");
        if (!m_bFinished) {
            ClickCentreOf(step.FindWindow(SorrelIds::kStep4Finish));
            m_bFinished = true;
        }
    }

    bool m_bMenuChosen = false, m_bStep1Next = false, m_bStep2Next = false, m_bFinished = false;
    int m_nSelectAllTicks = 0;
    wxWeakRef<wxWindow> m_answered;
    int m_nBoxTicks = 0;
    std::vector<std::string> m_answeredTexts;
};

LongStep WizardStep(const std::string &name, WizardPart part)
{
    return RoadStep(
        name,
        [](IStepWorld &world) {
            const std::filesystem::path file = world.Folder() / "addressbook.csv";
            WriteAddressFile(file, kAddressRows);
            world.Main().MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
            return file;
        },
        [part](IStepWorld &world, std::string path) {
            return std::make_unique<WizardRoad>(world, part, std::move(path));
        },
        [](IStepWorld &world) -> wxWindow * { return world.Main().AddressbookPage(); });
}

// The most rows the memo imports' reader takes, each memo a long one: a
// file of about 50 MB.
constexpr int kMemoRows = 100000;
const std::string kMemoText = [] {
    std::string text = "거래처 방문 일정 정리, \"견적서\" 보내기\r\n";
    while (text.size() < 400)
        text += "다음 주 화요일 오후 회의 준비와 자료 검토, 담당자에게 전화로 확인. ";
    return text;
}();
// A call memo's text at the longest the import stores: 256 code-page bytes
// (a Korean syllable takes two of them and three in UTF-8, the rest one).
const std::string kCallMemoStoredText = [] {
    const std::string words = "다음 주 화요일 오후 회의 준비와 자료 검토, 담당자 확인. ";
    std::string text = "거래처 방문 일정 정리, \"견적서\"\r\n";
    std::size_t nCodePageBytes = 0;
    for (unsigned char c : text)
        nCodePageBytes += c < 0x80 ? 1 : (c >= 0xE0 ? 2 : 0);
    for (std::size_t i = 0;; i = (i + 1) % words.size()) {
        const std::size_t nChar = static_cast<unsigned char>(words[i]) < 0x80 ? 1 : 3;
        if (nCodePageBytes + (nChar == 1 ? 1 : 2) > 256)
            return text;
        text += words.substr(i, nChar);
        nCodePageBytes += nChar == 1 ? 1 : 2;
        i += nChar - 1;
    }
}();

// A field as the backups write it: quoted when it holds a comma, a quote or
// a line break.
std::string CsvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// What a memo road does with the file's rows in the import window: reads
// them into it and closes it, or stores every one of them with 완료.
enum class MemoPart {
    Reading, // the file chosen → the import window listing its rows
    Storing, // 예 to the window's question → its word that the rows are stored
};

// A backup of the program's: the names of its fields, then one memo a line
// (a to-do memo's seven fields, a call memo's nine). Call memos that are to
// be stored keep their texts within what the import stores.
std::string MemoFileText(bool bTodo, MemoPart part = MemoPart::Reading)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(kMemoRows) * 560);
    for (const std::string &name : bTodo ? TodoMemoCsvColumns() : CallMemoCsvColumns())
        text += name + ",";
    text.back() = '\r';
    text += "\n";
    const std::string memo = CsvField(!bTodo && part == MemoPart::Storing ? kCallMemoStoredText : kMemoText);
    for (int i = 0; i < kMemoRows; ++i) {
        const std::string n = std::to_string(i);
        if (bTodo)
            text += memo + " " + n + "," + std::to_string(i % 1500) + ",0,200,200," + std::to_string(i % 6) +
                    ",2026-12-13 05:00:00\r\n";
        else
            text += ",02-" + std::to_string(1000 + i / 10000) + "-" + std::to_string(1000 + i % 9000) + ",,거래처 통화 " +
                    n + ",,2026-12-13 05:00:00," + memo + ",1,0\r\n";
    }
    return text;
}

void WriteMemoFile(const std::filesystem::path &path, bool bTodo, MemoPart part)
{
    std::ofstream out(path, std::ios::binary);
    out << MemoFileText(bTodo, part);
    out.close();
    Require(out.good(), "the file was not written: " + path.string());
}

bool BoxSays(wxWindow *window, const char *words)
{
    auto *box = dynamic_cast<CMessageBox *>(window);
    return box != nullptr && box->GetMessage().utf8_string().find(words) != std::string::npos;
}

// The import window's question before it stores ("총 100000 건을
// 가져오기(추가) 합니다.", "100000 건을 가져오기 합니다.") and its word
// once it has ("100000 건을 가져오기 완료 하였습니다.").
constexpr const char *kStoreQuestion = " 합니다.";
constexpr const char *kStoredWord = "가져오기 완료";

// Plays the user from a memo page's 가져오기 through the choice of the PC and
// the file window to the import window that lists the file's rows; then
// closes it, or ticks every row, clicks 완료 and answers 예 to its question.
class MemoRoad : public Road {
public:
    MemoRoad(IStepWorld &world, MemoPart part, std::string path)
        : Road(
              world, std::move(path), [part](wxCommandEvent &click) { return BeginsPart(part, click); },
              [part](wxTopLevelWindow &shown) { return EndsPart(part, shown); }),
          m_part(part)
    {
    }

private:
    static bool BeginsPart(MemoPart part, wxCommandEvent &click)
    {
        if (part == MemoPart::Reading)
            return IsFileWindowAnswer(click);
        auto *window = dynamic_cast<wxWindow *>(click.GetEventObject());
        return click.GetId() == wxID_YES && window != nullptr && BoxSays(wxGetTopLevelParent(window), kStoreQuestion);
    }

    static bool EndsPart(MemoPart part, wxTopLevelWindow &shown)
    {
        if (part == MemoPart::Reading)
            return dynamic_cast<CDataImportDlg *>(&shown) != nullptr;
        return BoxSays(&shown, kStoredWord);
    }

    void Step() override
    {
        wxWindow *modal = InnermostModalWindow();
        if (auto *box = dynamic_cast<CMessageBox *>(modal)) {
            if (!box->IsShownOnScreen() || (box == m_answered.get() && ++m_nBoxTicks % 40 != 0))
                return;
            m_answered = box;
            m_nBoxTicks = 0;
            // The word that the rows are read, the question before they are
            // stored and the word that they are.
            if (m_part == MemoPart::Reading && m_marks.Ended()) {
                box->EndModal(wxID_OK);
                return;
            }
            for (int id : {wxID_YES, wxID_OK})
                if (wxWindow *button = box->FindWindow(id)) {
                    ClickCentreOf(button);
                    break;
                }
            return;
        }
        if (auto *grid = dynamic_cast<CDataImportDlg *>(modal)) {
            OnImportWindow(*grid);
            return;
        }
        if (auto *chooser = dynamic_cast<CUserDataImportFromDlg *>(modal)) {
            // "내 PC에서 가져오기" is chosen as the window comes up.
            if (m_nChooserTicks++ % 40 == 2)
                ClickCentreOf(chooser->FindWindow(CUserDataImportFromDlg::IDC_BTN_NEXT));
            return;
        }
        if (!m_files.Tick())
            return;
        m_bDone = m_marks.Ended() && modal == nullptr;
    }

    void OnImportWindow(CDataImportDlg &grid)
    {
        CDataListCtrl *list = ListOf(&grid, CDataImportDlg::IDC_LIST);
        Require(list != nullptr, "the import window has no list");
        if (m_part == MemoPart::Reading) {
            if (!m_marks.Ended())
                return;
            Require(list->GetItemCount() == kMemoRows,
                    "the import window listed " + std::to_string(list->GetItemCount()) + " rows");
            grid.EndModal(wxID_CANCEL);
            return;
        }
        // Every row ticked, then 완료 (once; the window closes itself once
        // the rows are stored).
        if (m_bOkClicked || m_nWindowTicks++ % 40 != 2)
            return;
        if (!list->IsRowChecked(0) || !list->IsRowChecked(kMemoRows - 1)) {
            ClickCentreOf(grid.FindWindow(CDataImportDlg::IDC_BTN_SELECT_ALL));
            return;
        }
        ClickCentreOf(grid.FindWindow(CDataImportDlg::IDC_BTN_OK));
        m_bOkClicked = true;
    }

    MemoPart m_part;
    int m_nChooserTicks = 0, m_nWindowTicks = 0, m_nBoxTicks = 0;
    bool m_bOkClicked = false;
    wxWeakRef<wxWindow> m_answered;
};

LongStep MemoStep(const std::string &name, bool bTodo, MemoPart part)
{
    LongStep step = RoadStep(
        name,
        [bTodo, part](IStepWorld &world) {
            const std::filesystem::path file = world.Folder() / (bTodo ? "todo.csv" : "callmemo.csv");
            WriteMemoFile(file, bTodo, part);
            world.Main().MainArea()->ShowTab(bTodo ? MAINTAB_TODOMEMO : MAINTAB_CALLMEMO);
            return file;
        },
        [part](IStepWorld &world, std::string path) {
            return std::make_unique<MemoRoad>(world, part, std::move(path));
        },
        [bTodo](IStepWorld &) -> wxWindow * {
            return bTodo ? static_cast<wxWindow *>(FindTodoMemoPage()) : FindCallMemoPage();
        });
    if (part == MemoPart::Storing) {
        // Ended once every row is in the data file.
        step.ended = [ended = step.ended, bTodo](IStepWorld &world) {
            if (!ended(world))
                return false;
            const int nStored = CountRows(world, bTodo ? "TodoMemo" : "CallMemo");
            Require(nStored == kMemoRows, "the import stored " + std::to_string(nStored) + " memos");
            return true;
        };
    }
    return step;
}

// The floor of storing the to-do file's memos: the file read and split into
// its records, and its memos, numbered on from the user's highest, stored by
// SQLite directly into a fresh file of the program's tables in one
// transaction, the cheapest way (bench/long_step_floors).
long_step_floors::FloorParts TodoStoringFloor(IStepWorld &world)
{
    std::filesystem::path file = world.Folder() / "todo.csv";
    if (!std::filesystem::exists(file)) {
        file = world.Folder() / "todo_floor.csv";
        WriteMemoFile(file, true, MemoPart::Storing);
    }
    const std::filesystem::path folder = world.Folder() / "todo_floor";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path data = folder / "Halvick.dat";
    std::string error;
    Require(CreateDatabaseFile(data.string(), HalvickSchema::DeliveredTables(), true, error), error);
    long_step_floors::TodoImportFloorWork work;
    work.csvFile = file.string();
    work.nMemos = kMemoRows;
    work.user = "floor";
    work.freshFile = data.string();
    work.scratchFolder = (world.Folder() / "todo_floor_store").string();
    const long_step_floors::FloorParts parts = long_step_floors::TodoImportFloor(work);
    std::filesystem::remove_all(folder);
    return parts;
}

} // namespace

std::vector<LongStep> ImportSteps()
{
    std::vector<LongStep> steps;
    steps.push_back(WizardStep("AddressImportReading", WizardPart::Reading));
    steps.push_back(WizardStep("AddressImportStep1Next", WizardPart::Step1Next));
    // Step 2's "다음" and its duplicate test against an empty book take a
    // moment at this size: no row of their own, the last row's road goes
    // through them.
    steps.push_back(WizardStep("AddressImportStep4Finish", WizardPart::Step4Finish));
    // Each carries the file it reads (the work database it fills is of
    // about the same size).
    static const std::size_t nFileBytes = [] {
        std::size_t n = 0;
        for (int i = 0; i < kAddressRows; ++i)
            n += AddressRow(i).size();
        return n;
    }();
    // The work database keeps up to 32 MB of its pages in memory besides.
    for (LongStep &step : steps) {
        step.nBytesCarried = nFileBytes;
        step.nMemoryAllowance = std::size_t{32} << 20;
    }
    // The memo imports carry the file they read (what they store is of
    // about the same size).
    for (MemoPart part : {MemoPart::Reading, MemoPart::Storing})
        for (bool bTodo : {true, false}) {
            const std::string kind = bTodo ? "TodoMemoImport" : "CallMemoImport";
            LongStep memo = MemoStep(kind + (part == MemoPart::Reading ? "Reading" : "Storing"), bTodo, part);
            memo.nBytesCarried = MemoFileText(bTodo, part).size();
            if (bTodo && part == MemoPart::Storing)
                memo.floor = TodoStoringFloor;
            steps.push_back(std::move(memo));
        }
    return steps;
}

} // namespace long_steps
