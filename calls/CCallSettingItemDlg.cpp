/*
 * Runs one row of the settings page in one of two modes fixed at construction. In line mode the
 * button reads the lines again, builds a state menu and pops it up; the picked command goes
 * through OnMenu to SetLineState_UserPhone, which sends the request, reads the lines back and
 * compares them with what was asked. In number mode the button checks the typed number and hands
 * its digits to the storeNumber callback. The creator fills the public members and then calls
 * SetTexts. The forwarding targets of the last menu stay in m_listForwardPhone, because a command
 * id is decoded against them.
 */
#include "CCallSettingItemDlg.h"

#include "CallSettingNumbers.h"
#include "CHoverButton.h"
#include "CTellaneService.h"
#include "CallSettingsWindows.h"
#include "Q_Edit.h"
#include "daily_log.h"
#include "forward_number_check.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

namespace {

const wxColour kFrameGrey(200, 200, 200);

// The line at a position of the user's list after reading the lines again;
// null when the position is past the end.
const CUserPhone_Info_Data *LineAt(CTellaneService &service, int index)
{
    // The returned pointer belongs to the service's list, so use it at once and don't keep it
    // across another reload.
    service.Reload_GetUserPhoneList();
    const CUserPhone_Info_DataList &lines = service.GetUserPhoneList();
    if (index < 0 || index >= lines.GetCount())
        return nullptr;
    return std::next(lines.m_listData.begin(), index)->get();
}

// Calls itself for entries that have a sub list, so the nesting of the model carries over to the
// menu. Entries with a sub list get no command id or check mark. Each submenu passes to the menu
// it is appended to, which deletes it.
void AppendItems(wxMenu &menu, const std::vector<CallSettingMenuItem> &items)
{
    for (const CallSettingMenuItem &item : items) {
        if (item.sub.empty()) {
            // Escaping keeps an ampersand in a text visible; the menu would otherwise take it as a
            // shortcut mark.
            wxMenuItem *added = menu.AppendCheckItem(static_cast<int>(item.id),
                                                     wxControl::EscapeMnemonics(wxString::FromUTF8(item.text)));
            added->Check(item.checked);
            continue;
        }
        auto *sub = new wxMenu;
        AppendItems(*sub, item.sub);
        wxMenuItem *added = menu.AppendSubMenu(sub, wxControl::EscapeMnemonics(wxString::FromUTF8(item.text)));
        (void)added;
    }
}

} // namespace

CCallSettingItemDlg::CCallSettingItemDlg(wxWindow *parent, const CallSettingDeps &deps, int nItemMode, int nItemIndex)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 30), wxBORDER_NONE), m_nItemMode(nItemMode),
      m_nItemIndex(nItemIndex), m_deps(deps)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pNumber = new Q_Edit(this, IDC_ITEM_NUMBER, "", wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_pNumber->SetTextFont("돋움", 12, false);
    m_pNumber->SetTextColour(wxColour(87, 87, 87));
    m_pButton = new CHoverButton(this, IDC_ITEM_BUTTON);
    m_pButton->LoadBitmap(nItemMode == kModeLine ? IDB_CALLSET_BTN_STATE : IDB_CALLSET_BTN_SAVE);
    m_pButton->SetTextFont(12, false, "돋움");
    m_pButton->m_bTransparent = true;
    m_pButton->m_clrText = *wxWHITE;
    // Wheel turns over the box scroll the page.
    m_pNumber->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent &event) {
        // The event is passed on under the parent's name and not skipped, so the box itself does
        // not act on the turn as well.
        event.SetEventObject(GetParent());
        GetParent()->GetEventHandler()->ProcessEvent(event);
    });
    Bind(wxEVT_BUTTON, &CCallSettingItemDlg::OnButton, this, IDC_ITEM_BUTTON);
    // Commands arrive here from the popup menu; an id outside this range would not reach OnMenu.
    Bind(wxEVT_MENU, &CCallSettingItemDlg::OnMenu, this, kCallSettingCmdFirst, 33000);
    Bind(wxEVT_SIZE, &CCallSettingItemDlg::OnSize, this);
    Bind(wxEVT_PAINT, &CCallSettingItemDlg::OnPaint, this);
}

