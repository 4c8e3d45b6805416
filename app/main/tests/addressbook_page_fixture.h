// A logged-in main window against the simulator with its address-book page
// at hand: the fixture of the page's window tests.
#pragma once

#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CHoverButton.h"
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

// Brings the pointer over a picture button until the button shows its
// hover face; false when it never does.
inline bool PointerOverPictureButton(CHoverButton &button)
{
    wxUIActionSimulator sim;
    const wxRect r = button.GetScreenRect();
    // A window mapped under a resting pointer gets no motion: the pointer
    // steps between two points inside until the button has seen it. Its
    // window is kept in front meanwhile: the main window may come forward
    // as the login's last work ends.
    int nStep = 0;
    const bool bHover = PumpUntil(
        [&] {
            if (button.IsHover())
                return true;
            wxGetTopLevelParent(&button)->Raise();
            ++nStep;
            sim.MouseMove(r.x + r.width / 2 + nStep % 2, r.y + r.height / 2);
            return false;
        },
        30s);
    return bHover;
}

// A real click on a picture button once it shows its hover face: the
// press then finds the button armed, as under the user's hand.
inline void ClickPictureButton(CHoverButton &button)
{
    ASSERT_TRUE(PointerOverPictureButton(button)) << button.GetBitmapName();
    wxUIActionSimulator().MouseClick();
}

} // namespace main_window_test
