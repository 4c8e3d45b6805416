/*
 * Runs the mini bar with two timers and the mouse. While the bar is pinned both timers stand
 * still; unpinned, the watch timer feeds the bar's rectangle and the pointer to m_watch, which
 * decides when the faster slide timer starts, and that one moves the bar step by step until told
 * to stop. Placement, slide steps and drag limits are worked out by helper functions from plain
 * numbers, and the window only applies their answers. Pin state and position are stored per user
 * under MINIMODE.
 */
#include "CMiniModeDlg.h"

#include "CDeviceAreaDlg.h"
#include "CHalvickDlg.h"
#include "CHoverButton.h"
#include "CLoginDlg.h"
#include "CMainAreaDlg.h"
#include "MainAreaTabs.h"
#include "MainWindowIds.h"
#include "WindowHelpers.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "ScreenPlacement.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace {

constexpr int IDC_BTN_PHONE = 1000;
constexpr int IDC_BTN_SMS = 1001;
constexpr int IDC_BTN_TODOMEMO = 1007;
constexpr int kWatchMs = 1000;
constexpr int kSlideMs = 10;

struct BarButton {
    int id;
    unsigned strip;
    int x, y, width, height;
};
// Places are in the bar's own coordinates and the buttons abut: 148 + 62 = 210 is where the second
// begins. A changed width therefore means shifting those to its right. The ids 1002 to 1005 are
// bare numbers here and in TabOfButton, and the two must agree.
constexpr BarButton kButtons[] = {
    {IDC_BTN_PHONE, IDB_MINI_BTN_PHONE, 148, 9, 62, 17},
    {IDC_BTN_SMS, IDB_MINI_BTN_SMS, 210, 9, 62, 17},
    {1002, IDB_MINI_BTN_ADDRESSBOOK, 272, 9, 62, 17},
    {1003, IDB_MINI_BTN_CALLLOG, 334, 9, 62, 17},
    {1004, IDB_MINI_BTN_SMSLOG, 396, 9, 62, 17},
    {1005, IDB_MINI_BTN_CALLMEMO, 458, 9, 62, 17},
    {IDC_BTN_TODOMEMO, IDB_MINI_BTN_TODOMEMO, 520, 9, 75, 17},
    {CMiniModeDlg::IDC_BTN_PIN, IDB_MINI_BTN_PINNED, 602, 10, 16, 17},
    {CMiniModeDlg::IDC_BTN_NORMAL_MODE, IDB_MINI_BTN_NORMAL, 618, 10, 16, 17},
    {CMiniModeDlg::IDC_BTN_CLOSE, IDB_MINI_BTN_CLOSE, 634, 10, 16, 17},
};

// 0 stands for no tab, and OnButton tests for it before switching pages.
int TabOfButton(int id)
{
    switch (id) {
    case 1002:
        return MAINTAB_ADDRESSBOOK;
    case 1003:
        return MAINTAB_CALLLOG;
    case 1004:
        return MAINTAB_SMSLOG;
    case 1005:
        return MAINTAB_CALLMEMO;
    case IDC_BTN_TODOMEMO:
        return MAINTAB_TODOMEMO;
    default:
        return 0;
    }
}

// With two monitors the usable width ends at the right edge of the second: one at x 1920 that is
// 1280 wide gives 3200. With one monitor it is simply the primary width.
MiniBarScreens CurrentScreens()
{
    const MonitorRects rects = GetMonitorRects();
    MiniBarScreens screens;
    screens.nMonitors = rects.nMonitorCount;
    screens.nPrimaryWidth = rects.primary.width;
    screens.nVirtualWidth =
        rects.nMonitorCount > 1 ? rects.second.x + rects.second.width : rects.primary.width;
    return screens;
}

} // namespace

