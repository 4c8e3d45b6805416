/*
 * Lays out a search box and seven picture buttons over an embedded view window, and turns clicks
 * into calls on the tree, the view or the page host. The constructor does the wiring: handlers
 * bound on each button, menu commands bound on the page, and hooks through which the tree calls
 * back. Bringing the plain book back means reloading the view and emptying the search box;
 * requests from the tree or the timer are queued, so they run after the current event. Import and
 * export first test a right, which decides between going straight on and opening a menu.
 */
#include "CAddressbookMngDlg.h"

#include "AddressbookImportRoad.h"
#include "CAddressbookExportDlg.h"
#include "CAddressbookTree.h"
#include "CAddressbookViewDlg.h"
#include "CMessageBox.h"
#include "IAddressbookPageHost.h"
#include "addressbook_text.h"
#include "app_titles.h"
#include "daily_log.h"

#include "CHoverButton.h"
#include "skin_names.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

wxString W(const std::string &text)
{
    return wxString::FromUTF8(text);
}

struct ButtonSpec {
    int id;
    const char *caption;
    unsigned bitmap;
};
// A row's position is the button's index in m_buttons, so this order has to match the action list
// in the constructor and the rectangles in Layout. Index 4 is also used directly for blinking, and
// 5 and 6 as the places where the menus open.
const ButtonSpec kButtons[] = {
    {CAddressbookMngDlg::IDC_BTN_SEARCH, "검색", IDB_PAGE_BTN_SEARCH},
    {CAddressbookMngDlg::ID_ADDRESSBOOK_HOME, "주소록홈", IDB_PAGE_BTN_ADDRESSBOOK_HOME},
    {CAddressbookMngDlg::IDC_BTN_GROUP_ADD, "그룹 추가", IDB_PAGE_BTN_GROUP_ADD},
    {CAddressbookMngDlg::IDC_BTN_ADDRESS_ADD, "주소록 추가", IDB_PAGE_BTN_ADDRESS_ADD},
    {CAddressbookMngDlg::IDC_BTN_SMS, "문자발송", IDB_PAGE_BTN_SEND_SMS},
    {CAddressbookMngDlg::IDC_BTN_EXPORT, "내보내기", IDB_PAGE_BTN_EXPORT},
    {CAddressbookMngDlg::IDC_BTN_IMPORT, "가져오기", IDB_PAGE_BTN_IMPORT},
};

} // namespace

// The timer is given this window and its own id, so its ticks arrive at the wxEVT_TIMER handler
// bound below.
CAddressbookMngDlg::CAddressbookMngDlg(wxWindow *parent, IAddressbookPageHost &page)
    : CMainAreaPage(parent, "주소록"), m_page(page), m_reloadTimer(this, TIMER_ADDRESSBOOK_RELOAD)
{
    // wxAutoBufferedPaintDC needs this style; OnPaint then has to fill the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The page lives among the main area's own controls, whose ids overlap
    // the page's designed ones; the page's controls take ids of their own
    // and are reached through their members.
    m_pSearch = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE | wxTE_PROCESS_ENTER);
    // The captions are drawn in the pictures; the names let a reader of the
    // window (and its tests) tell the buttons apart.
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        m_buttons[i] = NewHoverButton(this, kButtons[i].bitmap);
        m_buttons[i]->SetName(W(kButtons[i].caption));
    }
    m_buttons[0]->SetToolTipText(std::string("검색"));
    m_pAddressbookViewDlg = new CAddressbookViewDlg(this, page);
    CAddressbookTree &tree = m_pAddressbookViewDlg->Tree();
    // The hooks are filled by position, so their order is part of the contract: home, SMS blink,
    // after copy or move, find, reload timer.
    tree.SetPageHooks({
        [this] { PostHomeCommand(); },
        [this] { m_buttons[4]->StartBlink(IDB_PAGE_BTN_SEND_SMS_BLINK, 600, 5); },
        [this](bool bReload) {
            // ChangeValue sends no text event, unlike SetValue. The box is emptied here in both
            // cases, which is why the reload below is told not to clear it.
            m_pSearch->ChangeValue(wxString());
            if (bReload)
                Addressbook_Reload(false);
        },
        [this](int nAgType, int nKind, int64_t llNo) { return AddressTree_FindItem(nAgType, nKind, llNo); },
        [this](int ms) { ReloadTimer(ms); },
    });
    // Matched to the buttons by position: entry 3 is bound to m_buttons[3]. Inserting an entry in
    // the middle would shift every later button to the wrong action.
    const std::pair<int, std::function<void()>> actions[] = {
        {IDC_BTN_SEARCH, [this] { OnSearch(); }},
        {ID_ADDRESSBOOK_HOME, [this] { OnHome(); }},
        {IDC_BTN_GROUP_ADD, [this] { Tree().Editor().AddressGroup_Add(); Tree().Refresh(false); }},
        {IDC_BTN_ADDRESS_ADD, [this] { Tree().Editor().Address_New(); }},
        {IDC_BTN_SMS, [this] { Tree().Editor().SendSms_CheckedItems(); Tree().Refresh(false); }},
        {IDC_BTN_EXPORT, [this] { OnBnClicked_btnAddressbook_Export(); }},
        {IDC_BTN_IMPORT, [this] { OnBnClicked_btnAddressbook_Import(); }},
    };
    // Each handler takes its own copy of the function, because the array is a local that ends with
    // the constructor.
    for (size_t i = 0; i < std::size(actions); ++i)
        m_buttons[i]->Bind(wxEVT_BUTTON, [action = actions[i].second](wxCommandEvent &) { action(); });
    // These four ids come from the popup menus of the export and import buttons, whose choices are
    // delivered to this page as menu events.
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { ShowExportWindow(); }, ID_MENU_EXPORT_EXCEL);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { m_page.ExportToCloud(); }, ID_MENU_EXPORT_CLOUD);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { OnMenu_Addressbook_Import_Excel(); }, ID_MENU_IMPORT_EXCEL);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { m_page.ImportFromCloud(); }, ID_MENU_IMPORT_CLOUD);
    m_pSearch->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { OnSearch(); });
    // Escape belongs to the page wherever its focus is: in the search box it
    // brings the book home, elsewhere it does nothing (it would otherwise
    // reach the main window, where it ends the program).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &e) {
        if (e.GetKeyCode() != WXK_ESCAPE) {
            e.Skip();
            return;
        }
        if (FindFocus() == m_pSearch)
            OnHome();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
        m_reloadTimer.Stop();
        PostHomeCommand();
    }, TIMER_ADDRESSBOOK_RELOAD);
    // Skip lets the base class see the size event too.
    Bind(wxEVT_SIZE, [this](wxSizeEvent &e) {
        Layout(e.GetSize());
        e.Skip();
    });
    Bind(wxEVT_PAINT, &CAddressbookMngDlg::OnPaint, this);
}

