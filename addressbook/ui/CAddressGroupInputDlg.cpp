/*
 * Shows the groups of the permitted address books as a tree in a modal dialog, where the user
 * picks one and, if allowed, adds, renames or deletes groups in place. Every visible item carries
 * its own data record, whose number tells the handlers what it is: 0 for a book's root, -1 for a
 * new group not stored yet, otherwise the stored group number. Menu commands act on the current
 * selection. Changes go through the facade first, and the tree and the reload callback follow only
 * afterwards. The picked group is left in the dialog's members for the caller.
 */
#include "CAddressGroupInputDlg.h"

#include "AddressbookImages.h"
#include "CAddressbookService.h"
#include "CMessageBox.h"
#include "CQDBManager.h"
#include "IAddressbookPageHost.h"
#include "addressbook_labels.h"
#include "addressbook_menu_rules.h"
#include "addressbook_text.h"
#include "app_titles.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace {

wxString W(const std::string &text)
{
    return wxString::FromUTF8(text);
}

// What each item carries; freed by the control with its item.
class GroupItemData : public wxTreeItemData {
public:
    explicit GroupItemData(CAddressbookTree_Item_Data data) : m_data(std::move(data)) {}
    CAddressbookTree_Item_Data m_data;
};

} // namespace

namespace addressbook_ui {

CAddressGroupInputDlg::CAddressGroupInputDlg(wxWindow *parent, IAddressbookPageHost &page)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(324, 353),
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU),
      m_page(page), m_images(15, 16, true, 0)
{
    // The control's own root is hidden, so the books appear as top-level rows beneath it.
    m_ctlGroupTree = new wxTreeCtrl(this, IDC_GROUP_TREE, wxDefaultPosition, wxSize(300, 290),
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT |
                                        wxBORDER_SIMPLE);
    auto *select = new wxButton(this, IDC_BTN_SELECT, W("선택"));
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_ctlGroupTree, 1, wxEXPAND | wxALL, 8);
    sizer->Add(select, 0, wxALIGN_CENTER | wxBOTTOM, 8);
    SetSizer(sizer);
    // Added in strip order, so the numbers from RootImage serve directly as indexes into this
    // list.
    for (const wxBitmap &bitmap : AddressbookImages())
        m_images.Add(bitmap);
    // SetImageList leaves ownership with the dialog; AssignImageList would make the control delete
    // a member object.
    m_ctlGroupTree->SetImageList(&m_images);
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSelect(); });
    m_ctlGroupTree->Bind(wxEVT_TREE_ITEM_MENU, &CAddressGroupInputDlg::OnContextMenu, this);
    m_ctlGroupTree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CAddressGroupInputDlg::OnBeginEdit, this);
    m_ctlGroupTree->Bind(wxEVT_TREE_END_LABEL_EDIT, &CAddressGroupInputDlg::OnEndEdit, this);
    // PopupMenu is called on the dialog, so the chosen commands arrive here and not at the tree.
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { OnGroupAdd(); }, AbCmd::kGroupAdd);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) {
        const wxTreeItemId sel = m_ctlGroupTree->GetSelection();
        if (sel.IsOk())
            m_ctlGroupTree->EditLabel(sel);
    }, AbCmd::kGroupRename);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { OnGroupDel(); }, AbCmd::kGroupDel);
    // Enter and Escape never end the window; only the close box does.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &e) {
        const int key = e.GetKeyCode();
        // Enter passes while a label editor is open, so that it can finish the edit; Escape is
        // swallowed even then.
        if (key == WXK_ESCAPE || ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !m_ctlGroupTree->GetEditControl()))
            return;
        e.Skip();
    });
}

// Title and tree are made here and not in the constructor, so the caller can set the caption, the
// book flags and the preselected group in between.
int CAddressGroupInputDlg::ShowModal()
{
    SetTitle(W(m_strCaption));
    FillTree();
    return wxDialog::ShowModal();
}

