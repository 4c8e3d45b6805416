/*
 * Draws the address tree as a scrolled list of equally high rows and turns mouse and key input
 * into changes of the model or calls on the editor. The model holds nodes, selection and a version
 * number; handlers change it and then call SyncRows, which adjusts the row count and repaints if
 * the version moved. The editor gets clicks, checks and finished labels, and the host methods in
 * the last part pass its requests on to the facade, the database and the page. Label edits and
 * entry windows are tied to nodes by pointer, so an open edit is ended before the model is
 * rebuilt.
 */
#include "CAddressbookTree.h"

#include "AddressbookImages.h"
#include "CAddressGroupInputDlg.h"
#include "CAddressInputDlg.h"
#include "CAddressbookService.h"
#include "CMessageBox.h"
#include "CQDBManager.h"
#include "IAddressbookPageHost.h"
#include "addressbook_labels.h"
#include "addressbook_menu_rules.h"
#include "app_titles.h"
#include "daily_log.h"
#include "phone_priority.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>

namespace {

wxString W(const std::string &text)
{
    return wxString::FromUTF8(text);
}

// Calls itself for submenus, to any depth. Names are escaped because wx reads a single & as the
// mark of a shortcut letter: without this "A&B" would show as "AB".
void AddMenuItems(wxMenu &menu, const std::vector<AbMenuItem> &items)
{
    for (const AbMenuItem &item : items) {
        if (item.kind == AbMenuItem::Kind::Separator) {
            menu.AppendSeparator();
        } else if (item.kind == AbMenuItem::Kind::Submenu) {
            auto *sub = new wxMenu;
            AddMenuItems(*sub, item.submenu);
            // The parent menu owns the submenu from here on, so it is not deleted separately.
            wxMenuItem *added = menu.AppendSubMenu(sub, wxControl::EscapeMnemonics(W(item.strText)));
            added->Enable(item.bEnabled);
        } else {
            menu.Append(item.nCommand, wxControl::EscapeMnemonics(W(item.strText)))->Enable(item.bEnabled);
        }
    }
}

} // namespace

// wxWANTS_CHARS lets the tree receive keys such as Return and the arrows, which dialog navigation
// could otherwise take. The list starts with no rows until Init fills the model.
CAddressbookTree::CAddressbookTree(wxWindow *parent, wxWindowID id, IAddressbookPageHost &page)
    : wxVScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxWANTS_CHARS),
      m_page(page)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    SetFont(wxFont(wxFontInfo(9).FaceName("NanumGothic")));
    Bind(wxEVT_PAINT, &CAddressbookTree::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CAddressbookTree::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CAddressbookTree::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CAddressbookTree::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &CAddressbookTree::OnKeyDown, this);
    SetRowCount(0);
}

// The entry windows were made with a reference to this tree, so they must not outlive it.
CAddressbookTree::~CAddressbookTree()
{
    CloseAllInputDlgs();
}

// The page's lookup is preferred because it can leave search mode and reload the tree to find the
// item. That may change the rows, hence the sync before returning. Without the hook only the
// current model is searched.
AbTreeNode *CAddressbookTree::PageFindItem(int nAgType, int nItemKind, int64_t llItemNo)
{
    AbTreeNode *found = m_hooks.findItem ? m_hooks.findItem(nAgType, nItemKind, llItemNo)
                                         : m_model.FindItem(nAgType, nItemKind, llItemNo);
    SyncRows();
    return found;
}

void CAddressbookTree::Init(const CAddressbookTreeInfo *pPersonal, const CAddressbookTreeInfo *pShared,
                            const CAddressbookTreeInfo *pCompany, int nMode, int nAddressConfig)
{
    m_page.Log().WriteF("CAddressbookTree::Init() start. nMode:%d nAddressConfig:%d", nMode, nAddressConfig);
    const auto start = std::chrono::steady_clock::now();
    // The edit holds a raw pointer to its node, which the model's rebuild may remove. The typed
    // text is dropped, and a group that was not saved yet goes with it.
    EndLabelEditNow(false);
    m_model.Init(pPersonal, pShared, pCompany, nMode, nAddressConfig);
    // Cut to whole seconds: a build of 900 ms is logged as 0.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    m_page.Log().WriteF("CAddressbookTree::Init() 경과시간(초)=%d   참고) nMode=%lld", static_cast<int>(seconds),
                        static_cast<long long>(nMode));
    SyncRows();
}