// Stopped first, so that no tick reaches a page that is being taken down.
CAddressbookMngDlg::~CAddressbookMngDlg()
{
    m_reloadTimer.Stop();
}

CAddressbookTree &CAddressbookMngDlg::Tree()
{
    return m_pAddressbookViewDlg->Tree();
}

void CAddressbookMngDlg::HideAllPopups()
{
    Tree().CloseAllInputDlgs();
}

// The search box stretches, while the buttons keep a fixed distance from the left or the right
// edge. With cx = 400 the box is 292 wide and ends at 299, just before the search button at 303;
// with cy = 500 the view gets 430 below the 70 pixel header.
void CAddressbookMngDlg::Layout(const wxSize &size)
{
    const int cx = size.x, cy = size.y;
    if (cx < 1 || cy < 1 || !m_pAddressbookViewDlg)
        return;
    // A page placed while the main area is still being made can be smaller
    // than its fixed parts: nothing gets a negative size.
    m_pAddressbookViewDlg->SetSize(0, 70, cx, std::max(cy - 70, 0));
    m_pSearch->SetSize(7, 15, std::max(cx - 108, 0), 18);
    // In the order of kButtons: search and home on the first line, then the two add buttons from
    // the left and SMS, export and import from the right.
    const wxRect places[] = {{cx - 97, 10, 24, 24}, {cx - 68, 10, 60, 24}, {6, 46, 60, 20},   {68, 46, 60, 20},
                             {cx - 195, 46, 65, 20}, {cx - 128, 46, 60, 20}, {cx - 66, 46, 60, 20}};
    for (size_t i = 0; i < std::size(places); ++i)
        m_buttons[i]->SetSize(places[i]);
}

void CAddressbookMngDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(235, 238, 239)));
    dc.DrawRectangle(0, 42, size.x, size.y - 42);
    dc.SetBrush(wxBrush(wxColour(103, 98, 241)));
    dc.DrawRectangle(size.x - 1, 0, 1, size.y);
    // The text control has no border of its own, so the page draws one around it. For a box at (7,
    // 15) and 18 high the frame starts at (6, 10) and is 23 high.
    wxRect frame = m_pSearch->GetRect();
    frame.x -= 1;
    frame.y -= 5;
    frame.height += 5;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(209, 210, 210)));
    dc.DrawRectangle(frame);
}

void CAddressbookMngDlg::Addressbook_Reload(bool bClearSearch)
{
    m_pAddressbookViewDlg->InitData();
    if (bClearSearch)
        m_pSearch->ChangeValue(wxString());
}

