// The skinned buttons of the program's windows as the user's pointer meets
// them against the simulator: a button that opened a box, a menu or a
// window shows its normal face again once the pointer has gone elsewhere; a
// button's tooltip never stands above the box or window it opened; and the
// corners of the curved buttons show the window behind them, also with the X
// input method of a Korean desktop in use.
#include "CCallSettingDlg.h"
#include "CDateDeleteDlg.h"
#include "CHoverButton.h"
#include "CLoginDlg.h"
#include "CMainAreaDlg.h"
#include "CMiniModeDlg.h"
#include "CProgramUserOptDlg.h"
#include "CTodoMemoInputDlg.h"
#include "MainAreaTabs.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "ServiceUiIds.h"
#include "ShownTooltips.h"
#include "addressbook_page_fixture.h"
#include "gtk_symbols.h"
#include "message_box_answerer.h"
#include "skin_path.h"

#include <wx/frame.h>
#include <wx/stattext.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

using namespace main_window_test;

std::string Describe(const wxColour &c)
{
    return c.IsOk() ? c.GetAsString(wxC2S_CSS_SYNTAX).utf8_string() : "none";
}

wxColour ScreenColour(const wxPoint &at)
{
    return ImagePixel(CaptureScreen(wxRect(at, wxSize(1, 1))), 0, 0);
}

// The button's strip as its file holds it, magenta where it is transparent.
wxImage StripPicture(const CHoverButton &button)
{
    return wxImage(wxString::FromUTF8(SkinPath(button.GetShownBitmapName())), wxBITMAP_TYPE_PNG);
}

// A point of the button where its normal and hover faces differ, and the
// normal face's colour there.
struct FaceProbe {
    wxPoint at;
    wxColour normal;
};

std::optional<FaceProbe> NormalFaceProbe(CHoverButton &button)
{
    const wxImage strip = StripPicture(button);
    const wxSize cell = button.GetCellSize();
    const wxColour magenta(255, 0, 255);
    for (int y = cell.y / 2; strip.IsOk() && y < cell.y; ++y) {
        for (int x = 1; x < cell.x - 1; ++x) {
            const wxColour normal = ImagePixel(strip, x, y);
            if (normal != magenta && normal != ImagePixel(strip, cell.x + x, y))
                return FaceProbe{button.GetScreenPosition() + wxPoint(x, y), normal};
        }
    }
    return std::nullopt;
}

// The button of that id among the window's own children (ids repeat
// between a window and the pages inside it).
CHoverButton *ChildButton(wxWindow &window, int id)
{
    for (wxWindow *child : window.GetChildren())
        if (child->GetId() == id)
            return dynamic_cast<CHoverButton *>(child);
    return nullptr;
}

// The shown button of that name inside the window (the pages name their
// picture buttons after their captions).
CHoverButton *ShownButton(wxWindow &window, const std::string &name)
{
    for (wxWindow *child : window.GetChildren()) {
        auto *button = dynamic_cast<CHoverButton *>(child);
        if (button && button->IsShownOnScreen() && button->GetName().utf8_string() == name)
            return button;
        if (CHoverButton *inner = ShownButton(*child, name))
            return inner;
    }
    return nullptr;
}

// The X input method for the windows made while it lives, as a Korean
// desktop chooses it, whatever method the process has used so far.
class ScopedXimInputMethod {
public:
    ScopedXimInputMethod()
    {
        using namespace gtk_symbols;
        const auto settings = Lookup<SettingsFn>("gtk_settings_get_default");
        const auto set = Lookup<ObjectSetFn>("g_object_set");
        if (!settings || !set || !m_reset)
            return;
        m_pSettings = settings();
        if (m_pSettings != nullptr)
            set(m_pSettings, kProperty, "xim", nullptr);
    }
    ~ScopedXimInputMethod()
    {
        if (m_pSettings != nullptr)
            m_reset(m_pSettings, kProperty);
    }
    ScopedXimInputMethod(const ScopedXimInputMethod &) = delete;
    ScopedXimInputMethod &operator=(const ScopedXimInputMethod &) = delete;

