/*
 * Runs the tab area of the main window: the tab buttons, the page below them, and the side buttons
 * for settings and line state. Page() makes a page when it is first needed and keeps it in
 * m_pages. InitData() loads the pages made so far and sets m_bDataLoaded, after which a new page
 * is loaded as it is made. ShowTab() swaps the visible page and may then warn about too many old
 * rows. A line-state command is decoded from its menu id, sent to the service and checked against
 * the reloaded lines.
 */
#include "CMainAreaDlg.h"

#include "CCallSettingDlg.h"
#include "CAddressbookMngDlg.h"
#include "CCidManagerDlg.h"
#include "CHalvickDlg.h"
#include "CHoverButton.h"
#include "CMainAreaPage.h"
#include "CTellaneService.h"
#include "LineStateCommand.h"
#include "MainAreaPages.h"
#include "MainWindowIds.h"
#include "WindowHelpers.h"
#include "MessageBoxes.h"
#include "TellaneMyInfo.h"
#include "UserPhoneInfo.h"
#include "app_titles.h"
#include "daily_log.h"
#include "skin_names.h"
#include "text_util.h"
#include "ModalWindows.h"
#include "ScreenPlacement.h"

#include <iterator>

namespace {

constexpr int kTabWidth = 69;
constexpr int kTabHeight = 64;
// One pixel more than a tab's width, which leaves a gap: tab 1 covers x 70 to 138 and tab 2 starts
// at 140.
constexpr int kTabStep = 70;
// Half of kTabHeight, so the settings and line-state buttons, one above the other, fill the strip:
// 32 + 32 = 64.
constexpr int kSideButtonHeight = 32;
const wxColour kBackground(103, 98, 241);

// In the order of the tab index, which also gives a button's id and its place in m_pages. Moving
// an entry here alone would put a picture on the wrong tab.
constexpr unsigned kTabStrips[kMainTabCount] = {
    IDB_MAINAREA_TAB_ADDRESSBOOK, IDB_MAINAREA_TAB_CALLLOG, IDB_MAINAREA_TAB_SMSLOG,
    IDB_MAINAREA_TAB_CALLMEMO,    IDB_MAINAREA_TAB_TODOMEMO,
};

} // namespace

CMainAreaDlg::CMainAreaDlg(CHalvickDlg &host)
    : wxPanel(&host, wxID_ANY), m_host(host), m_timerFocus(this, TIMER_FOCUS_ADDRESSBOOK_SEARCH)
{
    MakeSolidDragSurface(this, &host, kBackground);
    for (int i = 0; i < kMainTabCount; ++i) {
        m_tabs[i] = new CHoverButton(this, IDC_MAINAREA_TAB_FIRST + i, wxPoint(i * kTabStep, 0),
                                     wxSize(kTabWidth, kTabHeight));
        m_tabs[i]->LoadBitmap(kTabStrips[i]);
    }
    m_pBtnSettings = new CHoverButton(this, IDC_MAINAREA_BTN_SETTINGS);
    m_pBtnSettings->LoadBitmap(IDB_MAINAREA_BTN_SETTINGS);
    m_pBtnLineState = new CHoverButton(this, IDC_MAINAREA_BTN_LINESTATE);
    m_pBtnLineState->LoadBitmap(IDB_MAINAREA_BTN_LINESTATE);

    // The last id of the range is included, hence the - 1: five tabs take the first id up to the
    // first id + 4.
    Bind(wxEVT_BUTTON, &CMainAreaDlg::OnTabButton, this, IDC_MAINAREA_TAB_FIRST,
         IDC_MAINAREA_TAB_FIRST + kMainTabCount - 1);
    Bind(wxEVT_BUTTON, &CMainAreaDlg::OnSettingsButton, this, IDC_MAINAREA_BTN_SETTINGS);
    Bind(wxEVT_BUTTON, &CMainAreaDlg::OnLineStateButton, this, IDC_MAINAREA_BTN_LINESTATE);
    Bind(wxEVT_MENU, &CMainAreaDlg::OnLineStateMenu, this, kLineStateCommandFirst, kLineStateCommandLast);
    Bind(wxEVT_SIZE, &CMainAreaDlg::OnSize, this);
    Bind(wxEVT_TIMER, &CMainAreaDlg::OnFocusTimer, this, TIMER_FOCUS_ADDRESSBOOK_SEARCH);

    // Comes after the buttons are made, because ShowTab() sets the check of every tab button.
    ShowTab(MAINTAB_ADDRESSBOOK);
}

