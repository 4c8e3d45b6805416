#include "CAddressGroupInputDlg.h"

#include "CMessageBox.h"
#include "QExDBManager.h"
#include "SorrelIds.h"
#include "import_text.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/button.h>
#include <wx/imaglist.h>

namespace {

struct GroupItemData : wxTreeItemData {
    GroupItemData(int book, int64_t no, std::string name) : nAgType(book), llAgNo(no), strAgName(std::move(name)) {}
    int nAgType;
    int64_t llAgNo;
    std::string strAgName;
};

// The tree's image of a book's root (personal 1, shared 2, company 3); a
// group of that book takes the one after it.
int RootImage(int nAgType)
{
    return 8 + 3 * (nAgType - 1);
}

}  // namespace

CAddressGroupInputDlg::CAddressGroupInputDlg(wxWindow *parent)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX)
{
    // 198 x 187 dialog units of an 8-point face (6 x 13 pixels a character):
    // the tree and the button below stand at their units' pixels.
    SetClientSize(297, 304);
    m_ctlGroupTree = new wxTreeCtrl(this, SorrelIds::kGroupTree, wxPoint(10, 10), wxSize(276, 250),
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_SIMPLE);
    auto *select = new wxButton(this, SorrelIds::kGroupSelect, wxString::FromUTF8("선택"), wxPoint(111, 270),
                                wxSize(75, 23));
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSelect(); });
    // Enter does nothing; Escape and the close box cancel. The dialog has no
    // button of its own for the cancel, so the toolkit's Escape, which
    // presses such a button, would find none: the key ends the dialog here.
    SetAffirmativeId(wxID_NONE);
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        if (event.GetKeyCode() == WXK_ESCAPE && IsModal()) {
            EndModal(wxID_CANCEL);
            return;
        }
        event.Skip();
    });
}

int CAddressGroupInputDlg::ShowModal()
{
    SetTitle(wxString::FromUTF8(m_strCaption));
    Fill();
    return wxDialog::ShowModal();
}

void CAddressGroupInputDlg::Fill()
{
    m_ctlGroupTree->DeleteAllItems();
    auto *images = new wxImageList(kSorrelTreeImageSize, kSorrelTreeImageSize, true, 0);
    const wxBitmap strip = LoadSkinBitmap(IDB_SORREL_TREE_IMAGES);
    if (strip.IsOk())
        images->Add(strip, wxColour(255, 0, 255));
    // The tree owns the list and lets go of the one before.
    m_ctlGroupTree->AssignImageList(images);
    const wxTreeItemId root = m_ctlGroupTree->AddRoot("");
    if (!m_pDBManager)
        return;
    const int shown[3] = {m_bShowPersonal, m_bShowShared, m_bShowCompany};
    for (int book = kPersonalBook; book <= kCompanyBook; ++book) {
        if (!shown[book - 1])
            continue;
        CAddressbookTreeInfo tree;
        m_pDBManager->Addressbook_GetRoot(book, GetAgTypeName(book), tree);
        InsertNode(root, tree, true);
    }
}

void CAddressGroupInputDlg::InsertNode(const wxTreeItemId &parent, const CAddressbookTreeInfo &node, bool top)
{
    const CAddressGroupTbData &g = node.group;
    const int image = top ? RootImage(g.m_nAgType) : RootImage(g.m_nAgType) + 1;
    const wxTreeItemId item = m_ctlGroupTree->AppendItem(parent, wxString::FromUTF8(g.m_strAgName), image, image,
                                                         new GroupItemData(g.m_nAgType, g.m_llAgNo, g.m_strAgName));
    for (const auto &child : node.children)
        InsertNode(item, *child, false);
    if (top) {
        m_ctlGroupTree->SetItemBold(item);
        m_ctlGroupTree->Expand(item);
    } else if (g.m_nExpandFlag == 1) {
        m_ctlGroupTree->Expand(item);
    }
    if (g.m_nAgType == m_nAgType && g.m_llAgNo == m_llAgNo)
        m_ctlGroupTree->SelectItem(item);
}

bool CAddressGroupInputDlg::OnBnClicked_btnSelect()
{
    const wxTreeItemId item = m_ctlGroupTree->GetSelection();
    auto *data = item.IsOk() ? dynamic_cast<GroupItemData *>(m_ctlGroupTree->GetItemData(item)) : nullptr;
    if (!data)
        return false;
    if (data->llAgNo == 0 && !m_bRootSelectable) {
        CMessageBox box(this, "주소록 그룹을 선택 해 주십시오.\n선택할 수 없는 항목임", kSorrelCaption,
                        wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
        box.ShowModal();
        return false;
    }
    m_nAgType = data->nAgType;
    m_llAgNo = data->llAgNo;
    m_strAgName = data->strAgName;
    EndModal(wxID_OK);
    return true;
}