// True for Yes or OK, so a question can be tested directly. A style of 0 gives a plain information
// box with an OK button.
bool CAddressGroupInputDlg::Notice(const std::string &text, long style)
{
    CMessageBox box(this, text, kProductTitle, wxSTAY_ON_TOP | (style ? style : (wxOK | wxICON_INFORMATION)));
    const int answer = box.ShowModal();
    return answer == wxID_YES || answer == wxID_OK;
}

// Adds one node and then, by recursion, its children. A node without a group record is skipped
// together with everything below it.
void CAddressGroupInputDlg::InsertNode(const wxTreeItemId &parent, const CAddressbookTreeInfo &node, bool bRoot)
{
    if (!node.m_pGroup)
        return;
    const CAddressGroupTbData &group = *node.m_pGroup;
    CAddressbookTree_Item_Data data;
    data.m_nAgType = group.m_nAgType;
    data.m_nItemKind = 1;
    data.m_llItemParentNo = group.m_llAgParentNo;
    // A root gets number 0 whatever its record holds; the edit and select handlers recognise a
    // book by that 0.
    data.m_llItemNo = bRoot ? 0 : group.m_llAgNo;
    data.m_strItemName = bRoot ? BookName(group.m_nAgType) : group.m_strAgName;
    const int image = bRoot ? RootImage(group.m_nAgType) : RootImage(group.m_nAgType) + 1;
    const wxTreeItemId item =
        m_ctlGroupTree->AppendItem(parent, W(data.m_strItemName), image, image, new GroupItemData(data));
    // Children go in before the item is expanded, because expanding an item that has none does
    // nothing.
    for (const auto &child : node.m_listChild)
        InsertNode(item, *child, false);
    if (group.m_nExpandFlag == 1 || bRoot)
        m_ctlGroupTree->Expand(item);
    if (bRoot) {
        m_ctlGroupTree->SetItemBold(item);
        // Sorts only the groups directly under the book; deeper levels keep the order in which
        // they were read.
        m_ctlGroupTree->SortChildren(item);
    }
    // Preselects the group the caller set; with m_llAgNo 0 that is the root of book m_nAgType.
    if (data.m_nAgType == m_nAgType && data.m_llItemNo == m_llAgNo)
        m_ctlGroupTree->SelectItem(item);
}

void CAddressGroupInputDlg::FillTree()
{
    // This frees the data of every item too, so no GroupItemData pointer fetched earlier may be
    // used afterwards.
    m_ctlGroupTree->DeleteAllItems();
    const wxTreeItemId top = m_ctlGroupTree->AddRoot("");
    const int auth = m_page.AddressbookAuth();
    // The personal book needs only its flag; the others also need a permission bit. With auth 1
    // the shared book can appear but the company book cannot.
    const bool shown[3] = {m_bShowPersonal != 0, m_bShowShared != 0 && (auth & 1), m_bShowCompany != 0 && (auth & 2)};
    for (int book = 1; book <= 3; ++book) {
        if (!shown[book - 1])
            continue;
        CAddressbookTreeInfo root;
        m_page.Db().Addressbook_GetRoot(book, BookName(book), &root, true);
        if (!root.m_pGroup) {
            root.m_pGroup = std::make_unique<CAddressGroupTbData>();
            root.m_pGroup->m_nAgType = book;
        }
        // The items hold copies of what they need, so root may go at the end of each pass.
        InsertNode(top, root, true);
    }
}

void CAddressGroupInputDlg::OnBnClicked_btnSelect()
{
    const wxTreeItemId sel = m_ctlGroupTree->GetSelection();
    auto *data = sel.IsOk() ? dynamic_cast<GroupItemData *>(m_ctlGroupTree->GetItemData(sel)) : nullptr;
    if (!data)
        return;
    if (data->m_data.m_llItemNo == 0 && !m_bRootSelectable) {
        Notice("주소록 그룹을 선택 해 주십시오.\n선택할 수 없는 항목임");
        return;
    }
    // Results are written only on the way to wxID_OK; closing the dialog leaves the caller's
    // values as they were.
    m_nAgType = data->m_data.m_nAgType;
    m_llAgNo = data->m_data.m_llItemNo;
    m_strAgName = data->m_data.m_strItemName;
    EndModal(wxID_OK);
}