AbTreeNode *CAddressbookTree::FindItem(int nAgType, int nItemKind, int64_t llItemNo) const
{
    return m_model.FindItem(nAgType, nItemKind, llItemNo);
}

// Cheap when nothing changed, so handlers can call it without checking first. A new label or check
// mark moves the version but keeps the row count, and then only the repaint is needed.
void CAddressbookTree::SyncRows()
{
    if (m_nShownVersion == m_model.Version())
        return;
    m_nShownVersion = m_model.Version();
    const size_t rows = m_model.VisibleRows().size();
    if (rows != GetRowCount())
        SetRowCount(rows);
    Refresh(false);
}

// Gives the index among the rows now shown, or -1 for a node under a closed group. It searches
// from the top, so the cost grows with the number of visible rows.
int CAddressbookTree::RowOf(const AbTreeNode *pNode)
{
    const auto &rows = m_model.VisibleRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].pNode == pNode)
            return static_cast<int>(i);
    }
    return -1;
}

// The label's place in window coordinates, empty if the node has no row. With row 5 and first
// visible row 2, y is 3 * kRowHeight; a row scrolled off the top gets a negative y. The 48 and the
// 4 must stay equal to those in OnPaint, and the font must match too, or clicks and the edit box
// would miss the drawn text.
wxRect CAddressbookTree::TextRect(const AbTreeNode *pNode)
{
    const int row = RowOf(pNode);
    if (row < 0)
        return {};
    const int depth = m_model.VisibleRows()[static_cast<size_t>(row)].nDepth;
    wxClientDC dc(this);
    dc.SetFont(pNode->bBold ? GetFont().Bold() : GetFont());
    const int x = RowLeft(depth) + 48;
    const int y = (row - static_cast<int>(GetVisibleRowsBegin())) * kRowHeight;
    return wxRect(x, y, dc.GetTextExtent(W(pNode->strLabel)).x + 4, kRowHeight);
}

// Opens the groups above the node, not the node itself. The sync has to come before the scroll,
// because the scrolled window knows the newly opened rows only once its row count is updated.
void CAddressbookTree::EnsureVisible(AbTreeNode *pNode)
{
    for (AbTreeNode *p = pNode ? pNode->pParent : nullptr; p; p = p->pParent) {
        if (!p->bExpanded)
            m_model.SetExpanded(p, true);
    }
    SyncRows();
    const int row = RowOf(pNode);
    if (row >= 0 && !IsRowVisible(static_cast<size_t>(row)))
        ScrollToRow(static_cast<size_t>(row));
}