CMainAreaDlg::~CMainAreaDlg()
{
    m_timerFocus.Stop();
}

CMainAreaPage *CMainAreaDlg::CurrentPage()
{
    const auto index = MainTabIndex(m_nCurrentTab);
    return index ? Page(*index) : nullptr;
}

// Makes the page if it is not there yet; null only for an index out of range. Use MadePage() to
// look at a page without making it.
CMainAreaPage *CMainAreaDlg::Page(int nTabIndex)
{
    if (nTabIndex < 0 || nTabIndex >= kMainTabCount)
        return nullptr;
    // A reference to the slot, so the assignment below fills m_pages itself. The slot is set
    // before the page loads, and a call to Page() during the loading gets the same page.
    CMainAreaPage *&page = m_pages[static_cast<size_t>(nTabIndex)];
    if (page == nullptr) {
        page = CreateMainAreaPage(this, m_host, nTabIndex, CRefreshGate(m_refreshClock, m_tmMade));
        PlacePage(*page);
        if (m_bDataLoaded)
            LoadPage(*page);
    }
    return page;
}

CMainAreaPage *CMainAreaDlg::MadePage(int nTabIndex) const
{
    if (nTabIndex < 0 || nTabIndex >= kMainTabCount)
        return nullptr;
    return m_pages[static_cast<size_t>(nTabIndex)];
}

// Takes a tab code, not an index. A code without an index leaves all pages hidden and all tabs
// unchecked, and CurrentPage() then gives null.
void CMainAreaDlg::ShowTab(int nTabCode)
{
    for (int i = 0; i < kMainTabCount; ++i) {
        if (m_pages[i] != nullptr)
            m_pages[i]->Hide();
        m_tabs[i]->SetCheck(0, 2);
    }
    if (const auto index = MainTabIndex(nTabCode)) {
        m_tabs[*index]->SetCheck(1, 2);
        Page(*index)->Show();
    }
    m_nCurrentTab = nTabCode;
    m_host.PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);

    // Rows are counted only while the warning flag of the chosen tab is set. Otherwise nRows stays
    // 0 and the switch costs no query.
    int nRows = 0;
    CQDBManager &db = m_host.GetDB();
    if (nTabCode == MAINTAB_CALLLOG && m_warnings.bCallLog)
        db.CallLog_GetCount(nRows);
    else if (nTabCode == MAINTAB_SMSLOG && m_warnings.bSmsLog)
        db.SmsLog_GetCount(nRows);
    else if (nTabCode == MAINTAB_CALLMEMO && m_warnings.bCallMemo)
        db.CallMemo_GetCount(0, nRows);
    // Last, because a message box holds this call up until it is answered: the page is already
    // visible and m_nCurrentTab already set by then.
    ShowWarning(TakeMainAreaWarning(nTabCode, nRows, m_warnings));
}

void CMainAreaDlg::ShowWarning(MainAreaWarning warning)
{
    switch (warning) {
    case MainAreaWarning::CallLog:
        ShowMessageBox(&m_host,
                       "통화내역 개수가 너무 많아서 성능이 저하될 수 있습니다.\n통화내역에서 '기간삭제' 버튼을 눌러 "
                       "오래된 통화내역 삭제해주시기 바랍니다.\n\n통화내역 삭제 전 통화내역 내보내기, 레코딩 파일 "
                       "저장을 해주시기 바랍니다.",
                       kProductTitle, wxOK | wxICON_QUESTION);
        break;
    case MainAreaWarning::SmsLog:
    case MainAreaWarning::CallMemo: {
        // Both logs share one text and one course; this flag picks the name, the number of pages
        // to keep and the page whose old items go.
        const bool sms = warning == MainAreaWarning::SmsLog;
        const std::string text = StringFormat(
            "%s 개수가 너무 많습니다.\n마지막 페이지로 이동하여 오래된 내역을 '삭제' 하십시오.\n\n오래된 %s를 삭제 "
            "하겠습니까?\n(프로그램 성능이 저하됨으로 삭제하여 %d 페이지 이하로 유지하십시오)",
            sms ? "문자내역" : "통화메모", sms ? "문자내역" : "통화메모",
            sms ? kSmsLogWarnKeepPages : kCallMemoWarnKeepPages);
        if (ShowMessageBox(&m_host, text, kProductTitle, wxYES_NO | wxICON_QUESTION) == wxID_YES) {
            if (const auto index = MainTabIndex(sms ? MAINTAB_SMSLOG : MAINTAB_CALLMEMO))
                Page(*index)->DeleteOldItems();
        }
        break;
    }
    case MainAreaWarning::None:
        break;
    }
}