void CAddressGroupInputDlg::OnContextMenu(wxTreeEvent &event)
{
    if (!m_bGroupEdit)
        return;
    // A right click moves the selection first, because the menu rules and the commands both work
    // from it.
    if (event.GetItem().IsOk())
        m_ctlGroupTree->SelectItem(event.GetItem());
    const wxTreeItemId sel = m_ctlGroupTree->GetSelection();
    auto *data = sel.IsOk() ? dynamic_cast<GroupItemData *>(m_ctlGroupTree->GetItemData(sel)) : nullptr;
    const auto items = BuildGroupDialogMenu(data ? &data->m_data : nullptr);
    if (items.empty())
        return;
    wxMenu menu;
    // Ampersands in the text are escaped, or the menu would take them for shortcut marks.
    for (const AbMenuItem &item : items)
        menu.Append(item.nCommand, wxControl::EscapeMnemonics(W(item.strText)))->Enable(item.bEnabled);
    PopupMenu(&menu);
}

// Puts a provisional item under the selection and opens its label editor. Nothing is stored here;
// OnEndEdit adds the group once it has a name.
void CAddressGroupInputDlg::OnGroupAdd()
{
    const wxTreeItemId sel = m_ctlGroupTree->GetSelection();
    auto *data = sel.IsOk() ? dynamic_cast<GroupItemData *>(m_ctlGroupTree->GetItemData(sel)) : nullptr;
    if (!data)
        return (void)Notice("그룹을 추가할 위치를 선택해 주십시오.");
    if (data->m_data.m_nAgType == 3)
        return (void)Notice("사내주소록은 사용자가 변경할 수 없습니다..");
    CAddressbookTree_Item_Data added;
    added.m_nAgType = data->m_data.m_nAgType;
    added.m_nItemKind = 1;
    added.m_llItemParentNo = data->m_data.m_llItemNo;
    // Makes OnEndEdit take the add branch instead of the rename branch.
    added.m_llItemNo = -1;
    added.m_strItemName = "새로운 그룹";
    const int image = RootImage(added.m_nAgType) + 1;
    const wxTreeItemId item = m_ctlGroupTree->AppendItem(sel, W(added.m_strItemName), image, image,
                                                         new GroupItemData(added));
    m_ctlGroupTree->Expand(sel);
    m_ctlGroupTree->SelectItem(item);
    m_ctlGroupTree->EditLabel(item);
}

// Refuses to edit book roots and anything in the company book. A new item with number -1 passes.
void CAddressGroupInputDlg::OnBeginEdit(wxTreeEvent &event)
{
    auto *data = dynamic_cast<GroupItemData *>(m_ctlGroupTree->GetItemData(event.GetItem()));
    if (!data || data->m_data.m_llItemNo == 0 || data->m_data.m_nAgType == 3)
        event.Veto();
}