    bool IsSet() const { return m_pSettings != nullptr; }

private:
    static constexpr char kProperty[] = "gtk-im-module";
    using ResetPropertyFn = void (*)(void *settings, const char *name);
    const ResetPropertyFn m_reset = gtk_symbols::Lookup<ResetPropertyFn>("gtk_settings_reset_property");
    void *m_pSettings = nullptr;
};

void MovePointerTo(const wxPoint &at)
{
    wxUIActionSimulator().MouseMove(at);
    PumpUntil([&] { return wxGetMousePosition() == at; }, 10s);
}

wxPoint Centre(const wxWindow &window)
{
    const wxRect r = window.GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// A box the button shows is answered by a click on its 아니오 (확인 where
// it has no such button); a window by a click on its own close button.
enum class Opens { Box, Menu, Window };

class HoverMarksTest : public MainWindowAutoLoginTest {
protected:
    void BeforeStart() override
    {
        MainWindowAutoLoginTest::BeforeStart();
        // Rows to check in both histories.
        const hvsim_test::Answer seeded =
            m_admin.Admin("seed-history", hvsim_test::UserBody(hvsim::kDemoUser, {{"calls", 3}, {"messages", 3}}));
        ASSERT_EQ(seeded.status, 200) << seeded.body;
    }
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(
            PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShownOnScreen() && m_dlg->MainArea(); }, 30s));
    }

    CHoverButton *TopButton(int id) { return ChildButton(*m_dlg, id); }
    CProgramUserOptDlg *OptionsWindow() { return m_dlg->ProgramUserOptWindow(); }
    // Opens the options window through its button, as the user does.
    void OpenOptions()
    {
        ClickPictureButton(*TopButton(IDC_BTN_OPTIONS));
        ASSERT_TRUE(PumpUntil([&] { return OptionsWindow() && OptionsWindow()->IsShownOnScreen(); }, 20s));
    }
    void CloseOptions()
    {
        if (OptionsWindow() && OptionsWindow()->IsShown())
            ClickPictureButton(*ChildButton(*OptionsWindow(), CProgramUserOptDlg::IDC_CLOSE));
        ASSERT_TRUE(PumpUntil([&] { return !OptionsWindow() || !OptionsWindow()->IsShown(); }, 20s));
    }
    // Shows a history tab and checks every row of its page.
    void CheckAllRowsOf(int tab)
    {
        m_dlg->MainArea()->ShowTab(tab);
        CHoverButton *all = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (all = ShownButton(*m_dlg->MainArea(), "전체선택")) != nullptr; }, 10s));
        ClickPictureButton(*all);
    }
    // The date-delete window a history page opened.
    static CDateDeleteDlg *DateDeleteWindow()
    {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *dlg = dynamic_cast<CDateDeleteDlg *>(w); dlg && dlg->IsShownOnScreen())
                return dlg;
        return nullptr;
    }
    wxPoint AwayOnTheMainWindow() { return Centre(*m_dlg->FindWindow(IDC_STATIC_USERPHONE_INFO)); }
};