// Call it after changing the state or number members, since nothing redraws the row from them by
// itself.
void CCallSettingItemDlg::SetTexts()
{
    if (m_nItemMode == kModeLine) {
        m_pNumber->SetHideCaret(true);
        m_pNumber->SetText(FormatPhoneNumber(m_strUserPhone));
        m_pButton->m_strText = CallSettingStateCaption(m_nUserPhoneState, m_strForwardPhone);
    } else {
        m_pNumber->SetText(FormatPhoneNumber(m_strForwardPhone));
        m_pButton->m_strText = "저장";
    }
    // The caption is a plain member of the button, so setting it does not repaint.
    m_pButton->Refresh();
}

std::string CCallSettingItemDlg::ButtonCaption() const
{
    return m_pButton->m_strText;
}

void CCallSettingItemDlg::OnSize(wxSizeEvent &event)
{
    event.Skip();
    const bool line = m_nItemMode == kModeLine;
    const int boxWidth = line ? 94 : 110;
    const int buttonWidth = line ? 180 : 130;
    // Centres box and button as one group. For a number row 300 wide, x is (300 - 130 - 110 - 8) /
    // 2 + 2 = 28; the frame then starts at 25 and the button at 142. A line row of that width
    // starts its box at 11.
    const int x = (GetClientSize().x - buttonWidth - boxWidth - 8) / 2 + 2;
    m_pNumber->SetSize(x, 8, boxWidth, 14);
    m_pButton->SetSize(x + boxWidth + 4, 4, buttonWidth, 20);
    m_rcFrame = wxRect(x - 3, 5, boxWidth + 6, 20);
    // The frame is painted by the row itself, so it has to be drawn again at its new place.
    Refresh();
}

void CCallSettingItemDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (m_nItemMode == kModeNumber) {
        dc.SetPen(wxPen(kFrameGrey));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(m_rcFrame);
    }
}

void CCallSettingItemDlg::OnButton(wxCommandEvent &)
{
    if (m_nItemMode == kModeNumber) {
        Action_TransNo();
        return;
    }
    const std::optional<CallSettingMenu> model = BuildStateMenu();
    if (!model)
        return;
    wxMenu menu;
    AppendItems(menu, model->items);
    // Returns when the menu is closed, so the menu can live on the stack.
    PopupMenu(&menu);
}

void CCallSettingItemDlg::OnMenu(wxCommandEvent &event)
{
    SetLineState_UserPhone(static_cast<unsigned>(event.GetId()));
}

// Takes state and target from the freshly read line and not from the row's members, which may be
// older. It also replaces m_listForwardPhone, so it has to run before a command of the menu is
// handled.
std::optional<CallSettingMenu> CCallSettingItemDlg::BuildStateMenu()
{
    if (m_nItemIndex < 0)
        return std::nullopt;
    const CUserPhone_Info_Data *line = LineAt(m_deps.service, m_nItemIndex);
    if (line == nullptr)
        return std::nullopt;
    CallSettingMenu menu = BuildCallSettingMenu(line->strForwardPhone, line->nUserPhoneState, m_deps.numbers.Numbers());
    m_listForwardPhone = menu.targets;
    return menu;
}

void CCallSettingItemDlg::Message(const std::string &text)
{
    ShowCallSettingsMessage(this, text, wxICON_INFORMATION | wxSTAY_ON_TOP);
}

