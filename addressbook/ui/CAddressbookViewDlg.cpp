/*
 * Fills the address-book tree from the local database and routes its menu commands. InitData and
 * SearchData each read up to three books, chosen by the permission bits, and hand them to the
 * tree's Init with mode 1 for the full books or 2 for a search result. A menu choice reaches
 * OnTreeCommand as a wxEVT_MENU event; edits go on to the tree's editor, while calls, messages,
 * refreshes and the backup go to the page host. The node selected in the tree's model when the
 * command arrives decides what calls, messages and refreshes act on.
 */
#include "CAddressbookViewDlg.h"
#include "bidi_isolate.h"

#include "CAddressbookTree.h"
#include "CMessageBox.h"
#include "CQDBManager.h"
#include "IAddressbookPageHost.h"
#include "addressbook_labels.h"
#include "addressbook_menu_rules.h"
#include "app_titles.h"
#include "backup_now_reaction.h"
#include "daily_log.h"
#include "phone_priority.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>

CAddressbookViewDlg::CAddressbookViewDlg(wxWindow *parent, IAddressbookPageHost &page)
    : wxPanel(parent, wxID_ANY), m_page(page)
{
    // wxAutoBufferedPaintDC needs this style; no separate erase happens, so the paint handler must
    // clear the whole panel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The panel is the tree's wx parent and destroys it, so m_pTree is never deleted here.
    m_pTree = new CAddressbookTree(this, wxID_ANY, page);
    Bind(wxEVT_MENU, [this](wxCommandEvent &e) { OnTreeCommand(e.GetId()); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent &e) {
        const wxSize size = e.GetSize();
        // The tree leaves 4 pixels free on the left and one on the right for the border line: at
        // width 200 it covers x 4 to 198 and the line is drawn at 199.
        if (size.x >= 1 && size.y >= 1)
            m_pTree->SetSize(4, 0, size.x - 5, size.y);
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const wxSize size = GetClientSize();
        dc.SetPen(wxPen(wxColour(103, 98, 241)));
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    });
}

void CAddressbookViewDlg::InitData()
{
    // Holds back repainting while the books load; it must be matched by the Thaw below, so an
    // early return added between them would leave the panel frozen.
    Freeze();
    CDailyLog &log = m_page.Log();
    log.Write("CAddressbookViewDlg::InitData() start.");
    const int auth = m_page.AddressbookAuth();
    CAddressbookTreeInfo books[3];
    m_page.Db().Addressbook_GetRoot(1, "개인주소록", &books[0], false);
    log.Write("CAddressbookViewDlg::InitData() 개인주소록 데이터 읽기 완료.");
    // Bits are tested singly, so 3 reads both extra books. A book without its bit stays a default
    // record, yet Init still receives it together with the bits.
    if (auth & 1) {
        m_page.Db().Addressbook_GetRoot(2, "공유주소록", &books[1], false);
        log.Write("CAddressbookViewDlg::InitData() 공유주소록 데이터 읽기 완료.");
    }
    if (auth & 2) {
        m_page.Db().Addressbook_GetRoot(3, "사내주소록", &books[2], false);
        log.Write("CAddressbookViewDlg::InitData() 사내주소록 데이터 읽기 완료.");
    }
    m_pTree->Init(&books[0], &books[1], &books[2], 1, auth);
    log.Write("CAddressbookViewDlg::InitData() 주소록트리 m_ctlAddressbookTree.Init() 완료.");
    m_pTree->ScrollToRow(0);
    Thaw();
    Refresh();
    log.Write("CAddressbookViewDlg::InitData() end.");
}

void CAddressbookViewDlg::SearchData(const std::string &strSearch)
{
    const int auth = m_page.AddressbookAuth();
    CAddressbookTreeInfo books[3];
    m_page.Db().Addressbook_GetRoot_BySearch(1, strSearch, "개인주소록", &books[0]);
    if (auth & 1)
        m_page.Db().Addressbook_GetRoot_BySearch(2, strSearch, "공유주소록", &books[1]);
    if (auth & 2)
        m_page.Db().Addressbook_GetRoot_BySearch(3, strSearch, "사내주소록", &books[2]);
    m_pTree->Init(&books[0], &books[1], &books[2], 2, auth);
}

