/*
 * Runs a borderless options window whose tabs 1 and 3 are child pages made on demand, while tab 2
 * is two radios and a text painted by OnPaint. m_nTab ties it together: ShowTab sets it, and
 * OnPaint and CollectShownTab act on it. Values come in through SetUserOptData and go out when
 * RunOptionsSave calls CollectShownTab. OK and Cancel hide the window rather than destroy it, so
 * its state has to be put right for the next opening.
 */
#include "CProgramUserOptDlg.h"

#include "CHoverButton.h"
#include "CProgramUserOptCIDDlg.h"
#include "CProgramUserOptData.h"
#include "CProgramUserOptUserCustom.h"
#include "IOptionsHost.h"
#include "autorun_at_exit.h"
#include "skin_bitmap.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace {

const wxColour kBand(92, 91, 215);
// One row below the line that OnPaint draws at 64. The popup page's 503 rows end at 568, above the
// buttons at 584.
const wxPoint kPagePos(10, 65);

// The explanation of automatic data backup on tab 2.
const char *const kDataSaveLines[] = {
    "■ 데이터 자동 저장",
    "",
    "",
    "",
    "",
    "",
    "• 저장되는 데이터: 개인 주소록, 개인 통화메모, 할일메모",
    "• 옵션을 설정할 때, 로그인과 로그아웃 시, 프로그램 실행 중 일정 시간마다",
    "  자동으로 서버에 저장됩니다.",
    "• 주소록의 오른쪽 버튼 메뉴에서 직접 저장할 수도 있습니다.",
    "• 저장된 데이터는 마지막 로그아웃 후 1년 동안 서버에 보관됩니다.",
    "• '사용하지 않음'으로 변경하면 서버에 저장된 데이터가 바로 삭제됩니다.",
};

} // namespace

// Only a reference to host is kept, so it has to outlive the window.
CProgramUserOptDlg::CProgramUserOptDlg(wxWindow *parent, IOptionsHost &host)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("옵션"), wxDefaultPosition, wxSize(500, 636), wxBORDER_NONE),
      m_host(host)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto *title = new wxStaticText(this, 1025, wxString::FromUTF8("옵션"), wxPoint(14, 11), wxSize(100, 16));
    title->SetFont(SkinFont("돋움", 13, true));
    title->SetForegroundColour(*wxWHITE);
    title->SetBackgroundColour(kBand);

    // button points at the member to fill. From left to right the tabs are numbers 1, 3 and 2, so
    // position and tab number differ.
    const struct {
        int id;
        const char *skin;
        int x;
        CHoverButton **button;
    } tabs[] = {{IDC_TAB_CID, "options_tab_cid.png", 25, &m_pTabCid},
                {IDC_TAB_USERCUSTOM, "options_tab_custom.png", 175, &m_pTabUserCustom},
                {IDC_TAB_DATASAVE, "options_tab_datasave.png", 325, &m_pTabDataSave}};
    for (const auto &t : tabs) {
        *t.button = new CHoverButton(this, t.id, wxPoint(t.x, 40), wxSize(145, 24));
        (*t.button)->LoadBitmap(t.skin);
    }
    auto *ok = new CHoverButton(this, IDC_OK, wxPoint(159, 584), wxSize(86, 26));
    ok->LoadBitmap("options_btn_ok.png");
    auto *cancel = new CHoverButton(this, IDC_CANCEL, wxPoint(255, 584), wxSize(86, 26));
    cancel->LoadBitmap("options_btn_cancel.png");
    auto *close = new CHoverButton(this, IDC_CLOSE, wxPoint(474, 9), wxSize(20, 20));
    close->LoadBitmap("options_btn_close.png");

    // Only the first radio carries wxRB_GROUP; the second joins its group, so choosing one clears
    // the other.
    m_pBackupOn = new wxRadioButton(this, IDC_BACKUP_ON, wxString::FromUTF8("\"데이터 자동 저장\" 사용"),
                                    wxPoint(42, 190), wxSize(250, 16), wxRB_GROUP);
    m_pBackupOff = new wxRadioButton(this, IDC_BACKUP_OFF, wxString::FromUTF8("\"데이터 자동 저장\" 사용하지 않음"),
                                     wxPoint(42, 216), wxSize(250, 16));
    // On the window's white body, without a colour of their own: GTK would
    // paint the dot's filling with it too, and the chosen radio would look
    // like the other.
    for (wxRadioButton *radio : {m_pBackupOn, m_pBackupOff})
        radio->SetFont(SkinFont("돋움", 12, false));

    // Button commands travel up from child to parent, so the dialog can catch them here; the id at
    // the end keeps each handler to its own button.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnTabCid(); }, IDC_TAB_CID);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnTabUserCustom(); }, IDC_TAB_USERCUSTOM);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnTabDataSave(); }, IDC_TAB_DATASAVE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnOk(); }, IDC_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnCancel(); }, IDC_CANCEL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnCancel(); }, IDC_CLOSE);
    // The event is not skipped, so a close from the window manager hides the window as Cancel
    // does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { OnBnClicked_btnCancel(); });
    // Swallows Escape and Enter before wxDialog can take them as Cancel or the default button;
    // other keys are passed on.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        const int key = event.GetKeyCode();
        if (key != WXK_ESCAPE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
            event.Skip();
    });
    Bind(wxEVT_PAINT, &CProgramUserOptDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CProgramUserOptDlg::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CProgramUserOptDlg::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CProgramUserOptDlg::OnLeftUp, this);

    // Uses the tab buttons and backup radios without a null test, so it has to come after they are
    // made.
    ShowTab(m_nTab);
    // The button is hidden, not left out, because ShowTab calls SetCheck on all three.
    if (m_host.NoVersionServer())
        m_pTabDataSave->Hide();
}