// Works in stages: decode the id, turn away choices that need no request, send, then verify
// against the lines read again. The row's members and texts change at the very end, so a refused
// or mismatching result leaves the row as it was.
bool CCallSettingItemDlg::SetLineState_UserPhone(unsigned id)
{
    CTellaneService &service = m_deps.service;
    const CUserPhone_Info_Data *current = service.GetUserPhoneInfo(m_strUserPhone);
    const std::string currentForward = current ? current->strForwardPhone : "";
    // Decoding needs the targets stored by BuildStateMenu and the line's present forwarding
    // number; an id that yields no choice is dropped silently.
    const std::optional<CallSettingChoice> choice = DecodeCallSettingCommand(id, m_listForwardPhone, currentForward);
    if (!choice)
        return false;
    const std::string display = FormatPhoneNumber(m_strUserPhone);
    if (choice->action == CallSettingAction::AiMemo) {
        Message(CallSettingAiMemoText());
        return false;
    }
    m_deps.log.WriteF("CCallSettingItemDlg::SetLineState_UserPhone() nUserPhoneState=%d(0 NOR, 1 FWD, 2 NOANS_FWD, 3 "
                      "ABS), nForwardPhoneIdx=%d",
                      choice->state, choice->targetIndex);
    // Forwarding without a number to forward to stops here with a message, before the service is
    // asked.
    if (choice->action == CallSettingAction::NoTarget) {
        Message(CallSettingNoTargetText(display));
        return false;
    }
    int nDetail = 0;
    const int nRet = service.CallLog().Tellane_SetLineState(m_strUserPhone, static_cast<int16_t>(choice->state),
                                                            choice->forward, &nDetail);
    m_deps.log.WriteF("CCallSettingItemDlg::SetLineState_UserPhone() nRet=%d, m_strUserPhone=%s, nUserPhoneState=%d, "
                      "strForwardPhone=%s",
                      nRet, LogMask(m_strUserPhone).c_str(), choice->state, LogMask(choice->forward).c_str());
    // Success is 0 for this request, unlike the 200 of the call-control requests; nDetail goes
    // into the failure text.
    if (nRet != 0) {
        Message(CallSettingFailureText(display, nRet, nDetail));
        return false;
    }
    // A good reply is not taken as proof: the lines are read again and the state listed there has
    // to match the wanted one.
    service.Reload_GetUserPhoneList();
    const CUserPhone_Info_Data *line = service.GetUserPhoneInfo(m_strUserPhone);
    if (line == nullptr)
        return true;
    if (line->nUserPhoneState != choice->state) {
        Message(CallSettingMismatchText(display, choice->state, true));
        return false;
    }
    // States 1 and 2 are the forwarding ones, so the number matters for them alone. Comparing
    // digits keeps separators from counting as a difference.
    if ((choice->state == 1 || choice->state == 2) &&
        GetDigitsOnly(line->strForwardPhone) != GetDigitsOnly(choice->forward)) {
        Message(CallSettingMismatchText(display, choice->state, false));
        return false;
    }
    // Runs for a confirmed state other than 3, and the callback may be left unset.
    if (line->nUserPhoneState != 3 && m_deps.hideNormalStateButton)
        m_deps.hideNormalStateButton(m_strUserPhone);
    m_nUserPhoneState = line->nUserPhoneState;
    m_strForwardPhone = line->strForwardPhone;
    SetTexts();
    return true;
}

// The row index doubles as the slot number here, from 0 to kRegisteredForwardSlots - 1; another
// index is ignored. The check compares the typed text with the row's number: an unchanged one is
// just logged, a refused one shows the check's own message, and neither reaches storeNumber.
void CCallSettingItemDlg::Action_TransNo()
{
    const int slot = m_nItemIndex;
    if (slot < 0 || slot >= kRegisteredForwardSlots)
        return;
    const ForwardNumberCheck check = CheckForwardNumber(m_pNumber->GetText(), m_strForwardPhone);
    if (check.verdict == ForwardNumberVerdict::Unchanged) {
        m_deps.log.WriteF("CCallSettingItemDlg::Action_TransNo() '저장' 처리 생략. 전화번호가 변경되지 않았음.");
        return;
    }
    if (check.verdict == ForwardNumberVerdict::Refused) {
        ShowCallSettingsMessage(this, check.message, wxICON_INFORMATION);
        return;
    }
    if (m_deps.storeNumber && !m_deps.storeNumber(slot, check.digits))
        ShowCallSettingsMessage(this, "착신전환 전화번호를 저장하지 못했습니다.", wxICON_INFORMATION);
    m_strForwardPhone = check.digits;
    m_pNumber->SetText(FormatPhoneNumber(check.digits));
}