void CAddressbookTree::OnPaint(wxPaintEvent &)
{
    // Brings the row count up to date first, so the visible range read below belongs to the rows
    // being drawn.
    SyncRows();
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const auto &rows = m_model.VisibleRows();
    const auto &images = AddressbookImages();
    wxRendererNative &renderer = wxRendererNative::Get();
    const size_t first = GetVisibleRowsBegin();
    // Bounds the range by the model's own list, so the loop never reads past it.
    const size_t last = std::min(GetVisibleRowsEnd(), rows.size());
    for (size_t i = first; i < last; ++i) {
        const AbTreeNode *node = rows[i].pNode;
        const int y = static_cast<int>(i - first) * kRowHeight;
        // Columns are counted from x: expand button at 0, check box at 13, picture at 30, label at
        // 48. ClickAt and TextRect rely on the same offsets.
        const int x = RowLeft(rows[i].nDepth);
        // A group without children gets no button, though ClickAt still accepts a click in its
        // place.
        if (node->IsGroup() && !node->children.empty())
            renderer.DrawTreeItemButton(this, dc, wxRect(x, y + 4, 10, 10), node->bExpanded ? int(wxCONTROL_EXPANDED) : 0);
        renderer.DrawCheckBox(this, dc, wxRect(x + 13, y + 2, 14, 14), node->bChecked ? int(wxCONTROL_CHECKED) : 0);
        dc.DrawBitmap(images[static_cast<size_t>(node->nImage)], x + 30, y + 1, true);
        dc.SetFont(node->bBold ? GetFont().Bold() : GetFont());
        const wxString label = W(node->strLabel);
        const wxSize extent = dc.GetTextExtent(label);
        const wxRect text(x + 48, y, extent.x + 4, kRowHeight);
        if (node == m_model.Selected()) {
            dc.SetBrush(wxBrush(wxColour(0x33, 0x66, 0xCC)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(text);
            dc.SetTextForeground(*wxWHITE);
        } else {
            dc.SetTextForeground(*wxBLACK);
        }
        dc.DrawText(label, text.x + 2, y + (kRowHeight - extent.y) / 2);
        if (node->IsEntry()) {
            // The entry's other numbers, which a click on their slot makes
            // the preferred one.
            const auto slots = IconSlotPhones(node->data);
            // A slot holds 0 for no icon or a phone kind counted from 1, hence the minus 1: kind 1
            // draws the kMobile picture, kind 3 the one two places after it. The offsets start at
            // the label's right edge, the same base ClickAt gives to IconSlotAt.
            for (size_t s = 0; s < slots.size(); ++s) {
                if (slots[s] != 0)
                    dc.DrawBitmap(images[static_cast<size_t>(AbImage::kMobile + slots[s] - 1)],
                                  text.GetRight() + 1 + kIconSlotLeft[s], y + 1, true);
            }
        }
    }
}

// Adds the row under the pointer to the first visible one: y = 2 * kRowHeight + 3 with first row 5
// gives row 7. Points above the window or below the last row give null and leave *pnDepth
// untouched.
AbTreeNode *CAddressbookTree::NodeAt(const wxPoint &pt, int *pnDepth)
{
    const auto &rows = m_model.VisibleRows();
    const size_t row = GetVisibleRowsBegin() + static_cast<size_t>(std::max(pt.y, 0) / kRowHeight);
    if (pt.y < 0 || row >= rows.size())
        return nullptr;
    if (pnDepth)
        *pnDepth = rows[row].nDepth;
    return rows[row].pNode;
}

// Goes through the editor, unlike EnsureVisible, which opens groups in the model directly; this is
// the path for a user's own toggle.
void CAddressbookTree::Toggle(AbTreeNode *pNode)
{
    m_editor.OnItemExpanded(pNode, !pNode->bExpanded);
    SyncRows();
}

void CAddressbookTree::PostCheckChanged(AbTreeNode *pNode)
{
    // Applied after the click, as the designed posted message is; the item
    // may have gone by then (a reload), so it is looked up again.
    const int nAgType = pNode->data.m_nAgType, nKind = pNode->data.m_nItemKind;
    const int64_t llNo = pNode->data.m_llItemNo;
    CallAfter([this, nAgType, nKind, llNo] {
        AbTreeNode *p = m_model.FindItem(nAgType, nKind, llNo);
        // The SMS button blinks only if the editor answers true for this change.
        if (p && m_editor.OnCheckChanged(p) && m_hooks.blinkSms)
            m_hooks.blinkSms();
        SyncRows();
    });
}

// Splits the row by x. With RowLeft giving 20, a group toggles left of 32, the check box takes 33
// to 47, and everything else selects. On an entry, a click on a phone icon then goes to the
// editor; on a group that was already selected, a click on its label starts the edit.
void CAddressbookTree::ClickAt(const wxPoint &pt)
{
    int depth = 0;
    AbTreeNode *node = NodeAt(pt, &depth);
    if (!node)
        return;
    const int x = RowLeft(depth);
    if (node->IsGroup() && pt.x < x + 12) {
        Toggle(node);
        return;
    }
    if (pt.x >= x + 13 && pt.x < x + 28) {
        node->bChecked = !node->bChecked;
        // The flag was set on the node directly, so the model has to be told, or SyncRows would
        // see no change and skip the repaint.
        m_model.Touch();
        PostCheckChanged(node);
    } else {
        const wxRect text = TextRect(node);
        // Read before Select, which would make it true for every click. So the first click on a
        // group selects it and a later one edits its name.
        const bool bWasSelected = node == m_model.Selected();
        m_model.Select(node);
        if (node->IsEntry()) {
            // Slot 0 means that no icon was hit.
            if (const int slot = IconSlotAt(pt.x, text.GetRight() + 1))
                m_editor.OnIconSlotClick(node, slot);
        } else if (bWasSelected && text.Contains(pt) && m_editor.CanEditLabel(node)) {
            // The edit box is filled from the label, so the label is first set back to the bare
            // stored name; anything else it shows would otherwise end up in the text being edited.
            m_model.SetLabel(node, node->data.m_strItemName);
            StartLabelEdit(node);
        }
    }
    SyncRows();
}

// An open edit is finished before the click is located, because keeping or refusing a name can
// change the rows under the pointer.
void CAddressbookTree::OnLeftDown(wxMouseEvent &event)
{
    SetFocus();
    if (IsEditingLabel())
        EndLabelEditNow(true);
    ClickAt(event.GetPosition());
}

// wx sends this event in place of the second button-down, so ClickAt has handled only the first
// click. Entries are ignored here.
void CAddressbookTree::OnLeftDClick(wxMouseEvent &event)
{
    AbTreeNode *node = NodeAt(event.GetPosition());
    if (node && node->IsGroup()) {
        Toggle(node);
        m_editor.OnDoubleClick(node);
        SyncRows();
    }
}

// Selects the row first, since the menu is built for the selected node. A click on empty space
// keeps the selection and opens nothing.
void CAddressbookTree::OnRightDown(wxMouseEvent &event)
{
    if (AbTreeNode *node = NodeAt(event.GetPosition())) {
        m_model.Select(node);
        SyncRows();
        ShowContextMenu(event.GetPosition());
    }
}

void CAddressbookTree::ShowContextMenu(const wxPoint &pt)
{
    AbTreeNode *node = m_model.Selected();
    if (!node)
        return;
    const auto items = BuildTreeMenu({&node->data, m_model.Mode(), m_page.NoVersionServer(), m_page.CallerPhone()});
    if (items.empty())
        return;
    wxMenu menu;
    AddMenuItems(menu, items);
    // The commands go to the parent (the view window) as menu events.
    PopupMenu(&menu, pt);
}

// Without a selection the row is -1, so Down goes to row 0 and Up does nothing. Right acts only on
// a closed group and Left only on an open one. Other keys are skipped on to the default handling.
void CAddressbookTree::OnKeyDown(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE)
        return; // swallowed, as the designed tree does
    AbTreeNode *sel = m_model.Selected();
    const int row = sel ? RowOf(sel) : -1;
    const auto &rows = m_model.VisibleRows();
    if (key == WXK_DOWN && row + 1 < static_cast<int>(rows.size())) {
        EnsureVisible(rows[static_cast<size_t>(row + 1)].pNode);
        m_model.Select(rows[static_cast<size_t>(row + 1)].pNode);
    } else if (key == WXK_UP && row > 0) {
        EnsureVisible(rows[static_cast<size_t>(row - 1)].pNode);
        m_model.Select(rows[static_cast<size_t>(row - 1)].pNode);
    } else if ((key == WXK_RIGHT || key == WXK_LEFT) && sel && sel->IsGroup() &&
               sel->bExpanded != (key == WXK_RIGHT)) {
        Toggle(sel);
    } else {
        event.Skip();
    }
    SyncRows();
}

// ---- label editing ----

void CAddressbookTree::StartLabelEdit(AbTreeNode *pItem)
{
    if (!pItem || !m_editor.CanEditLabel(pItem))
        return;
    // Ends any other edit first, since there is only one edit box. The node must be scrolled into
    // view before TextRect is asked: a hidden node has an empty rectangle, and scrolling moves the
    // row.
    EndLabelEditNow(false);
    EnsureVisible(pItem);
    const wxRect text = TextRect(pItem);
    m_pEditNode = pItem;
    // Leaves 40 pixels to type in but is at least 120 wide: a label of 60 gives 120, one of 100
    // gives 140.
    m_pEdit = new wxTextCtrl(this, wxID_ANY, W(pItem->strLabel), text.GetPosition(),
                             wxSize(std::max(text.width + 40, 120), kRowHeight + 2), wxTE_PROCESS_ENTER);
    m_pEdit->SelectAll();
    m_pEdit->SetFocus();
    // Delayed because ending the edit destroys the very control whose event is running. Return and
    // the loss of focus may both queue an end; once the edit is closed, a further call finds
    // m_pEdit null and returns.
    m_pEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { CallAfter([this] { EndLabelEditNow(true); }); });
    m_pEdit->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &e) {
        if (e.GetKeyCode() != WXK_ESCAPE) // Escape never cancels the edit
            e.Skip();
    });
    m_pEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &e) {
        e.Skip();
        CallAfter([this] { EndLabelEditNow(true); });
    });
}