// Numbers other than 1 and 2 give the button of tab 3.
CHoverButton *CProgramUserOptDlg::TabButton(int tab) const
{
    return tab == 1 ? m_pTabCid : tab == 2 ? m_pTabDataSave : m_pTabUserCustom;
}

// Does nothing while a page exists, so callers use it to be sure of m_pCidPage. The lambda makes
// the page's guide button act like a click on tab 3.
void CProgramUserOptDlg::CreateCidPage()
{
    if (!m_pCidPage)
        m_pCidPage = new CProgramUserOptCIDDlg(this, kPagePos, [this] { OnBnClicked_btnTabUserCustom(); });
}

void CProgramUserOptDlg::CreateUserCustomPage()
{
    if (!m_pUserCustomPage)
        m_pUserCustomPage = new CProgramUserOptUserCustom(this, kPagePos, m_host, m_prompt, *this);
}

// Fills tabs 1 and 2; the kind-guide page gets nothing from record.
void CProgramUserOptDlg::SetUserOptData(const CProgramUserOptData &record)
{
    CreateCidPage();
    m_pCidPage->SetUserOptData(record);
    // A value other than 0 or 1 leaves both radios as they were.
    if (record.m_nUseUserDataBackup == 1)
        m_pBackupOn->SetValue(true);
    else if (record.m_nUseUserDataBackup == 0)
        m_pBackupOff->SetValue(true);
    // A new page starts out visible, so this hides it unless tab 1 is current, and it shows again
    // a page that Cancel left hidden.
    ShowTab(m_nTab);
}

// Makes the wanted page if needed, then hides the others. The tab handlers add a Refresh, because
// the text of tab 2 is painted and not a child window.
void CProgramUserOptDlg::ShowTab(int tab)
{
    for (int t : {1, 2, 3})
        TabButton(t)->SetCheck(t == tab ? 1 : 0);
    if (tab == 1)
        CreateCidPage();
    if (tab == 3)
        CreateUserCustomPage();
    if (m_pCidPage)
        m_pCidPage->Show(tab == 1);
    m_pBackupOn->Show(tab == 2);
    m_pBackupOff->Show(tab == 2);
    if (m_pUserCustomPage)
        m_pUserCustomPage->Show(tab == 3);
    m_nTab = tab;
}

void CProgramUserOptDlg::OnBnClicked_btnTabCid()
{
    if (m_nTab != 1) {
        ShowTab(1);
        Refresh();
    }
}

void CProgramUserOptDlg::OnBnClicked_btnTabDataSave()
{
    if (m_nTab != 2) {
        ShowTab(2);
        Refresh();
    }
}

void CProgramUserOptDlg::OnBnClicked_btnTabUserCustom()
{
    if (m_nTab != 3) {
        ShowTab(3);
        Refresh();
    }
}

