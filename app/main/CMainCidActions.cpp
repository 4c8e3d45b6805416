/*
 * Carries out what the caller popups ask for by passing each request to the main window, its pages
 * or its service. It keeps no state but the reference to the main window, so the area, the dial
 * pad and the pages are looked up anew in each call. The searches all go the same way: show the
 * tab, look up its page, fill in the keyword and start the search. When that page or the main area
 * cannot be had, the request ends without a message.
 */
#include "CMainCidActions.h"

#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CHalvickDlg.h"
#include "CMainAddressbookHost.h"
#include "CMainAreaDlg.h"
#include "CMainDialPadHost.h"
#include "CMessageBox.h"
#include "CPhoneDeviceDlg.h"
#include "CTellaneService.h"
#include "LineStateCommand.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MainSmsLogPage.h"
#include "app_titles.h"
#include "cid_address_button.h"
#include "cid_popup_commands.h"
#include "text_util.h"

#include <wx/textctrl.h>

void CMainCidActions::RestoreMainWindow()
{
    m_dlg.ShowNormal();
}

void CMainCidActions::ShowTab(int nTabCode)
{
    // Without a main area no tab changes, and the search that called this goes on to look for its
    // page and stops there if it finds none.
    CMainAreaDlg *area = m_dlg.MainArea();
    if (area && area->CurrentTab() != nTabCode)
        area->ShowTab(nTabCode);
}

void CMainCidActions::OpenAddressEntry(int nAgType, int64_t llArNo, const std::string &strPeerPhone)
{
    CAddressbookMngDlg *page = m_dlg.AddressbookPage();
    if (!page)
        return;
    // A number of 0 or less names no entry, so the tree is not searched and item stays null. The
    // decision below gets both facts, because a null item alone has two meanings: with llArNo 0
    // the party has no entry, with llArNo 57 the entry was expected but the tree does not hold it.
    AbTreeNode *item = llArNo > 0 ? page->AddressTree_FindItem(nAgType, 2, llArNo) : nullptr;
    switch (DecideCidAddressAction(llArNo, item != nullptr)) {
    case CidAddressAction::EditEntry:
        page->Tree().OpenAddressInputDlg_Mod(item, nAgType, llArNo);
        break;
    case CidAddressAction::EntryMissing: {
        CMessageBox box(&m_dlg, std::string(kCidAddressMissingText) + "\n\n" + kCidAddressReloadQuestion,
                        kProductTitle, wxYES_NO | wxICON_QUESTION | wxSTAY_ON_TOP);
        // A yes only reloads the address book. The entry is not opened afterwards, so the user has
        // to ask for it again.
        if (box.ShowModal() == wxID_YES)
            page->Addressbook_Reload(true);
        break;
    }
    case CidAddressAction::NewEntry: {
        const CidNewEntryNumbers numbers = CidNewEntryNumbersFor(strPeerPhone);
        // A new entry is added with type 2 under the item found by (2, 1, 0), whatever nAgType the
        // popup passed; nAgType counts only when an existing entry is looked up or edited.
        page->Tree().OpenAddressInputDlg_Add(page->Tree().FindItem(2, 1, 0), 2, 0, numbers.strMobilePhone,
                                             numbers.strOfficePhone, "", "");
        break;
    }
    }
}

void CMainCidActions::ClickToCall(const std::string &strPeerPhone)
{
    // The caller number is the one the dial pad shows; empty without it.
    const CPhoneDeviceDlg *pad = DialPadOf(m_dlg);
    // Only the called number goes through GetDigitsOnly; the caller number is passed just as the
    // pad gives it.
    m_dlg.GetService().ClickToCall().CallStart(pad ? pad->GetCallerPhone() : std::string(),
                                               GetDigitsOnly(strPeerPhone));
}

void CMainCidActions::ComposeTo(const std::string &strLabel, const std::string &strPeerPhone)
{
    // The host is a temporary that is gone when this statement ends, so nothing behind
    // PopupSmsDevice may keep a reference to it.
    CMainAddressbookHost(m_dlg).PopupSmsDevice(strLabel, strPeerPhone);
}