// Every skinned button that opens a box, a menu or a window: the pointer
// comes over it, clicks, the box is answered (or the window closed), the
// pointer goes to a plain spot of the window, and the button shows its
// normal face. A button with a tooltip shows it before the click, and none
// while its box runs, however the pointer moves over the button meanwhile.
TEST_F(HoverMarksTest, EveryButtonFollowsThePointerAfterWhatItOpened)
{
    struct Row {
        const char *name;
        std::function<CHoverButton *()> button;
        Opens opens;
        // The box's text (a part of it), for a row that opens a box.
        const char *box = "";
        // Closes the window the button opened: a click on the window's own
        // button of that id.
        int nCloseId = 0;
        // Run before the button is looked for.
        std::function<void()> prepare = {};
        // Where the pointer goes afterwards: the main window's status line
        // by default.
        std::function<wxPoint()> away = {};
        // Run after the row (the window the row worked in closed).
        std::function<void()> finish = {};
        bool bTooltip = false;
    };
    const auto page = [this](int tab, const char *name) {
        return [this, tab, name]() -> CHoverButton * {
            m_dlg->MainArea()->ShowTab(tab);
            PumpUntil([&] { return ShownButton(*m_dlg->MainArea(), name) != nullptr; }, 10s);
            return ShownButton(*m_dlg->MainArea(), name);
        };
    };
    const auto inOptions = [this](int id) { return [this, id] { return ChildButton(*OptionsWindow(), id); }; };
    const auto openDateDelete = [this](int tab) {
        return [this, tab] {
            m_dlg->MainArea()->ShowTab(tab);
            CHoverButton *button = nullptr;
            ASSERT_TRUE(PumpUntil([&] { return (button = ShownButton(*m_dlg->MainArea(), "기간삭제")) != nullptr; }));
            ClickPictureButton(*button);
            ASSERT_TRUE(PumpUntil([&] { return DateDeleteWindow() != nullptr; }, 20s));
        };
    };
    const auto closeDateDelete = [this] {
        if (CDateDeleteDlg *dlg = DateDeleteWindow())
            ClickPictureButton(*ChildButton(*dlg, CDateDeleteDlg::ID_BTN_CLOSE));
        ASSERT_TRUE(PumpUntil([&] { return DateDeleteWindow() == nullptr; }, 20s));
    };
    const Row rows[] = {
        {.name = "로그아웃",
         .button = [this] { return TopButton(IDC_BTN_LOGOUT); },
         .opens = Opens::Box,
         .box = "로그아웃하겠습니까?",
         .bTooltip = true},
        // Without a notification area the window asks whether to end.
        {.name = "화면 닫기",
         .button = [this] { return TopButton(IDC_BTN_CLOSE); },
         .opens = Opens::Box,
         .box = "종료하겠습니까?",
         .bTooltip = true},
        {.name = "옵션",
         .button = [this] { return TopButton(IDC_BTN_OPTIONS); },
         .opens = Opens::Window,
         .nCloseId = CProgramUserOptDlg::IDC_CLOSE,
         .bTooltip = true},
        {.name = "옵션의 확인",
         .button = inOptions(CProgramUserOptDlg::IDC_OK),
         .opens = Opens::Box,
         .box = "변경사항이 없습니다.",
         .prepare = [this] { OpenOptions(); },
         .away = [this] { return OptionsWindow()->GetScreenPosition() + wxPoint(20, 60); },
         .finish = [this] { CloseOptions(); }},
        {.name = "회선상태",
         .button = [this] { return ChildButton(*m_dlg->MainArea(), IDC_MAINAREA_BTN_LINESTATE); },
         .opens = Opens::Window,
         .nCloseId = CCallSettingDlg::IDC_CLOSE},
        {.name = "그룹 추가",
         .button = page(MAINTAB_ADDRESSBOOK, "그룹 추가"),
         .opens = Opens::Box,
         .box = "그룹을 추가할 위치를 선택해 주십시오."},
        {.name = "주소록 추가",
         .button = page(MAINTAB_ADDRESSBOOK, "주소록 추가"),
         .opens = Opens::Box,
         .box = "추가할 그룹 위치를 선택해 주십시오."},
        {.name = "주소록 내보내기", .button = page(MAINTAB_ADDRESSBOOK, "내보내기"), .opens = Opens::Menu},
        {.name = "통화내역 삭제",
         .button = page(MAINTAB_CALLLOG, "삭제"),
         .opens = Opens::Box,
         .box = "선택한 통화내역을 삭제하겠습니까?",
         .prepare = [this] { CheckAllRowsOf(MAINTAB_CALLLOG); }},
        {.name = "통화내역 기간삭제",
         .button = page(MAINTAB_CALLLOG, "기간삭제"),
         .opens = Opens::Window,
         .nCloseId = CDateDeleteDlg::ID_BTN_CLOSE},
        {.name = "통화내역 기간삭제의 삭제",
         .button = [] { return ChildButton(*DateDeleteWindow(), CDateDeleteDlg::ID_BTN_DELETE); },
         .opens = Opens::Box,
         .box = "선택한 기간의 통화 내역을 삭제하시겠습니까?",
         .prepare = openDateDelete(MAINTAB_CALLLOG),
         .away = [] { return DateDeleteWindow()->GetScreenPosition() + wxPoint(20, 60); },
         .finish = closeDateDelete},
        {.name = "문자내역 삭제",
         .button = page(MAINTAB_SMSLOG, "삭제"),
         .opens = Opens::Box,
         .box = "선택한 문자내역을 삭제하겠습니까?",
         .prepare = [this] { CheckAllRowsOf(MAINTAB_SMSLOG); }},
        {.name = "문자내역 기간삭제",
         .button = page(MAINTAB_SMSLOG, "기간삭제"),
         .opens = Opens::Window,
         .nCloseId = CDateDeleteDlg::ID_BTN_CLOSE},
        {.name = "할일메모 등록",
         .button = page(MAINTAB_TODOMEMO, "등록"),
         .opens = Opens::Window,
         .nCloseId = CTodoMemoInputDlg::IDC_BTN_CLOSE},
        // The main window makes way for the mini bar, whose 일반모드 brings
        // it back.
        {.name = "미니모드",
         .button = [this] { return TopButton(IDC_BTN_MINIMODE); },
         .opens = Opens::Window,
         .nCloseId = CMiniModeDlg::IDC_BTN_NORMAL_MODE},
    };

    wxUIActionSimulator sim;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ShowAndRaise(m_dlg.get());
        if (row.prepare)
            row.prepare();
        if (HasFatalFailure())
            return;
        CHoverButton *button = row.button();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return button->IsShownOnScreen(); }));
        const std::optional<FaceProbe> probe = NormalFaceProbe(*button);
        ASSERT_TRUE(probe.has_value()) << button->GetShownBitmapName();
        const wxPoint onButton = Centre(*button);

        if (row.bTooltip) {
            ASSERT_TRUE(PointerOverPictureButton(*button));
            EXPECT_TRUE(PumpUntil([] { return ShownTooltips() > 0; }, 10s)) << "the tooltip shows before the click";
        }
        MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click, wxID_NO);
        int nTooltipsOverTheBox = 0;
        answerer.onBox = [&](CMessageBox &box) {
            if (!row.bTooltip)
                return;
            // The user's hand rests on the button and moves a little.
            for (int nStep = 0; nStep < 3; ++nStep) {
                MovePointerTo(onButton + wxPoint(nStep % 2, 1 - nStep % 2));
                const auto end = std::chrono::steady_clock::now() + 1s;
                PumpUntil([&] { return ShownTooltips() > 0 || std::chrono::steady_clock::now() > end; });
                nTooltipsOverTheBox = std::max(nTooltipsOverTheBox, ShownTooltips());
            }
            SavePicture(CaptureScreen(m_dlg->GetScreenRect().Union(box.GetScreenRect())),
                        TestOutputFolder() + "/hover_marks_box_" + row.name + ".png");
        };
        // A menu runs its own loop inside the click: it is closed with
        // Escape from a timer, as the boxes are answered.
        bool bMenuEscaped = false;
        wxTimer menuWatch;
        menuWatch.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            if (!bMenuEscaped && OpenPopupMenu() != nullptr) {
                bMenuEscaped = true;
                sim.Char(WXK_ESCAPE);
            }
        });
        if (row.opens == Opens::Menu)
            menuWatch.Start(100);
        const std::set<wxWindow *> before = ShownTopLevels();
        const size_t nBoxesBefore = answerer.boxes.size();
        ClickPictureButton(*button);
        switch (row.opens) {
        case Opens::Box:
            ASSERT_TRUE(PumpUntil([&] { return answerer.boxes.size() > nBoxesBefore && !InnermostModalWindow(); }, 30s))
                << "no box was answered";
            EXPECT_NE(answerer.boxes.back().find(row.box), std::string::npos) << answerer.boxes.back();
            break;
        case Opens::Menu:
            EXPECT_TRUE(PumpUntil([&] { return bMenuEscaped && OpenPopupMenu() == nullptr; }, 30s));
            break;
        case Opens::Window: {
            wxWindow *opened = nullptr;
            ASSERT_TRUE(PumpUntil(
                [&] {
                    for (wxWindow *w : ShownTopLevels())
                        if (!before.count(w) && w->FindWindow(row.nCloseId))
                            opened = w;
                    return opened != nullptr;
                },
                20s));
            wxWeakRef<wxWindow> window(opened);
            if (row.bTooltip) {
                // The hand rests on the button and moves a little: the
                // toolkit asks about the tooltip at the move and again
                // before it would show it.
                const CTooltipQueryCounter asked(button->GetConnectWidget());
                for (int nStep = 0; nStep < 3; ++nStep) {
                    const int nAsked = asked.Count();
                    MovePointerTo(onButton + wxPoint(nStep % 2, 1 - nStep % 2));
                    PumpUntil([&] { return asked.Count() >= nAsked + 2 || ShownTooltips() > 0; }, 10s);
                    nTooltipsOverTheBox = std::max(nTooltipsOverTheBox, ShownTooltips());
                }
                SavePicture(CaptureScreen(m_dlg->GetScreenRect().Union(opened->GetScreenRect())),
                            TestOutputFolder() + "/hover_marks_window_" + row.name + ".png");
            }
            ClickPictureButton(*ChildButton(*opened, row.nCloseId));
            EXPECT_TRUE(PumpUntil([&] { return !window || !window->IsShown(); }, 20s));
            break;
        }
        }
        EXPECT_EQ(nTooltipsOverTheBox, 0) << "a tooltip stood over what the button opened";

        if (auto *top = dynamic_cast<wxTopLevelWindow *>(wxGetTopLevelParent(button)))
            RaiseAndKeepAbove(top);
        MovePointerTo(row.away ? row.away() : AwayOnTheMainWindow());
        EXPECT_TRUE(PumpUntil([&] { return !button->IsHover() && ScreenColour(probe->at) == probe->normal; }, 10s))
            << "hover " << button->IsHover() << ", the screen shows " << Describe(ScreenColour(probe->at))
            << " where the normal face is " << Describe(probe->normal);
        if (row.finish)
            row.finish();
    }
    Shot(*m_dlg, "hover_marks_main_window");
}