void CAddressbookTree::EndLabelEditNow(bool bKeep)
{
    if (!m_pEdit)
        return;
    // Both members are cleared before anything else happens, because the editor may open a new
    // edit for a refused name, and that one must not be overwritten or closed here.
    wxTextCtrl *edit = m_pEdit;
    AbTreeNode *node = m_pEditNode;
    m_pEdit = nullptr;
    m_pEditNode = nullptr;
    const std::string text = edit->GetValue().utf8_string();
    edit->Destroy();
    if (bKeep) {
        // A refused new group's item is gone after this; a refused name
        // reopens the edit.
        m_editor.EndLabelEdit(node, text);
    } else if (node->data.m_llItemNo == -1) {
        // Number -1 marks a new group that has not been saved; with its edit dropped, the
        // placeholder is removed as well.
        m_model.DeleteItem(node);
    }
    SyncRows();
}

// ---- entry windows ----

void CAddressbookTree::OpenAddressInputDlg_Add(AbTreeNode *pItem, int nAgType, int64_t llAgNo,
                                               const std::string &strMobile, const std::string &strOffice,
                                               const std::string &strHome, const std::string &strFax)
{
    // Each call opens a window of its own, filled with the given numbers. It is added to
    // m_inputDlgs so that CloseAllInputDlgs can reach it.
    CAddressTbData record;
    record.m_nAgType = nAgType;
    record.m_llAgNo = llAgNo;
    record.m_strMobilePhone = strMobile;
    record.m_strOfficePhone = strOffice;
    record.m_strHomePhone = strHome;
    record.m_strFaxPhone = strFax;
    auto *dlg = new CAddressInputDlg(*this, m_page, record);
    dlg->SetTreeItem(pItem);
    dlg->ShowAt(m_page.MainAreaPos(CAddressInputDlg::kWidth, CAddressInputDlg::kHeight));
    m_inputDlgs.push_back(dlg);
}