// Asks only the tab in view. A false result can come only from the kind-guide page.
bool CProgramUserOptDlg::CollectShownTab(CProgramUserOptData &record)
{
    switch (m_nTab) {
    case 1:
        CreateCidPage();
        m_pCidPage->GetUserOptData(record);
        return true;
    case 2:
        if (m_pBackupOff->GetValue())
            record.m_nUseUserDataBackup = 0;
        else if (m_pBackupOn->GetValue())
            record.m_nUseUserDataBackup = 1;
        return true;
    default:
        CreateUserCustomPage();
        return m_pUserCustomPage->GetUserOptData(record);
    }
}

OptionsSaveEnd CProgramUserOptDlg::OnBnClicked_btnOk()
{
    // The cast needs OptionsTab to use the same numbers as m_nTab.
    const OptionsSaveEnd end = RunOptionsSave(
        static_cast<OptionsTab>(m_nTab), [this](CProgramUserOptData &record) { return CollectShownTab(record); },
        m_host, m_prompt);
    // Sets the radio back to on, so that tab 2 agrees with the reported end.
    if (end == OptionsSaveEnd::KeptBackupOn)
        m_pBackupOn->SetValue(true);
    if (OptionsSaveClosesWindow(end))
        Hide();
    return end;
}

void CProgramUserOptDlg::OnBnClicked_btnCancel()
{
    // The pages are made again, empty of the user's edits; the next opening
    // refills the popup page, and a new kind-guide page reads the stored data.
    if (m_pCidPage) {
        m_pCidPage->Destroy();
        // CreateCidPage makes a page only when the pointer is null; without the reset it would
        // keep pointing at the destroyed one.
        m_pCidPage = nullptr;
        CreateCidPage();
        m_pCidPage->Hide();
    }
    if (m_pUserCustomPage) {
        m_pUserCustomPage->Destroy();
        m_pUserCustomPage = nullptr;
        CreateUserCustomPage();
        m_pUserCustomPage->Hide();
    }
    // Lifts a lock the icon picker may still hold; a window left disabled would take no input when
    // shown again.
    ReleasePickerLock();
    Hide();
}

void CProgramUserOptDlg::OnProgramEnd()
{
    ApplyAutoRunAtExit(m_host.UserOptHost());
}

// Pairs with ReleasePickerLock. Disabling the window also stops input to its children.
void CProgramUserOptDlg::LockForIconPicker()
{
    m_bCustomMentIconOpen = true;
    Enable(false);
}

void CProgramUserOptDlg::ReleasePickerLock()
{
    m_bCustomMentIconOpen = false;
    Enable(true);
}

void CProgramUserOptDlg::FocusOptionsWindow()
{
    SetFocus();
}

void CProgramUserOptDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kBand));
    dc.DrawRectangle(0, 0, 500, 36);
    dc.SetPen(wxPen(kBand));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, 500, 636);
    dc.DrawLine(10, 64, 490, 64);
    if (m_nTab != 2)
        return;
    dc.SetTextForeground(wxColour(60, 60, 60));
    int y = 100;
    // Empty lines take 24 rows too: the five after the heading at 100 keep rows 124 to 243 free
    // for the radios at 190 and 216, and the text goes on at 244.
    for (const char *line : kDataSaveLines) {
        // The mark is several bytes long in UTF-8, so it is matched as a string; rfind from
        // position 0 tests only the start.
        const bool heading = line[0] != '\0' && std::string_view(line).rfind("■", 0) == 0;
        dc.SetFont(SkinFont("돋움", heading ? 13 : 12, heading));
        dc.DrawText(wxString::FromUTF8(line), 30, y);
        y += 24;
    }
}

void CProgramUserOptDlg::OnLeftDown(wxMouseEvent &event)
{
    m_bDragging = true;
    // The pointer's distance from the window's corner. Pointer (310, 215) over a window at (300,
    // 200) gives (10, 15), and a pointer at (400, 300) then moves the window to (390, 285).
    m_ptDragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
    m_capture.Capture();
}

void CProgramUserOptDlg::OnMotion(wxMouseEvent &event)
{
    if (m_bDragging && event.LeftIsDown())
        Move(ClientToScreen(event.GetPosition()) - m_ptDragOffset);
}

void CProgramUserOptDlg::OnLeftUp(wxMouseEvent &)
{
    // Ignores a release that no press on this window's own body began.
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_capture.Release();
}