// The window behind shows at each corner of a curved button (where its
// picture is transparent): the colour just outside the corner. Looked at
// once the button's window has the keyboard focus (the pointer rests on a
// plain spot of it, where no window manager decides), so that the focus
// has met the first of its buttons, and once another window has stood over
// the button and gone (as the progress window does after the login): the
// button is then drawn anew over what its window paints behind it.
void ExpectCornersShowTheWindowBehind(CHoverButton &button, const std::string &name, const wxPoint &plainSpot)
{
    SCOPED_TRACE(name);
    ASSERT_TRUE(PumpUntil([&] { return button.IsShownOnScreen(); }, 20s));
    wxWindow *top = wxGetTopLevelParent(&button);
    // Where an earlier window of the same run took the display's focus for
    // good, the window may never get it; its corners are looked at all the
    // same.
    MovePointerTo(plainSpot);
    PumpUntil(
        [&] {
            const wxWindow *focus = wxWindow::FindFocus();
            return focus != nullptr && wxGetTopLevelParent(const_cast<wxWindow *>(focus)) == top;
        },
        10s);
    const wxColour green(0, 255, 0);
    auto *cover = new wxFrame(nullptr, wxID_ANY, "cover", wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
    cover->SetBackgroundColour(green);
    cover->SetSize(button.GetScreenRect().Inflate(3));
    cover->Show();
    EXPECT_TRUE(PumpUntil([&] { return ScreenColour(button.GetScreenPosition()) == green; }, 20s));
    cover->Hide();
    cover->Destroy();
    const wxPoint beside = button.GetScreenPosition() - wxPoint(1, 1);
    EXPECT_TRUE(PumpUntil([&] { return ScreenColour(beside) != green; }, 20s)) << "the cover never went";

    const wxImage strip = StripPicture(button);
    const wxSize cell = button.GetCellSize();
    const wxRect r = button.GetScreenRect();
    struct Corner {
        wxPoint inCell;
        wxPoint outside;
    };
    const Corner corners[] = {{{0, 0}, {-1, -1}},
                              {{cell.x - 1, 0}, {cell.x, -1}},
                              {{0, cell.y - 1}, {-1, cell.y}},
                              {{cell.x - 1, cell.y - 1}, {cell.x, cell.y}}};
    const auto differing = [&] {
        const wxImage shown = CaptureScreen(wxRect(r.x - 1, r.y - 1, r.width + 2, r.height + 2));
        std::string faults;
        for (const Corner &c : corners) {
            if (ImagePixel(strip, c.inCell.x, c.inCell.y) != wxColour(255, 0, 255))
                continue; // the picture covers that corner itself
            const wxColour at = ImagePixel(shown, c.inCell.x + 1, c.inCell.y + 1);
            const wxColour behind = ImagePixel(shown, c.outside.x + 1, c.outside.y + 1);
            if (at != behind)
                faults += " (" + std::to_string(c.inCell.x) + "," + std::to_string(c.inCell.y) + ") shows " +
                          Describe(at) + " beside " + Describe(behind);
        }
        return faults;
    };
    std::string faults;
    EXPECT_TRUE(PumpUntil([&] { return (faults = differing()).empty(); }, 5s)) << faults;
    const wxImage shown = CaptureScreen(wxRect(r.x - 4, r.y - 4, r.width + 8, r.height + 8));
    SavePicture(shown.Scale(shown.GetWidth() * 6, shown.GetHeight() * 6, wxIMAGE_QUALITY_NEAREST),
                TestOutputFolder() + "/hover_marks_corners_" + name + ".png");
}

class CurvedButtonCornersTest : public MainWindowLoginTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_inputMethod.IsSet());
        MainWindowLoginTest::SetUp();
    }

    ScopedXimInputMethod m_inputMethod;
};

