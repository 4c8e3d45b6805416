// The compose panel's recipients: the list, the typed look-up and the
// recently used numbers.
#include "CSmsDeviceDlg.h"

#include "CRecentCalleeBox.h"

#include "recent_recipients.h"
#include "recipient_lookup.h"
#include "text_util.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>

namespace {

// Holds the recipients in m_recipients and redraws the list control from it after each change, so
// a row number is also an index into the rows. Typed text is looked up in the database, turned
// into a recipient and added with the duplicate check. The recently used numbers live in the
// database; m_recentShown mirrors them in the order of the box, and a change to them shows only
// after SmsReuseCalleeList_Init.
constexpr int ID_MENU_DELETE_SELECTED = 32820;
constexpr int ID_MENU_DELETE_ALL = 32821;

} // namespace

void CSmsDeviceDlg::RefillRecipientList()
{
    SetRowMarkImages(*m_pCalleeList);
    m_pCalleeList->Freeze();
    m_pCalleeList->DeleteAllItems();
    for (int i = 0; i < m_recipients.Count(); ++i) {
        const long row = m_pCalleeList->InsertItem(i, wxString(), -1);
        m_pCalleeList->SetItem(row, 1, wxString::FromUTF8(m_recipients.DisplayText(i)));
        m_pCalleeList->SetItem(row, 2, wxString(), 0);
    }
    // The mark's column takes the inset of the toolkit's cell picture from
    // the text's, so that the mark shows whole.
    m_pCalleeList->SetColumnWidth(1, CRecipientRows::DisplayColumnWidth(m_recipients.Count()) - kListImageIndent);
    m_pCalleeList->Thaw();
    int nMsg = 0, nSig = 0;
    RecountMessage(nMsg, nSig);
}

// A refused recipient leaves the list alone. The caller gets the result and decides whether to
// show a message.
int CSmsDeviceDlg::AddRecipient(const CAddressbookTree_Item_Data &item, bool bDupCheck)
{
    const int result = m_recipients.AddRecipient(item, bDupCheck);
    if (result == kRecipientAdded)
        RefillRecipientList();
    return result;
}

// Rebuilds the list once for the whole batch instead of once per item, and returns 0 whatever was
// added.
int CSmsDeviceDlg::AddRecipients(const std::vector<CAddressbookTree_Item_Data> &items)
{
    m_recipients.AddRecipients(items);
    RefillRecipientList();
    return 0;
}

int CSmsDeviceDlg::DeleteRecipient(const CAddressbookTree_Item_Data &item, int nIndex)
{
    const int result = m_recipients.DeleteRecipient(item, nIndex);
    if (result == 0)
        RefillRecipientList();
    return result;
}

int CSmsDeviceDlg::DeleteRecipientAt(int nIndex)
{
    m_recipients.DeleteRows({nIndex});
    RefillRecipientList();
    return 0;
}

int CSmsDeviceDlg::ClearRecipients()
{
    m_recipients.ClearRecipients();
    RefillRecipientList();
    return 0;
}

void CSmsDeviceDlg::SetTypedRecipient(const std::string &text)
{
    m_pCallee->SetValue(wxString::FromUTF8(text));
}

void CSmsDeviceDlg::OnBnClicked_btnAddCallee()
{
    const std::string typed = m_pCallee->GetValue().utf8_string();
    if (typed.empty())
        return;
    // When nothing is found the typed text stays in the box for correction. After a match it is
    // cleared before the add, so a duplicate also leaves the box empty.
    const std::optional<RecipientPick> pick = LookupTypedRecipient(m_host->SmsDevice_DB(), typed);
    if (!pick) {
        m_host->SmsDevice_ShowBox(kLookupNothingText);
        return;
    }
    m_pCallee->SetValue(wxString());
    if (AddRecipient(MakeNumberRecipient(pick->display, pick->number), true) == kRecipientDuplicate)
        m_host->SmsDevice_ShowBox(RecipientDuplicateText(pick->number));
}

void CSmsDeviceDlg::SmsReuseCalleeList_Init()
{
    const std::vector<std::string> numbers = CRecentRecipients(m_host->SmsDevice_DB()).Load();
    // The stored order is reversed for display: A, B, C is shown as C, B, A. This vector keeps the
    // unformatted numbers, because removal needs the stored form and not the text in the box.
    m_recentShown.assign(numbers.rbegin(), numbers.rend());
    m_pCallee->Clear();
    for (const std::string &number : m_recentShown)
        m_pCallee->SetItemData(m_pCallee->Append(wxString::FromUTF8(FormatPhoneNumber(number))), 0);
    // A reload also drops whatever was being typed.
    m_pCallee->ChangeValue(wxString());
}

// Writes to the database alone; the box keeps its old rows until SmsReuseCalleeList_Init runs.
void CSmsDeviceDlg::SmsReuseCallee_Add(const std::vector<std::string> &numbers)
{
    CRecentRecipients(m_host->SmsDevice_DB()).Add(numbers);
}

void CSmsDeviceDlg::SmsReuseCallee_Remove(const std::string &strNumber)
{
    CRecentRecipients(m_host->SmsDevice_DB()).Remove(strNumber);
}

void CSmsDeviceDlg::OnRecentDeleteMark(int nRow)
{
    // The row indexes m_recentShown directly, which works because the box is filled from it in the
    // same order. A row outside it is ignored.
    if (nRow < 0 || nRow >= static_cast<int>(m_recentShown.size()))
        return;
    SmsReuseCallee_Remove(m_recentShown[nRow]);
    SmsReuseCalleeList_Init();
}

void CSmsDeviceDlg::OnRecipientListClick(wxMouseEvent &event)
{
    int flags = 0;
    const long row = m_pCalleeList->HitTest(event.GetPosition(), flags);
    // The list is disabled during a reservation edit, and the mark must then not delete, so such a
    // click is passed on.
    if (row != wxNOT_FOUND && ListColumnAt(*m_pCalleeList, event.GetPosition().x) == 2 &&
        m_pCalleeList->IsEnabled()) {
        DeleteRecipientAt(static_cast<int>(row));
        return;
    }
    event.Skip();
}

void CSmsDeviceDlg::OnRecipientListMenu(wxListEvent &)
{
    wxMenu menu;
    menu.Append(ID_MENU_DELETE_SELECTED, wxString::FromUTF8("선택된 목록 삭제"));
    menu.Append(ID_MENU_DELETE_ALL, wxString::FromUTF8("전체 목록 삭제"));
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == ID_MENU_DELETE_ALL) {
        ClearRecipients();
    } else if (chosen == ID_MENU_DELETE_SELECTED) {
        // The rows go to DeleteRows in one call because the indexes are valid only together:
        // removing row 1 alone would turn a selected row 3 into row 2.
        std::vector<int> selected;
        for (long i = m_pCalleeList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = m_pCalleeList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            selected.push_back(static_cast<int>(i));
        m_recipients.DeleteRows(selected);
        RefillRecipientList();
    }
}