void CAddressbookViewDlg::OnTreeCommand(int nCommand)
{
    CAddressbookTreeEditor &ed = m_pTree->Editor();
    AbTreeNode *sel = m_pTree->Model().Selected();
    // Both flags include the null check, so the cases that test them may use sel freely. An entry
    // row with item number 0 does not count as an entry.
    const bool entry = sel && sel->IsEntry() && sel->data.m_llItemNo != 0;
    const bool group = sel && sel->IsGroup();
    switch (nCommand) {
    case AbCmd::kGroupAdd:
        ed.AddressGroup_Add();
        break;
    case AbCmd::kGroupRename:
        ed.AddressGroup_Rename();
        break;
    case AbCmd::kGroupDel:
        ed.AddressGroup_Del();
        break;
    case AbCmd::kAddressNew:
        ed.Address_New();
        break;
    case AbCmd::kPriorityMobile:
        ed.Addressbook_PhonePriority_Change(1);
        break;
    case AbCmd::kPriorityOffice:
        ed.Addressbook_PhonePriority_Change(2);
        break;
    case AbCmd::kPriorityHome:
        ed.Addressbook_PhonePriority_Change(3);
        break;
    case AbCmd::kPriorityFax:
        ed.Addressbook_PhonePriority_Change(4);
        break;
    // Group and entry commands share one start call; 1 means copy and 2 means move.
    case AbCmd::kGroupCopy:
    case AbCmd::kEntryCopy:
        ed.Addressbook_CopyMoveStart(1);
        break;
    case AbCmd::kGroupMove:
    case AbCmd::kEntryMove:
        ed.Addressbook_CopyMoveStart(2);
        break;
    case AbCmd::kAddressView:
        ed.Address_View();
        break;
    case AbCmd::kAddressDel:
        ed.Address_Del();
        break;
    // The book to refresh is taken from the selected group's type; with an entry or nothing
    // selected the command does nothing.
    case AbCmd::kReGet:
        if (group)
            m_page.ReGetAddress(sel->data.m_nAgType);
        break;
    case AbCmd::kReSync:
        if (group)
            m_page.ReSyncAddress(sel->data.m_nAgType);
        break;
    case AbCmd::kBackupNow:
        BackupNow();
        break;
    case AbCmd::kCall:
        if (entry)
            m_page.CallStart(m_page.CallerPhone(), GetPriorityPhone(sel->data));
        break;
    case AbCmd::kSms:
        if (entry)
            m_page.PopupSmsDevice(IsolatedNameWithNumber(sel->data.m_strItemName, GetPriorityPhone(sel->data)),
                                  GetPriorityPhone(sel->data));
        break;
    default:
        break;
    }
    // Runs after every command, also one that was ignored, so the rows show whatever the command
    // changed.
    m_pTree->Refresh(false);
}

void CAddressbookViewDlg::BackupNow()
{
    const BackupNowReaction reaction = ReactToBackupNow(m_page.BackupNow());
    switch (reaction.kind) {
    case BackupNowReaction::Kind::Inform:
        CMessageBox(this, reaction.strText, kProductTitle, wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP).ShowModal();
        break;
    case BackupNowReaction::Kind::AskToConsent:
        // Only an explicit Yes opens the options; closing the question in another way leaves
        // everything as it is.
        if (CMessageBox(this, reaction.strText, kProductTitle, wxYES_NO | wxICON_QUESTION | wxSTAY_ON_TOP)
                .ShowModal() == wxID_YES)
            m_page.OpenOptions(kBackupNowOptionsTab);
        break;
    case BackupNowReaction::Kind::Nothing:
        break;
    }
}
