// The main window's frame: its children's places, painting, moving by the
// body and resizing by the grip. The main area with its pages and the device
// area are windows of their own; this file makes and places them.
#include "CHalvickDlg.h"

#include "CMainSmsDeviceHost.h"

#include "CAdvertisementDlg.h"
#include "CDeviceAreaDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CTrayIconHelper.h"
#include "MainWindowIds.h"
#include "MainWindowLayout.h"
#include "ServiceUiIds.h"
#include "WindowHelpers.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "ScreenPlacement.h"

#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/region.h>
#include <wx/stattext.h>

namespace {

const wxColour kBackground(103, 98, 241);
const wxColour kNoticeBand(235, 238, 239);

wxRect ToRect(const LayoutRect &r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

void Place(wxWindow *window, const LayoutRect &r)
{
    if (window != nullptr)
        window->SetSize(r.x, r.y, r.width, r.height);
}

} // namespace

void CHalvickDlg::CreateChildren()
{
    const auto button = [this](int id, unsigned strip, const char *tip) {
        auto *b = new CHoverButton(this, id);
        b->LoadBitmap(strip);
        if (tip != nullptr)
            b->SetToolTipText(std::string(tip), true);
        return b;
    };
    m_pBtnHelp = button(IDC_BTN_HELP, IDB_MAIN_BTN_HELP, "사용 도움말");
    m_pBtnOptions = button(IDC_BTN_OPTIONS, IDB_MAIN_BTN_OPTIONS, "전화 알림창 및 사용자데이터 백업 옵션");
    m_pBtnLogout = button(IDC_BTN_LOGOUT, IDB_MAIN_BTN_LOGOUT, "로그아웃");
    m_pBtnMiniMode = button(IDC_BTN_MINIMODE, IDB_MAIN_BTN_MINIMODE, "미니모드 화면");
    m_pBtnMinimize = button(IDC_BTN_MINIMIZE, IDB_MAIN_BTN_MINIMIZE, "화면 최소화");
    m_pBtnClose = button(IDC_BTN_CLOSE, IDB_MAIN_BTN_CLOSE, "화면 닫기");
    m_pBtnDialPad = button(IDC_BTN_DIALPAD, IDB_MAIN_BTN_DIALPAD, nullptr);
    m_pBtnSmsPanel = button(IDC_BTN_SMSPANEL, IDB_MAIN_BTN_SMS, nullptr);
    m_pBtnConnectStatus = button(IDC_BTN_CONNECT_STATUS, IDB_MAIN_CONNECT_NOT_IN_USE, "전화/문자 수신알림 미사용중");
    // The skin strip carries the button's words; the number is its tooltip.
    m_pBtnCustomerCenter = button(IDC_BTN_CUSTOMER_CENTER, IDB_MAIN_BTN_CUSTOMER, kCustomerCenterCaption);

    m_pMainArea = new CMainAreaDlg(*this);
    m_pAddressbookUi->SetPageLookup([this] { return AddressbookPage(); });
    m_pDeviceArea = new CDeviceAreaDlg(*this);
    m_pAddressbookUi->SetComposePanelLookup([this] { return SmsDeviceOf(*this); });
    // The advertisement panel's web view is made when its page is first
    // shown after a login (NavigateAdvertisement), not during the start:
    // making a web view runs the engine's own event loop, and an end of the
    // program arriving then would find half-made windows.

    m_pStatusText = new wxStaticText(this, IDC_STATIC_USERPHONE_INFO, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_pStatusText->SetFont(SkinFont("", 13, false));
    m_pStatusText->SetBackgroundColour(*wxWHITE);

    if (const wxIcon icon = LoadSkinIcon(IDI_MAIN_ICON); icon.IsOk())
        SetIcon(icon);

    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnHelp, this, IDC_BTN_HELP);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnOptions, this, IDC_BTN_OPTIONS);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnLogout, this, IDC_BTN_LOGOUT);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnMiniMode, this, IDC_BTN_MINIMODE);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnMinimize, this, IDC_BTN_MINIMIZE);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnExit, this, IDC_BTN_CLOSE);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnDevicePanel, this, IDC_BTN_DIALPAD);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnDevicePanel, this, IDC_BTN_SMSPANEL);
    Bind(wxEVT_BUTTON, &CHalvickDlg::OnBnClicked_btnCustomerCenter, this, IDC_BTN_CUSTOMER_CENTER);

    Bind(wxEVT_PAINT, &CHalvickDlg::OnPaint, this);
    Bind(wxEVT_SIZE, &CHalvickDlg::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CHalvickDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CHalvickDlg::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CHalvickDlg::OnMotion, this);
}

void CHalvickDlg::RelayoutChildren(bool bDeviceAreaShown, int cx, int cy)
{
    const MainWindowLayout l = ComputeMainWindowLayout(bDeviceAreaShown, cx, cy, m_values.tokens.nAdvertisementH);
    Place(m_pBtnHelp, l.help);
    Place(m_pBtnOptions, l.options);
    Place(m_pBtnLogout, l.logout);
    Place(m_pBtnMiniMode, l.miniMode);
    Place(m_pBtnMinimize, l.minimise);
    Place(m_pBtnClose, l.close);
    if (m_pMainArea != nullptr && m_pMainArea->GetSize() != wxSize(l.mainArea.width, l.mainArea.height))
        Place(m_pMainArea, l.mainArea);
    else if (m_pMainArea != nullptr)
        m_pMainArea->Move(l.mainArea.x, l.mainArea.y);
    Place(m_pDeviceArea, l.deviceArea);
    Place(m_pBtnDialPad, l.dialPadButton);
    Place(m_pBtnSmsPanel, l.messagePanelButton);
    Place(m_pNoticePanel, l.noticePanel);
    if (m_pNoticePanel != nullptr)
        m_pNoticePanel->Show(l.noticePanel.height > 0);
    Place(m_pBtnConnectStatus, l.connectStatus);
    Place(m_pStatusText, l.statusText);
    Place(m_pBtnCustomerCenter, l.customerCentre);
    // The device area's strip is cut away while it is hidden.
    SetShape(wxRegion(ToRect(l.shape)));
    Refresh();
}