// The buttons that the windows focus first as they show: the input method
// met them first, and gave them a display window of their own whose
// unpainted back showed black, or what stood there before, at the corners.
TEST_F(CurvedButtonCornersTest, TheWindowShowsAroundTheCornersOfTheFirstFocusedButtons)
{
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShownOnScreen(); }, 30s));
    const wxPoint statusLine = Centre(*m_dlg->FindWindow(IDC_STATIC_USERPHONE_INFO));
    ExpectCornersShowTheWindowBehind(*ChildButton(*m_dlg, IDC_BTN_HELP), "도움말 after the login", statusLine);

    // The options window closed by its 취소 and opened again.
    for (int nOpen = 0; nOpen < 2; ++nOpen) {
        ClickPictureButton(*ChildButton(*m_dlg, IDC_BTN_OPTIONS));
        CProgramUserOptDlg *options = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (options = m_dlg->ProgramUserOptWindow()) && options->IsShownOnScreen(); }));
        const wxPoint body = options->GetScreenPosition() + wxPoint(20, 60);
        if (nOpen == 1) {
            ExpectCornersShowTheWindowBehind(*ChildButton(*options, CProgramUserOptDlg::IDC_CANCEL),
                                             "옵션 취소 reopened", body);
            ExpectCornersShowTheWindowBehind(*ChildButton(*options, CProgramUserOptDlg::IDC_CLOSE),
                                             "옵션 닫기 reopened", body);
        }
        ClickPictureButton(*ChildButton(*options, CProgramUserOptDlg::IDC_CANCEL));
        ASSERT_TRUE(PumpUntil([&] { return !options->IsShown(); }));
    }

    ClickPictureButton(*ChildButton(*m_dlg, IDC_BTN_MINIMODE));
    CMiniModeDlg *bar = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (bar = m_dlg->MiniModeBar()) && bar->IsShownOnScreen(); }, 20s));
    constexpr int kMiniBarPhone = 1000; // the bar's 전화, its first button
    ExpectCornersShowTheWindowBehind(*ChildButton(*bar, kMiniBarPhone), "미니바 전화",
                                     bar->GetScreenPosition() + wxPoint(20, bar->GetSize().y / 2));
    ClickPictureButton(*ChildButton(*bar, CMiniModeDlg::IDC_BTN_NORMAL_MODE));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, 20s));

    {
        MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click, wxID_YES);
        ClickPictureButton(*ChildButton(*m_dlg, IDC_BTN_LOGOUT));
        ASSERT_TRUE(PumpUntil([&] { return Login().IsShownOnScreen() && !m_dlg->IsShown(); }, 30s));
    }
    const wxPoint loginBody = Login().GetScreenPosition() + wxPoint(20, 100);
    ExpectCornersShowTheWindowBehind(*ChildButton(Login(), CLoginDlg::IDC_BTN_LINE_JOIN),
                                     "로그인 회선청약 after the logout", loginBody);
    ExpectCornersShowTheWindowBehind(*ChildButton(Login(), CLoginDlg::IDC_BTN_CLOSE), "로그인 닫기 after the logout",
                                     loginBody);
    Shot(Login(), "hover_marks_login_after_logout");
}

} // namespace