// Checks the name, then stores it as a rename or as a new group. Until the facade has agreed, the
// item's data stays as it was, and each failure vetoes the edit so the typed label is not kept.
void CAddressGroupInputDlg::OnEndEdit(wxTreeEvent &event)
{
    const wxTreeItemId item = event.GetItem();
    auto *data = item.IsOk() ? dynamic_cast<GroupItemData *>(m_ctlGroupTree->GetItemData(item)) : nullptr;
    if (!data || data->m_data.m_llItemNo == 0 || data->m_data.m_nAgType == 3) {
        event.Veto();
        return;
    }
    CAddressbookTree_Item_Data &d = data->m_data;
    // A cancelled edit is not dropped: the item's present text becomes the name. Cancelling right
    // after an add therefore still goes on to add the group under its provisional name.
    const std::string name =
        TrimText(event.IsEditCancelled() ? m_ctlGroupTree->GetItemText(item).utf8_string() : event.GetLabel().utf8_string());
    if (const std::string refusal = CheckGroupName(name); !refusal.empty()) {
        event.Veto();
        Notice(refusal);
        // Deferred because the control is still closing its editor during this event; the new
        // editor opens once the handler has returned.
        CallAfter([this, item] { m_ctlGroupTree->EditLabel(item); });
        return;
    }
    CAddressbookService &facade = m_page.Facade();
    int nDetail = 0;
    if (d.m_llItemNo != -1) {
        const int nRet = facade.AddrMng_Group_Mod(d.m_nAgType, d.m_llItemParentNo, d.m_llItemNo, name, &nDetail);
        if (nRet != 0) {
            event.Veto();
            // A failed rename is classed by DetailByQuotient, while adding and deleting use
            // DetailByRemainder. Only a server failure offers to fetch the address book again.
            const FailureDetail detail = DetailByQuotient(nRet);
            const std::string text =
                FailureNotice("주소록 그룹명 변경에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail) + DetailText(detail);
            if (detail == FailureDetail::Server) {
                if (Notice(text + RefreshQuestionText(), wxYES_NO | wxICON_QUESTION))
                    m_page.ReGetAddress(2);
            } else {
                Notice(text);
            }
            return;
        }
    } else {
        // The limit is checked for one more item before the add. On refusal the provisional item
        // is removed, but only after the event, since the control is still using it.
        if (!facade.Check_Addressbook_MaxCount(d.m_nAgType, 1)) {
            event.Veto();
            CallAfter([this, item] { m_ctlGroupTree->Delete(item); });
            return;
        }
        int64_t llNewNo = 0;
        const int nRet = facade.AddrMng_Group_Add(false, d.m_nAgType, d.m_llItemParentNo, name, &llNewNo, &nDetail);
        if (nRet != 0) {
            event.Veto();
            CallAfter([this, item] { m_ctlGroupTree->Delete(item); });
            const FailureDetail detail = DetailByRemainder(nRet);
            const std::string text =
                FailureNotice("공유주소록 그룹 추가에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail) + DetailText(detail);
            if (detail == FailureDetail::Server) {
                if (Notice(text + RefreshQuestionText(), wxYES_NO | wxICON_QUESTION))
                    m_page.ReGetAddress(2);
            } else {
                Notice(text);
            }
            return;
        }
        // With the real number in place of -1, the next edit of this item is a rename and not a
        // second add.
        d.m_llItemNo = llNewNo;
    }
    d.m_strItemName = name;
    if (m_armReload)
        m_armReload(d.m_nAgType == 2 ? 5000 : 100);
    m_ctlGroupTree->SelectItem(item);
    // The control writes no text after a cancelled edit, so the trimmed name is set by hand.
    if (event.IsEditCancelled())
        m_ctlGroupTree->SetItemText(item, W(name));
}

// Gathers the selected group's whole subtree, refuses if it holds the group in use, asks if more
// than one empty group would go, then deletes entries before groups.
void CAddressGroupInputDlg::OnGroupDel()
{
    const wxTreeItemId sel = m_ctlGroupTree->GetSelection();
    auto *data = sel.IsOk() ? dynamic_cast<GroupItemData *>(m_ctlGroupTree->GetItemData(sel)) : nullptr;
    if (!sel.IsOk())
        return (void)Notice("삭제할 그룹을 선택해 주십시오.");
    if (!data || data->m_data.m_nAgType == 3)
        return;
    const CAddressbookTree_Item_Data &d = data->m_data;
    CAddressGroupTbData group;
    CAddressbookTreeInfo subtree;
    m_page.Db().AddressGroup_Get(d.m_nAgType, d.m_llItemNo, &group);
    m_page.Db().Addressbook_GetSubTree(&group, &subtree, false);
    std::list<CAddressbookTree_Item_Data> groups, entries;
    // A std::function because the lambda calls itself, which one held in a plain auto variable
    // could not do by name.
    std::function<void(const CAddressbookTreeInfo &)> walk = [&](const CAddressbookTreeInfo &node) {
        if (node.m_pGroup) {
            CAddressbookTree_Item_Data g;
            g.m_nAgType = d.m_nAgType, g.m_nItemKind = 1, g.m_llItemNo = node.m_pGroup->m_llAgNo;
            g.m_strItemName = node.m_pGroup->m_strAgName;
            // Parents are visited first and each group is put at the front, so the list runs from
            // the bottom up: visiting A, B, C gives C, B, A, and no group is deleted before those
            // inside it.
            groups.push_front(g);
        }
        if (node.m_pAddressList) {
            for (const auto &e : node.m_pAddressList->m_listData) {
                CAddressbookTree_Item_Data item;
                item.m_nAgType = d.m_nAgType, item.m_nItemKind = 2, item.m_llItemNo = e->m_llArNo;
                item.m_strItemName = e->m_strArName;
                entries.push_front(item);
            }
        }
        for (const auto &child : node.m_listChild)
            walk(*child);
    };
    walk(subtree);
    for (const auto &g : groups) {
        // The group in use blocks the deletion wherever it sits in the subtree, not only when it
        // is the selected one.
        if (g.m_llItemNo == m_llAgNo) {
            Notice(GroupInUseText(g.m_strItemName), wxOK | wxICON_QUESTION);
            return;
        }
    }
    // A single group with no entries goes without a question; one subgroup or one entry is enough
    // to ask.
    if (!(groups.size() == 1 && entries.empty())) {
        auto names = [](const std::list<CAddressbookTree_Item_Data> &list, const char *label, const char *more) {
            // The name shown is the one at the front, which is the item visited last.
            return list.empty() ? std::string() : NamedItemsText(list.front().m_strItemName, list.size(), label, more);
        };
        const std::string question =
            entries.empty()
                ? "선택한 그룹과 체크된 그룹의 하위 그룹들을 모두 삭제 하겠습니까?\n(체크되지 않은 항목은 삭제되지 않음)\n" +
                      names(groups, "그룹", "개 그룹")
                : "선택한 그룹과 체크된 그룹의 하위 그룹들, 친구들을 모두 삭제 하겠습니까?\n(체크되지 않은 항목은 삭제되지 "
                  "않음)\n" +
                      names(groups, "그룹", "개 그룹") + names(entries, "친구", "건");
        if (!Notice(question, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION))
            return;
    }
    CAddressbookService::ItemList entryList, groupList;
    // The facade gets pointers into the two local lists, so these must stay unchanged until both
    // bulk calls are done.
    for (const auto &e : entries)
        entryList.push_back(&e);
    for (const auto &g : groups)
        groupList.push_back(&g);
    int nDetail = 0;
    bool bCancelled = false;
    // Entries go first; on an error or a cancel the function returns before any group is touched.
    int nRet = m_page.Facade().Tellane_DelAddressData_Bulk(entryList, &nDetail, &bCancelled);
    if (nRet != 0) {
        Notice(FailureNotice("주소록 그룹 삭제에 실패했습니다.\n하위 주소록 삭제중 에러 발생.\n\n에러번호 = %d (%d)", nRet,
                             nDetail) +
               DetailText(DetailByRemainder(nRet)));
        return;
    }
    if (bCancelled) {
        // A cancelled run still arms a reload, though the groups stay.
        if (m_armReload)
            m_armReload(0);
        return;
    }
    nRet = m_page.Facade().Tellane_DelAddressGroup_Bulk(groupList, &nDetail);
    if (nRet != 0) {
        Notice(FailureNotice("주소록 그룹 삭제에 실패했습니다.\n하위 주소록 그룹 삭제중 에러 발생.\n\n에러번호 = %d (%d)",
                             nRet, nDetail) +
               DetailText(DetailByRemainder(nRet)));
        return;
    }
    if (m_armReload)
        m_armReload(0);
    // Comes last because it frees the item data that d refers to.
    FillTree();
}

} // namespace addressbook_ui