// Keeps one window per entry, matched by book and number. An open window is reused and given the
// current node, since its old one may be gone after a reload; only otherwise is the record read
// from the database.
void CAddressbookTree::OpenAddressInputDlg_Mod(AbTreeNode *pItem, int nAgType, int64_t llArNo)
{
    for (CAddressInputDlg *dlg : m_inputDlgs) {
        if (dlg->Record().m_nAgType == nAgType && dlg->Record().m_llArNo == llArNo) {
            dlg->SetTreeItem(pItem);
            dlg->ShowAddressData();
            dlg->RefreshBlockMarks();
            dlg->Hide();
            dlg->ShowAt(m_page.MainAreaPos(CAddressInputDlg::kWidth, CAddressInputDlg::kHeight));
            return;
        }
    }
    CAddressTbData record;
    // After a failed read the record is reset, so the window opens empty rather than with partly
    // filled fields.
    if (m_page.Db().Address_Get(nAgType, llArNo, &record) != 0)
        record = CAddressTbData{};
    auto *dlg = new CAddressInputDlg(*this, m_page, record);
    dlg->SetTreeItem(pItem);
    dlg->RefreshBlockMarks();
    dlg->ShowAt(m_page.MainAreaPos(CAddressInputDlg::kWidth, CAddressInputDlg::kHeight));
    m_inputDlgs.push_back(dlg);
}

