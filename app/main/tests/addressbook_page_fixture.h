// A logged-in main window against the simulator with its address-book page
// at hand: the fixture of the page's window tests.
#pragma once

#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "main_window_fixture.h"

namespace main_window_test {

class AddressbookPageFixture : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        m_page = m_dlg->AddressbookPage();
        ASSERT_NE(m_page, nullptr);
    }
    CAddressbookTree &Tree() { return m_page->Tree(); }
    // The label of a book's root in the page's tree: "개인주소록 (200)".
    std::string RootLabel(int nAgType)
    {
        const AbTreeNode *root = Tree().Model().Root(nAgType);
        return root ? root->strLabel : std::string();
    }

    CAddressbookMngDlg *m_page = nullptr;
};

} // namespace main_window_test
