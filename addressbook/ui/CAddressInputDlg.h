// The window in which the user adds one entry to the personal or shared
// book, or views and changes one (a company entry only views). Modeless,
// owned by the tree that opened it; its own buttons only hide it. The checks
// are ValidateAddressInput's; the save goes through the tree.
#pragma once

#include "CMouseCapture.h"
#include "address_records.h"

#include <wx/dialog.h>

#include <array>

namespace addressbook_ui {
class CAddressGroupInputDlg;
}
class CAddressbookTree;
class IAddressbookPageHost;
struct AbTreeNode;
class CHoverButton;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CAddressInputDlg : public wxDialog {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 595;
    enum : int {
        IDC_EDIT_NAME = 1024, IDC_EDIT_GROUP = 1022, IDC_BTN_GROUP = 1023, IDC_EDIT_MOBILE = 1029,
        IDC_EDIT_OFFICE = 1031, IDC_EDIT_HOME = 1033, IDC_EDIT_FAX = 1035, IDC_EDIT_COMPANY = 1037,
        IDC_EDIT_TEAM = 1039, IDC_EDIT_TITLE = 1040, IDC_EDIT_BUSINESS = 1043, IDC_EDIT_ZIPCODE = 1045,
        IDC_BTN_POSTAL = 1041, IDC_EDIT_ADDRESS = 1048, IDC_EDIT_EMAIL = 1050, IDC_EDIT_MEMO = 1052,
        IDC_EDIT_BIRTHDAY = 1067, IDC_RADIO_SOLAR = 1055, IDC_RADIO_LUNAR = 1057, IDC_EDIT_RELATED = 1059,
        IDC_EDIT_HOWKNOW = 1061, IDC_EDIT_RECOMMENDER = 1063, IDC_EDIT_FAVORITY = 1065, IDC_BTN_OK = 1056,
        IDC_BTN_CANCEL = 1066, IDC_STATIC_TITLE = 1025, IDC_STATIC_BOOK = 1158, IDC_BTN_BLOCK_MOBILE = 1309,
        IDC_MARK_BLOCK_MOBILE = 1313,
    };

    CAddressInputDlg(CAddressbookTree &tree, IAddressbookPageHost &page, const CAddressTbData &record);
    ~CAddressInputDlg() override;

    void SetTreeItem(AbTreeNode *pItem) { m_hTreeItem = pItem; }
    AbTreeNode *TreeItem() const { return m_hTreeItem; }
    const CAddressTbData &Record() const { return m_objAddressData; }
    void ShowAddressData();
    void RefreshBlockMarks();
    // Whether the "Block" mark of number i (mobile, office, home, fax) shows.
    bool IsBlockMarkShown(size_t i) const;
    bool ValidateInput();
    // Placed at pos, raised, the name field focused.
    void ShowAt(const wxPoint &pos);
    // Ends a running group selection as cancelled (before this window goes).
    void EndGroupDialog();

    void OnBnClicked_btnOK();
    void OnBnClicked_btnCancel();
    void OnBnClicked_btnGroupChange();
    void OnBnClicked_btnPostalSearch();
    void OnBnClicked_btnBlock(int nPhone);
    wxTextCtrl *Field(int id) const;

private:
    void OnCharHook(wxKeyEvent &event);
    void OnPaint(wxPaintEvent &event);
    void Message(const std::string &text);
    void ShowGroupPath();
    void OnLeftDown(wxMouseEvent &event);

    CAddressbookTree &m_tree;
    IAddressbookPageHost &m_page;
    CAddressTbData m_objAddressData;
    AbTreeNode *m_hTreeItem = nullptr;
    addressbook_ui::CAddressGroupInputDlg *m_pGroupInputDlg = nullptr;
    wxStaticText *m_pTitle = nullptr;
    wxStaticText *m_pBookLabel = nullptr;
    CHoverButton *m_pBtnOk = nullptr;
    CHoverButton *m_pBtnGroup = nullptr;
    CHoverButton *m_pBtnPostal = nullptr;
    wxRadioButton *m_pSolar = nullptr;
    wxRadioButton *m_pLunar = nullptr;
    std::array<CHoverButton *, 4> m_blockButtons{};
    std::array<wxStaticBitmap *, 4> m_blockMarks{};
    wxPoint m_dragStart;
    // Held while the body moves the window.
    CMouseCapture m_capture{this};
    wxBitmap m_body;
};