void CAddressbookMngDlg::SetFocus_SearchEdit()
{
    m_pSearch->SetFocus();
}

// Blanks at the ends are trimmed first, so a box holding only spaces gets the notice and leaves
// the view as it was.
void CAddressbookMngDlg::OnSearch()
{
    const std::string text = TrimText(m_pSearch->GetValue().utf8_string());
    if (text.empty()) {
        CMessageBox box(this,
                        "검색할 성명이나 전화번호(휴대폰, 사무실 전화, 집 전화, 팩스 전화), 회사명, 부서명을 "
                        "입력하십시오.",
                        kProductTitle, wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
        box.ShowModal();
        return;
    }
    m_pAddressbookViewDlg->SearchData(text);
}

void CAddressbookMngDlg::OnHome()
{
    m_pAddressbookViewDlg->InitData();
    m_pSearch->ChangeValue(wxString());
}

// Queued rather than run at once, because the callers include handlers of the tree: a reload in
// the middle of one could remove the node it is still using.
void CAddressbookMngDlg::PostHomeCommand()
{
    CallAfter([this] { OnHome(); });
}

// Starting a running timer restarts it, so calls that follow closely end in one reload: 3000 ms
// asked at 0 and again at 1000 fires once, at 4000.
void CAddressbookMngDlg::ReloadTimer(int ms)
{
    if (ms < 0)
        m_reloadTimer.Stop();
    else if (ms == 0)
        PostHomeCommand();
    else
        m_reloadTimer.StartOnce(ms);
}

// In search mode a miss may only mean that the item is not among the results. The page then goes
// back to the plain book and looks once more, so node pointers taken before this call may no
// longer be valid after it. Null means the item was not found in the plain book either.
AbTreeNode *CAddressbookMngDlg::AddressTree_FindItem(int nAgType, int nItemKind, int64_t llItemNo)
{
    CAddressbookTree &tree = Tree();
    AbTreeNode *found = tree.FindItem(nAgType, nItemKind, llItemNo);
    const char *format = "CAddressbookMngDlg::AddressTree_FindItem() 주소록트리 Item %s=%p : 주소록모드=%d(1일반,2검색), "
                         "nAgType=%d(1일반,2공유,3사내), nItemKind=%d(1그룹,2주소), llItemNo=%lld";
    m_page.Log().WriteF(format, "검색결과", static_cast<void *>(found), tree.Model().Mode(), nAgType, nItemKind,
                        static_cast<long long>(llItemNo));
    if (!found && tree.Model().Mode() == 2) {
        m_pAddressbookViewDlg->InitData();
        m_pSearch->ChangeValue(wxString());
        found = tree.FindItem(nAgType, nItemKind, llItemNo);
        m_page.Log().WriteF(format, "검색결과(일반모드변경)", static_cast<void *>(found), tree.Model().Mode(), nAgType,
                            nItemKind, static_cast<long long>(llItemNo));
    }
    return found;
}

void CAddressbookMngDlg::ShowExportWindow()
{
    if (!m_pExportDlg)
        m_pExportDlg = new CAddressbookExportDlg(this, m_page);
    m_pExportDlg->ShowExport();
}

// Tests one bit, not the whole value: rights of 6 open the menu, rights of 3 go straight to the
// export window.
void CAddressbookMngDlg::OnBnClicked_btnAddressbook_Export()
{
    if (!(m_page.AddressbookAuth() & 4)) {
        ShowExportWindow();
        return;
    }
    // The menu can live on the stack because PopupMenu returns only after it has closed.
    wxMenu menu;
    menu.Append(ID_MENU_EXPORT_EXCEL, W("EXCEL 내보내기"));
    menu.Append(ID_MENU_EXPORT_CLOUD, W("개인주소록 백업"));
    const wxRect r = m_buttons[5]->GetRect();
    PopupMenu(&menu, r.GetBottomLeft());
}

// Splits on the same bit as the export. The reload is handed over as a callback that also clears
// the search, so imported entries are not hidden behind old results.
void CAddressbookMngDlg::OnBnClicked_btnAddressbook_Import()
{
    if (!(m_page.AddressbookAuth() & 4)) {
        RunAddressbookImportFromChoice(this, m_page, [this] { Addressbook_Reload(true); });
        return;
    }
    wxMenu menu;
    menu.Append(ID_MENU_IMPORT_EXCEL, W("EXCEL 가져오기"));
    menu.Append(ID_MENU_IMPORT_CLOUD, W("개인주소록 복원"));
    const wxRect r = m_buttons[6]->GetRect();
    PopupMenu(&menu, r.GetBottomLeft());
}

void CAddressbookMngDlg::OnMenu_Addressbook_Import_Excel()
{
    RunAddressbookImport(this, m_page, [this] { Addressbook_Reload(true); });
}