void CHalvickDlg::OnSize(wxSizeEvent &event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    if (size.x >= 1 && size.y >= 1)
        RelayoutChildren(m_deviceArea.IsShown(), size.x, size.y);
}

void CHalvickDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kBackground));
    dc.DrawRectangle(0, 0, size.x, size.y);

    static const wxBitmap grip = LoadSkinBitmap(IDB_MAIN_GRIP);
    if (grip.IsOk())
        dc.DrawBitmap(grip, size.x - grip.GetWidth(), size.y - grip.GetHeight(), true);

    const MainWindowLayout l =
        ComputeMainWindowLayout(m_deviceArea.IsShown(), size.x, size.y, m_values.tokens.nAdvertisementH);
    if (l.noticePanel.height > 0) {
        dc.SetBrush(wxBrush(kNoticeBand));
        dc.DrawRectangle(215, l.noticePanel.y - 2, size.x - 2 - 215, l.noticePanel.height + 2);
    }
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(215, size.y - 20, size.x - 20 - 215, 16);
}

void CHalvickDlg::OnLeftDown(wxMouseEvent &event)
{
    const wxSize size = GetClientSize();
    const wxPoint pt = event.GetPosition();
    if (IsInResizeGrip(pt.x, pt.y, size.x, size.y)) {
        m_bResizing = true;
        m_szResizeOffset = wxSize(size.x - pt.x, size.y - pt.y);
        SetCursor(wxCursor(wxCURSOR_SIZENWSE));
    } else {
        // The body moves the window, as its caption would.
        m_bMoving = true;
        m_ptDragOffset = ClientToScreen(pt) - GetPosition();
    }
    m_capture.Capture();
}

void CHalvickDlg::OnMotion(wxMouseEvent &event)
{
    const wxSize size = GetClientSize();
    const wxPoint pt = event.GetPosition();
    if (!event.LeftIsDown()) {
        // Resting over the grip shows the sizing cursor a moment later.
        if (IsInResizeGrip(pt.x, pt.y, size.x, size.y))
            SetTimer(TIMER_RESTORE_CURSOR, 100);
        else
            SetCursor(wxNullCursor);
        return;
    }
    if (m_bMoving) {
        Move(ClientToScreen(pt) - m_ptDragOffset);
    } else if (m_bResizing) {
        const int width = std::max(pt.x + m_szResizeOffset.x, MainWindowMinWidth(true));
        const int height = std::max(pt.y + m_szResizeOffset.y, kMainWindowHeight);
        SetSize(width, height);
    }
}

void CHalvickDlg::ShowResizeCursorOverGrip()
{
    // The pointer may have left the grip while the timer ran.
    const wxPoint pt = ScreenToClient(wxGetMousePosition());
    const wxSize size = GetClientSize();
    SetCursor(IsInResizeGrip(pt.x, pt.y, size.x, size.y) ? wxCursor(wxCURSOR_SIZENWSE) : wxNullCursor);
}

void CHalvickDlg::OnLeftUp(wxMouseEvent &event)
{
    const bool bWasResizing = m_bResizing;
    m_bMoving = false;
    m_bResizing = false;
    m_capture.Release();
    // A grip drag let go over the notice panel's strip loads its page again.
    if (bWasResizing && m_pNoticePanel != nullptr) {
        wxRect strip = m_pNoticePanel->GetRect();
        strip.width += 10000;
        strip.height += 20;
        if (strip.Contains(event.GetPosition()))
            NavigateAdvertisement();
    }
}

void CHalvickDlg::OnCaptureLost()
{
    m_bMoving = false;
    m_bResizing = false;
}

wxPoint CHalvickDlg::GetMainAreaPos(int childWidth, int childHeight)
{
    const wxPoint corner = m_pMainArea != nullptr ? m_pMainArea->GetScreenPosition() : GetScreenPosition();
    const LayoutPoint p =
        KeepOnScreen({corner.x, corner.y}, {corner.x, corner.y}, childWidth, childHeight, GetMonitorRects());
    // The monitor rule above knows the maximised height only; the display's
    // own work area (panels on any edge) has the last word.
    return OnScreenPosition({p.x, p.y}, {childWidth, childHeight});
}

void CHalvickDlg::HideMainWindow()
{
    if (m_pTrayIcon && m_pTrayIcon->GetAddCount() > 0) {
        Hide();
        return;
    }
    // Without a tray icon nothing could bring a hidden window back, and a
    // desktop without a notification area may have no task bar for a
    // minimised one either: the user is asked, as the tray's 종료 asks,
    // whether to end the program; 아니오 leaves the window as it is. Asked
    // once the close or click that came here has been handled.
    WriteLog("CHalvickDlg::HideMainWindow() 트레이 영역 없음. 메인창을 숨기지 않고 종료 여부를 물음.");
    CallAfter(&CHalvickDlg::OnMenu_Try_Exit);
}