void CMainAreaDlg::InitData()
{
    m_host.WriteLog("CMainAreaDlg::InitData() 데이터 화면 로딩 시작.");
    // Set before the loop, so a page first made from here on is loaded by Page().
    m_bDataLoaded = true;
    for (CMainAreaPage *page : m_pages) {
        if (page != nullptr)
            LoadPage(*page);
    }
    m_host.WriteLog("CMainAreaDlg::InitData() 데이터 화면 로딩 완료.");
}

void CMainAreaDlg::LoadPage(CMainAreaPage &page)
{
    page.InitData();
    m_host.WriteLog("CMainAreaDlg::InitData() %s 로딩 완료.", page.Name().c_str());
}

void CMainAreaDlg::PlacePage(CMainAreaPage &page)
{
    const wxSize size = GetClientSize();
    // The page gets what is left below the tabs: a client area of 800 x 600 gives 800 x 536 at y
    // 64. A height of 50 would give -14, so each side is held at 1 or more.
    page.SetSize(0, kTabHeight, std::max(size.x, 1), std::max(size.y - kTabHeight, 1));
}

void CMainAreaDlg::StartSearchFocusTimer(int nDelayMs)
{
    // Zero and negative delays become 1 ms; wxTimer would take -1 as a wish to reuse its earlier
    // interval.
    m_timerFocus.StartOnce(std::max(nDelayMs, 1));
}

void CMainAreaDlg::OnFocusTimer(wxTimerEvent &)
{
    m_timerFocus.Stop();
    // A window of the program's that the user opened since the login (a
    // conversation he writes in) keeps the keyboard: on GTK a focus given to
    // a box of an inactive window raises and activates that window, over the
    // one in use. Where none of the program's windows has the keyboard yet
    // (no window manager made one active), the box takes it.
    wxWindow *focus = wxWindow::FindFocus();
    if (focus && wxGetTopLevelParent(focus) != wxGetTopLevelParent(this))
        return;
    // Page(0) makes the address-book page if no one has opened it yet. The cast gives null, and
    // the focus stays where it is, should the first slot hold another kind of page.
    if (auto *page = dynamic_cast<CAddressbookMngDlg *>(Page(0))) {
        page->SetFocus_SearchEdit();
        // The focus raised the main window over the windows it opened at
        // the login (the notices, the to-do notes): they stay above it, as
        // a window manager keeps a window's own windows.
        RaiseWindowsKeptAbove(wxGetTopLevelParent(this));
    }
}

void CMainAreaDlg::HideAllPopups()
{
    for (CMainAreaPage *page : m_pages) {
        if (page != nullptr)
            page->HideAllPopups();
    }
    if (m_pCallSettingDlg)
        m_pCallSettingDlg->Hide();
}