CMiniModeDlg::CMiniModeDlg(CHalvickDlg &host)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("미니모드"), wxDefaultPosition,
              wxSize(kMiniBarWidth, kMiniBarHeight), wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP | wxBORDER_NONE),
      m_host(host), m_timerWatch(this, TIMER_WATCH), m_timerSlide(this, TIMER_SLIDE)
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    int nPin = 0;
    // Only a successful read of exactly 1 pins the bar; a setting that cannot be read leaves it
    // unpinned.
    m_bPinned = host.GetDB().SysConfig_GetInt(UserID(), "MINIMODE", "PIN_ON", &nPin) == 0 && nPin == 1;
    for (const BarButton &b : kButtons) {
        auto *button = new CHoverButton(this, b.id, wxPoint(b.x, b.y), wxSize(b.width, b.height));
        button->LoadBitmap(b.strip);
        // SetPin uses this pointer without a test, so it has to be set before the call at the end
        // of the constructor.
        if (b.id == IDC_BTN_PIN)
            m_pBtnPin = button;
    }
    Bind(wxEVT_BUTTON, &CMiniModeDlg::OnButton, this);
    Bind(wxEVT_TIMER, &CMiniModeDlg::OnTimer, this);
    Bind(wxEVT_PAINT, &CMiniModeDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CMiniModeDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMiniModeDlg::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CMiniModeDlg::OnMotion, this);
    // Brings the tooltip, picture and watch timer in line with the state just read, and writes
    // that state back.
    SetPin(m_bPinned);
}

// Stopped first so that no tick arrives at a window being taken apart.
CMiniModeDlg::~CMiniModeDlg()
{
    m_timerWatch.Stop();
    m_timerSlide.Stop();
}

// Without a login window the settings are read and written under an empty user id.
std::string CMiniModeDlg::UserID() const
{
    return m_host.LoginWindow() ? m_host.LoginWindow()->GetUserID() : std::string();
}

bool CMiniModeDlg::IsMiniMode() const
{
    return m_host.LoginWindow() && m_host.LoginWindow()->IsMiniMode();
}

void CMiniModeDlg::RestorePos()
{
    CQDBManager &db = m_host.GetDB();
    // Kept optional so that a position never stored differs from a stored 0.
    std::optional<int> left;
    std::optional<int> top;
    int value = 0;
    if (db.SysConfig_GetInt(UserID(), "MINIMODE", "MINI_POS_LEFT", &value) == 0)
        left = value;
    if (db.SysConfig_GetInt(UserID(), "MINIMODE", "MINI_POS_TOP", &value) == 0)
        top = value;
    const MiniBarPoint p = RestoreMiniBarPos(left, top, CurrentScreens());
    // Across, the bar stays within the work area of its display; its top is
    // the bar's own (it hides above the screen's edge on purpose).
    const wxPoint kept = OnScreenPosition({p.x, std::max(p.y, 0)}, {kMiniBarWidth, kMiniBarHeight});
    SetSize(kept.x, p.y, kMiniBarWidth, kMiniBarHeight);
    Show();
    Raise();
}

void CMiniModeDlg::SetPin(bool bPinned)
{
    m_bPinned = bPinned;
    // Both timers stop whichever way the pin turns, so pinning in the middle of a slide halts the
    // bar where it is.
    m_timerWatch.Stop();
    m_timerSlide.Stop();
    if (m_bPinned) {
        m_pBtnPin->SetToolTipText(std::string("현재 고정 상태"), true);
        m_pBtnPin->LoadBitmap(IDB_MINI_BTN_PINNED);
    } else {
        m_watch.Reset();
        m_timerWatch.Start(kWatchMs);
        m_pBtnPin->SetToolTipText(std::string("현재 자동 숨기기 상태"), true);
        m_pBtnPin->LoadBitmap(IDB_MINI_BTN_UNPINNED);
    }
    m_pBtnPin->Refresh();
    m_host.GetDB().SysConfig_SetInt(UserID(), "MINIMODE", "PIN_ON", m_bPinned ? 1 : 0);
}