void CAddressbookTree::RefreshBlockMarksAll()
{
    for (CAddressInputDlg *dlg : m_inputDlgs)
        dlg->RefreshBlockMarks();
}

// A group dialog that an entry window may have open is ended before its owner is destroyed.
// Clearing the list keeps RefreshBlockMarksAll from calling windows that are already on their way
// out.
void CAddressbookTree::CloseAllInputDlgs()
{
    for (CAddressInputDlg *dlg : m_inputDlgs) {
        dlg->EndGroupDialog();
        dlg->Destroy();
    }
    m_inputDlgs.clear();
}

// ---- IAddressbookTreeHost over the facade and the database ----

bool CAddressbookTree::Check_Addressbook_MaxCount(int nAgType, int nAddCount)
{
    return m_page.Facade().Check_Addressbook_MaxCount(nAgType, nAddCount);
}

int CAddressbookTree::AddrMng_Group_Add(int nAgType, int64_t llParentNo, const std::string &strName,
                                        int64_t *pllNewNo, int *pnDetail)
{
    return m_page.Facade().AddrMng_Group_Add(false, nAgType, llParentNo, strName, pllNewNo, pnDetail);
}

int CAddressbookTree::AddrMng_Group_Mod(int nAgType, int64_t llParentNo, int64_t llAgNo, const std::string &strName,
                                        int *pnDetail)
{
    return m_page.Facade().AddrMng_Group_Mod(nAgType, llParentNo, llAgNo, strName, pnDetail);
}

int CAddressbookTree::AddrMng_Address_Add(CAddressTbData *pEntry, int *pnDetail)
{
    return m_page.Facade().AddrMng_Address_Add(pEntry, pnDetail);
}

int CAddressbookTree::AddrMng_Address_Mod(CAddressTbData *pEntry, int *pnDetail)
{
    return m_page.Facade().AddrMng_Address_Mod(pEntry, pnDetail);
}

int CAddressbookTree::Tellane_DelAddressData_Bulk(const ItemList &items, int *pnDetail, bool *pbCancelled)
{
    return m_page.Facade().Tellane_DelAddressData_Bulk(items, pnDetail, pbCancelled);
}

int CAddressbookTree::Tellane_DelAddressGroup_Bulk(const ItemList &items, int *pnDetail)
{
    return m_page.Facade().Tellane_DelAddressGroup_Bulk(items, pnDetail);
}

int CAddressbookTree::Tellane_NewAddressbook(int nAgType, int64_t llParentNo, const CAddressbookTreeInfo *pNode,
                                             int64_t *pllNewNo, int *pnDetail)
{
    return m_page.Facade().Tellane_NewAddressbook(true, nAgType, llParentNo, pNode, pllNewNo, pnDetail);
}

int CAddressbookTree::Tellane_ReGetAddress(int nAgType)
{
    // The page's call gives no result, so the editor is told 0 in every case.
    m_page.ReGetAddress(nAgType);
    return 0;
}

int CAddressbookTree::AddressGroup_Get(int nAgType, int64_t llAgNo, CAddressGroupTbData *pGroup)
{
    return m_page.Db().AddressGroup_Get(nAgType, llAgNo, pGroup);
}

int CAddressbookTree::AddressGroup_Mod(const CAddressGroupTbData &group)
{
    return m_page.Db().AddressGroup_Mod(group);
}

int CAddressbookTree::Address_Get(int nAgType, int64_t llArNo, CAddressTbData *pEntry)
{
    return m_page.Db().Address_Get(nAgType, llArNo, pEntry);
}