// True when the service took the change and the reloaded line shows the new state, or the line is
// no longer in the list. False for an id that decodes to no line, a missing forward number, a
// refusal by the service or a state that differs afterwards; the last three tell the user with a
// box.
bool CMainAreaDlg::SetLineState_UserPhone(unsigned id)
{
    const auto cmd = DecodeLineStateCommand(id);
    if (!cmd)
        return false;
    CTellaneService &service = m_host.GetService();
    const CUserPhone_Info_DataList &lines = service.GetUserPhoneList();
    // The index comes from a menu id and the list may be shorter by now: with two lines, index 2
    // is refused here before std::next could run past the end.
    if (cmd->nLineIndex >= lines.GetCount())
        return false;
    // A copy: reloading the lines below replaces the list's records.
    const CUserPhone_Info_Data line = **std::next(lines.m_listData.begin(), cmd->nLineIndex);
    const std::string display = FormatPhoneNumber(line.strUserPhone);

    // Checked before the service is called: a state that forwards calls is not sent with a number
    // that is too short, and the user is taken to the settings instead.
    if (LineStateNeedsForwardNumber(cmd->nState) && line.strForwardPhone.size() < kForwardPhoneMinLength) {
        ShowMessageBox(&m_host, LineStateForwardNumberText(display, line.strForwardPhone), kProductTitle,
                       wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
        m_host.Popup_SetMyInfo(kMyInfoPageGeneral);
        return false;
    }

    int nDetail = 0;
    const int nRet = service.CallLog().Tellane_SetLineState(line.strUserPhone, static_cast<int16_t>(cmd->nState),
                                                            line.strForwardPhone, &nDetail);
    m_host.WriteLog("CMainAreaDlg::SetLineState_UserPhone() strUserPhone=%s, nState=%d, nRet=%d, nErrDetail=%d",
                    LogMask(line.strUserPhone).c_str(), cmd->nState, nRet, nDetail);
    if (nRet != 0) {
        ShowMessageBox(&m_host, LineStateFailureText(display, nRet, nDetail), kProductTitle,
                       wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
        return false;
    }

    // Success from the service is not taken as the final word. The lines are read again, and the
    // line is looked up by its phone number because its position may have changed.
    service.Reload_GetUserPhoneList();
    const CUserPhone_Info_Data *reloaded = service.GetUserPhoneInfo(line.strUserPhone);
    if (reloaded == nullptr)
        return true;
    if (reloaded->nUserPhoneState != cmd->nState) {
        ShowMessageBox(&m_host, LineStateMismatchText(display, cmd->nState), kProductTitle,
                       wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
        return false;
    }
    // Reached only once the reloaded line shows the state asked for, so a change that did not take
    // leaves the button alone. State 3 leaves it alone too.
    if (cmd->nState != 3 && m_host.CidManager() != nullptr)
        m_host.CidManager()->HideNormalStateButton(line.strUserPhone);
    return true;
}

void CMainAreaDlg::OnTabButton(wxCommandEvent &event)
{
    // Undoes the numbering of the constructor: the first id + 2 gives index 2, which becomes that
    // tab's code.
    ShowTab(MainTabCode(event.GetId() - IDC_MAINAREA_TAB_FIRST));
}

void CMainAreaDlg::OnSettingsButton(wxCommandEvent &)
{
    m_host.Popup_SetMyInfo(kMyInfoPageGeneral);
}

void CMainAreaDlg::OnLineStateButton(wxCommandEvent &)
{
    OpenCallSettings();
}

CCallSettingDlg *CMainAreaDlg::OpenCallSettings()
{
    m_host.UserDataServer_Download_UserCallSettingData();
    if (m_pCallSettingDlg)
        m_pCallSettingDlg->Destroy();
    m_pCallSettingDlg = new CCallSettingDlg(this, m_host.MakeCallSettingDeps());
    m_pCallSettingDlg->Show();
    // Under the button, right edges aligned.
    const wxRect button = m_pBtnLineState->GetScreenRect();
    // GetRight() and GetBottom() are the last pixels inside the button, hence the + 1. With a
    // right edge at 768, a window 300 wide starts at 469 and ends at 768 as well.
    MoveOnScreen(*m_pCallSettingDlg,
                 {button.GetRight() + 1 - m_pCallSettingDlg->GetClientSize().x, button.GetBottom() + 1});
    m_pCallSettingDlg->Raise();
    m_pCallSettingDlg->ReloadData();
    m_host.PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
    return m_pCallSettingDlg;
}

void CMainAreaDlg::OnLineStateMenu(wxCommandEvent &event)
{
    SetLineState_UserPhone(static_cast<unsigned>(event.GetId()));
    // Posted whether or not the state was changed, so the focus request also follows a refusal.
    m_host.PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
}

void CMainAreaDlg::OnSize(wxSizeEvent &event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    if (size.x < 1 || size.y < 1)
        return;
    // Placed from the right edge: at a width of 800 the buttons start at 730 and end one pixel
    // short of the edge.
    m_pBtnSettings->SetSize(size.x - kTabStep, 0, kTabWidth, kSideButtonHeight);
    m_pBtnLineState->SetSize(size.x - kTabStep, kSideButtonHeight, kTabWidth, kSideButtonHeight);
    // Only pages already made are resized; a later one takes the size of its time in Page().
    for (CMainAreaPage *page : m_pages) {
        if (page != nullptr)
            PlacePage(*page);
    }
}