void CMiniModeDlg::OnButton(wxCommandEvent &event)
{
    const int id = event.GetId();
    if (id == IDC_BTN_PIN) {
        SetPin(!m_bPinned);
        return;
    }
    if (id == IDC_BTN_NORMAL_MODE) {
        m_host.OnMenu_NormalMode();
        return;
    }
    if (id == IDC_BTN_CLOSE) {
        Hide();
        return;
    }
    // The pin, normal-mode and close buttons have returned by now; the rest all need the main
    // window in view.
    m_host.ShowNormal();
    if (id == IDC_BTN_PHONE || id == IDC_BTN_SMS) {
        CDeviceAreaDlg *area = m_host.DeviceArea();
        const DeviceAreaState &state = m_host.DeviceAreaShown();
        if (area && id == IDC_BTN_PHONE && !state.ShowsDialPad())
            area->OnBnClicked_btnPhone();
        else if (area && id == IDC_BTN_SMS && !state.ShowsSms())
            area->OnBnClicked_btnSms();
        m_host.PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
        return;
    }
    const int tab = TabOfButton(id);
    // A page already in front is left alone, so clicking its button again does not call ShowTab.
    if (CMainAreaDlg *mainArea = m_host.MainArea(); mainArea && tab != 0 && mainArea->CurrentTab() != tab)
        mainArea->ShowTab(tab);
}

void CMiniModeDlg::StartSlide()
{
    m_watch.Reset();
    m_timerSlide.Start(kSlideMs);
}

void CMiniModeDlg::OnTimer(wxTimerEvent &event)
{
    const wxPoint pt = wxGetMousePosition();
    const wxRect r = GetRect();
    // Both timers arrive here and are told apart by id. Watch ticks are skipped during a slide, so
    // a new slide cannot begin on top of a running one.
    if (event.GetId() == TIMER_WATCH) {
        if (m_timerSlide.IsRunning())
            return;
        // The watch takes edges, not a size: a bar at x 100 and 650 wide is passed with 750 as its
        // right edge.
        const auto result = m_watch.Tick({r.x, r.y, r.x + r.width, r.y + r.height}, pt.x, pt.y, IsMiniMode());
        if (result.bMoveToTop)
            Move(r.x, 0);
        if (result.bStartSlide)
            StartSlide();
        return;
    }
    const MiniBarSlideStep step = SlideMiniBar(r.y, r.height, pt.y, !IsShown());
    if (step.bStop)
        m_timerSlide.Stop();
    if (step.bHide)
        Hide();
    // Coming back into view must not take the keyboard from the program the user is typing in.
    if (step.bShow)
        ShowWithoutActivating();
    // No value means that the bar stays where it is for this step.
    if (step.newTop)
        Move(r.x, *step.newTop);
}

void CMiniModeDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    // Loaded at the first paint and kept for the rest of the run.
    static const wxBitmap background = LoadSkinBitmap(IDB_MINI_BACKGROUND);
    if (background.IsOk())
        dc.DrawBitmap(background, 0, 0, false);
}

void CMiniModeDlg::OnLeftDown(wxMouseEvent &event)
{
    // Kept in screen coordinates because the window moves under the pointer, which would shift
    // client coordinates with it.
    m_ptDrag = ClientToScreen(event.GetPosition());
    m_capture.Capture();
}

void CMiniModeDlg::OnMotion(wxMouseEvent &event)
{
    if (!m_capture.IsHeld())
        return;
    const wxPoint pt = ClientToScreen(event.GetPosition());
    const wxRect r = GetRect();
    // The bar moves only sideways. The drag point advances only when a move is applied, so a
    // refused movement stays in the difference: refused at 5 pixels, the next event 4 further on
    // asks for 9.
    if (const auto left = DragMiniBarLeft(r.x, pt.x - m_ptDrag.x, CurrentScreens().nVirtualWidth)) {
        Move(*left, r.y);
        m_ptDrag = pt;
    }
}

void CMiniModeDlg::OnLeftUp(wxMouseEvent &)
{
    m_capture.Release();
    StorePosition();
}

void CMiniModeDlg::StorePosition()
{
    // An iconized window's position is not the place the user gave the bar, so it is not stored.
    if (IsIconized())
        return;
    const wxPoint p = GetPosition();
    CQDBManager &db = m_host.GetDB();
    db.SysConfig_SetInt(UserID(), "MINIMODE", "MINI_POS_LEFT", p.x);
    db.SysConfig_SetInt(UserID(), "MINIMODE", "MINI_POS_TOP", p.y);
}