void CMainCidActions::SearchCallMemos(const std::string &strKeyword)
{
    // The tab comes before the lookup because a page is made when its tab is first shown; looked
    // up first, a page the user never opened would be missing and the search would be lost.
    ShowTab(MAINTAB_CALLMEMO);
    CCallMemoMngDlg *page = FindCallMemoPage();
    if (!page)
        return;
    // ChangeValue sets the text without sending a text event, as SetValue would, so the only
    // search is the one queued below.
    page->SearchBox().ChangeValue(wxString::FromUTF8(strKeyword));
    // As the search button's command posted to the page: it runs once the
    // popup's click has returned.
    page->CallAfter([page] { page->OnBnClicked_btnSearch(); });
}

void CMainCidActions::SearchMessages(const std::string &strKeyword)
{
    ShowTab(MAINTAB_SMSLOG);
    CSmsLogMngDlg *page = FindSmsLogPage();
    if (!page)
        return;
    page->SearchBox().ChangeValue(wxString::FromUTF8(strKeyword));
    // The call is queued on the page itself: if the page is destroyed before its turn, wx discards
    // the queued call with it and the captured pointer is not used.
    page->CallAfter([page] { page->OnBnClicked_btnSearch(); });
}

void CMainCidActions::SearchCallHistory(int nLogKind, const std::string &strKeyword)
{
    ShowTab(MAINTAB_CALLLOG);
    CCallLogMngDlg *page = FindCallLogPage();
    if (!page)
        return;
    // The log kind is set before the keyword search starts, so that the search runs with the
    // wanted kind. Both calls run at once here, not queued as in the other two searches.
    page->SelectLogKind(nLogKind);
    page->SearchByKeyword(strKeyword);
}

void CMainCidActions::EditCallMemo(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                                   const std::string &strCallTime)
{
    m_dlg.GetService().CallLog().CallMemoMod(llCallMemoNo, llCallLogNo, strCallTitle, strCallTime);
}

void CMainCidActions::ShowTranscript(int64_t llCallLogNo)
{
    m_dlg.GetService().TranscriptOpener().ShowAIScript(llCallLogNo, 0, 1);
}

bool CMainCidActions::SetLineNormal(const std::string &strLinePhone)
{
    CMainAreaDlg *area = m_dlg.MainArea();
    if (!area)
        return false;
    // The copy keeps the order of the service's list, and must, because the index found in it is
    // turned into a menu command by position.
    std::vector<CidLineNumbers> lines;
    for (const auto &line : m_dlg.GetService().GetUserPhoneList().m_listData)
        lines.push_back({line->strUserPhone, line->strHVPhone});
    // Each line takes four command ids, so index 0 gives kLineStateCommandFirst and index 2 gives
    // kLineStateCommandFirst + 8. The index is not checked here: an id that names no line is left
    // to SetLineState_UserPhone, which answers false.
    const size_t index = CidNormalStateLineIndex(lines, strLinePhone);
    // The line-state menu's command for "normal call" on that line.
    return area->SetLineState_UserPhone(kLineStateCommandFirst + 4 * static_cast<unsigned>(index));
}

int CMainCidActions::RecordStart(const std::string &strLinePhone, const std::string &strCallId, int nSource)
{
    return m_dlg.GetService().Records().Tellane_RecordStart(strLinePhone, strCallId, nSource);
}

int CMainCidActions::RecordStop(const std::string &strLinePhone, const std::string &strCallId, int nSource)
{
    return m_dlg.GetService().Records().Tellane_RecordStop(strLinePhone, strCallId, nSource);
}

// CMainCidPopups::CallList_SetRecordState follows the same rule for states that come in through
// the call events, so a change to one belongs in the other too. State 0 counts as a state to show
// and makes the page; -1 does not.
void CMainCidActions::SetListRecordState(int64_t llCallLogNo, int nState)
{
    // A state to show is kept by the page's rows: the page is made for it. A
    // page not made holds no state to clear.
    if (CCallLogMngDlg *page = nState >= 0 ? MakeCallLogPage(m_dlg) : FindCallLogPage())
        page->View().SetRecordState(llCallLogNo, nState);
}

void CMainCidActions::OpenConversation(int64_t llSmsLogNo)
{
    m_dlg.OpenSmsChatOfMessage(llSmsLogNo);
}

void CMainCidActions::ShowToast(const std::string &text, int nWidth, int nHeight, int nMilliseconds)
{
    m_dlg.ShowUserMsg(text, nWidth, nHeight, nMilliseconds);
}