int CAddressbookTree::Address_Mod(const CAddressTbData &entry)
{
    return m_page.Db().Address_Mod(entry);
}

int CAddressbookTree::Addressbook_GetSubTree(const CAddressGroupTbData &group, CAddressbookTreeInfo *pNode)
{
    return m_page.Db().Addressbook_GetSubTree(&group, pNode, false);
}

// True for Yes or OK, so a notice closed with OK also counts as agreed. Box::Question asks for No
// as the default button; the remaining kind leaves the default at Yes.
bool CAddressbookTree::MessageBox(const std::string &text, Box box)
{
    long style = wxSTAY_ON_TOP;
    if (box == Box::Notice)
        style |= wxOK | wxICON_INFORMATION;
    else
        style |= wxYES_NO | wxICON_QUESTION | (box == Box::Question ? wxNO_DEFAULT : 0);
    CMessageBox dlg(wxGetTopLevelParent(this), text, kProductTitle, style);
    const int answer = dlg.ShowModal();
    return answer == wxID_YES || answer == wxID_OK;
}

void CAddressbookTree::ShowToast(const std::string &text)
{
    m_page.ShowToast(text, 280, 55, 4000);
}

bool CAddressbookTree::ChooseDestination(const std::string &strTitle, int *pnAgType, int64_t *pllAgNo)
{
    // Offers the personal and the shared book, with their top levels selectable and group editing
    // off. The outputs are written only after OK, so a cancelled choice leaves the caller's values
    // as they were. The reload hook lets the dialog arm the page's timer.
    addressbook_ui::CAddressGroupInputDlg dlg(this, m_page);
    dlg.SetReloadHook(m_hooks.reloadTimer);
    dlg.m_strCaption = strTitle;
    dlg.m_bShowPersonal = 1;
    dlg.m_bShowShared = 1;
    dlg.m_bRootSelectable = 1;
    dlg.m_bGroupEdit = 0;
    if (dlg.ShowModal() != wxID_OK)
        return false;
    *pnAgType = dlg.m_nAgType;
    *pllAgNo = dlg.m_llAgNo;
    return true;
}

void CAddressbookTree::OpenEntryAdd(AbTreeNode *pItem, int nAgType, int64_t llAgNo)
{
    OpenAddressInputDlg_Add(pItem, nAgType, llAgNo, "", "", "", "");
}

void CAddressbookTree::OpenEntryMod(AbTreeNode *pItem, int nAgType, int64_t llArNo)
{
    OpenAddressInputDlg_Mod(pItem, nAgType, llArNo);
}

void CAddressbookTree::SetDialNumber(const std::string &strNumber)
{
    m_page.SetDialNumber(strNumber);
}

void CAddressbookTree::SmsAddRecipients(const ItemList &entries)
{
    m_page.SmsAddRecipients(entries);
}

void CAddressbookTree::ShowSmsPanel()
{
    m_page.ShowSmsPanel();
}

void CAddressbookTree::PostHomeCommand()
{
    if (m_hooks.postHome)
        m_hooks.postHome();
}

// The page's hook empties the search box and reloads the tree if asked. The SMS recipients are
// cleared afterwards in both cases.
void CAddressbookTree::AfterCopyMove(bool bReload)
{
    if (m_hooks.afterCopyMove)
        m_hooks.afterCopyMove(bReload);
    m_page.SmsClearRecipients();
}

void CAddressbookTree::Progress_Start(int nTotal, const std::string &strText)
{
    m_page.Progress_Begin(nTotal, strText);
}

void CAddressbookTree::Progress_End()
{
    m_page.Progress_End();
}

// wx counts busy cursors, so begins and ends must pair up. m_bBusy lets only a change through: two
// calls with true followed by one with false still restore the normal cursor.
void CAddressbookTree::SetWaitCursor(bool bWait)
{
    if (bWait && !m_bBusy)
        wxBeginBusyCursor();
    else if (!bWait && m_bBusy)
        wxEndBusyCursor();
    m_bBusy = bWait;
}

void CAddressbookTree::Log(const std::string &text)
{
    m_page.Log().Write(text);
}
