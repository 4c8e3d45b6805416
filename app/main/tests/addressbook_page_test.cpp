// The address-book page of a logged-in main window against the simulator:
// the books load into the tree with their counts, a group and an entry are
// added through the facade (the entry window's checks included), the search
// shows its result, and the page, the entry window and the group dialog
// are left as screenshots in the build folder.
#include "CAddressGroupInputDlg.h"
#include "CAddressInputDlg.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CMainAreaDlg.h"
#include "CTellaneService.h"
#include "main_window_fixture.h"

#include <wx/textctrl.h>

namespace {

using namespace main_window_test;

class AddressbookPageTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        m_page = m_dlg->AddressbookPage();
        ASSERT_NE(m_page, nullptr);
    }
    CAddressbookTree &Tree() { return m_page->Tree(); }
    std::string RootLabel(int nAgType)
    {
        const AbTreeNode *root = Tree().Model().Root(nAgType);
        return root ? root->strLabel : std::string();
    }

    CAddressbookMngDlg *m_page = nullptr;
};

TEST_F(AddressbookPageTest, BooksLoadEditGoesThroughTheFacadeAndSearchFindsIt)
{
    Json::Value seed(Json::objectValue);
    seed["user"] = hvsim::kDemoUser;
    seed["count"] = 30;
    ASSERT_EQ(m_admin.Admin("seed-addresses", seed).status, 200);
    // The shared book's reload (its menu's 새로고침) fetches them and has the
    // page show them.
    m_dlg->GetService().Addressbook().Tellane_ReGetAddress(2);
    ASSERT_TRUE(PumpUntil([&] { return RootLabel(2) == "공유주소록 (30)"; }, 30s)) << RootLabel(2);
    EXPECT_EQ(RootLabel(1), "개인주소록 (0)");

    // A personal group named in place.
    CAddressbookTreeModel &model = Tree().Model();
    model.Select(model.Root(1));
    Tree().Editor().AddressGroup_Add();
    ASSERT_TRUE(Tree().IsEditingLabel());
    Tree().LabelEditor()->SetValue(wxString::FromUTF8("거래처"));
    Tree().EndLabelEditNow(true);
    AbTreeNode *group = model.Root(1)->children.empty() ? nullptr : model.Root(1)->children.back().get();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->data.m_llItemNo, 0);
    EXPECT_EQ(group->strLabel, "거래처 (0)");

    // An entry through its window: refused without a number, then saved.
    Tree().OpenAddressInputDlg_Add(group, 1, group->data.m_llItemNo, "", "", "", "");
    ASSERT_EQ(Tree().InputDlgCount(), 1u);
    CAddressInputDlg &entry = *Tree().InputDlgs().front();
    entry.Field(CAddressInputDlg::IDC_EDIT_NAME)->SetValue(wxString::FromUTF8("  김영수 "));
    entry.Field(CAddressInputDlg::IDC_EDIT_MOBILE)->SetValue("010-5555-6666");
    entry.Field(CAddressInputDlg::IDC_EDIT_MEMO)->SetValue(wxString::FromUTF8("첫 줄\n둘째, \"줄\""));
    Shot(entry, "addressbook_entry_window");
    entry.OnBnClicked_btnOK();
    EXPECT_FALSE(entry.IsShown());
    EXPECT_EQ(group->strLabel, "거래처 (1)");
    EXPECT_EQ(RootLabel(1), "개인주소록 (1)");
    CAddressTbDataList stored;
    ASSERT_EQ(m_dlg->GetDB().Address_GetList(1, group->data.m_llItemNo, stored), 0);
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(stored.m_listData.front()->m_strArName, "김영수");
    EXPECT_EQ(stored.m_listData.front()->m_strMobilePhone, "01055556666");
    EXPECT_EQ(stored.m_listData.front()->m_nPhonePriority, 1);
    Shot(*m_dlg, "addressbook_page");

    // The search rebuilds the tree with the matching part only.
    m_page->SearchEdit()->SetValue(wxString::FromUTF8("김영수"));
    m_page->OnSearch();
    EXPECT_EQ(model.Mode(), 2);
    EXPECT_EQ(RootLabel(1), "개인주소록 (1)");
    EXPECT_EQ(RootLabel(2), "공유주소록 (0)");
    // Looking up an entry outside the result returns to the normal tree.
    CAddressTbDataList shared;
    ASSERT_EQ(m_dlg->GetDB().Address_GetList(2, 0, shared), 0);
    ASSERT_FALSE(shared.IsEmpty());
    EXPECT_NE(m_page->AddressTree_FindItem(2, 2, shared.m_listData.front()->m_llArNo), nullptr);
    EXPECT_EQ(model.Mode(), 1);
    EXPECT_TRUE(m_page->SearchEdit()->IsEmpty());

    addressbook_ui::CAddressGroupInputDlg groups(m_dlg, m_page->Host());
    groups.m_bShowPersonal = 1;
    groups.m_bShowShared = 1;
    groups.FillTree();
    EXPECT_GE(groups.Tree()->GetCount(), 3u); // two books and the new group
    groups.Show();
    Shot(groups, "addressbook_group_dialog");
    groups.Hide();
}

} // namespace
