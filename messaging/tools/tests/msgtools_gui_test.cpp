// The tool windows on a display: a symbol goes in at the caret, the saved
// messages' counter is visible inside its item, a pick never reaches a
// closed editor; screenshots are left in
// this build folder.
#include "CMyLmsMsgDlg.h"
#include "CMyLmsMsgItemDlg.h"
#include "CSmsPreviewDlg.h"
#include "CSmsSymbolsDlg.h"
#include "CHoverButton.h"
#include "ScreenCapture.h"
#include "gui_test_support.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "symbol_chars.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <map>

namespace {

// The preview window holds a web page, which the test display draws only
// without compositing.
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

// A message editor as the compose panel has one.
class EditTarget final : public IMessageEditTarget {
public:
    explicit EditTarget(wxTextCtrl &edit) : m_edit(edit) {}
    void InsertAtCaret(const std::string &text) override { m_edit.WriteText(wxString::FromUTF8(text)); }
    void ReplaceText(const std::string &text) override { m_edit.SetValue(wxString::FromUTF8(text)); }

private:
    wxTextCtrl &m_edit;
};

class MemoryStore final : public IMyLmsMsgStore {
public:
    std::array<std::string, kMyLmsMsgCount> Texts() override { return texts; }
    bool Store(int nIndex, const std::string &text) override
    {
        texts[static_cast<size_t>(nIndex)] = text;
        ++nStores;
        return true;
    }
    std::array<std::string, kMyLmsMsgCount> texts{};
    int nStores = 0;
};

// The close button is the purple windows' cross picture at its place, shown
// on the screen, and the user's click on it hides the window.
void ExpectCloseIsTheCrossAndHides(wxWindow &window, CHoverButton &close, const wxRect &place)
{
    EXPECT_EQ(close.GetBitmapName(), kTitleCloseSkin);
    EXPECT_EQ(close.GetRect(), place);
    const wxPoint at = close.GetScreenPosition();
    EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, kTitleCloseSkin) > 0.95; }))
        << SkinPictureShare(at, kTitleCloseSkin);
    ASSERT_TRUE(MovePointerUntil(at + wxPoint(8, 8), [&] { return close.GetScreenRect().Contains(wxGetMousePosition()); }));
    wxUIActionSimulator().MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !window.IsShown(); }));
}

// The button shows that picture at its place in the item, and the user's
// click lands on it.
void ClickPictureButton(CHoverButton &button, unsigned picture, const wxRect &place)
{
    const SkinInfo *skin = FindSkin(picture);
    ASSERT_NE(skin, nullptr) << picture;
    EXPECT_EQ(button.GetBitmapName(), skin->name);
    EXPECT_EQ(button.GetRect(), place);
    EXPECT_EQ(wxSize(skin->cellWidth, skin->cellHeight), place.GetSize());
    const wxPoint at = button.GetScreenPosition();
    EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, picture) > 0.95; })) << SkinPictureShare(at, picture);
    const wxPoint middle = at + wxPoint(place.width / 2, place.height / 2);
    ASSERT_TRUE(MovePointerUntil(middle, [&] { return button.GetScreenRect().Contains(wxGetMousePosition()); }));
    wxUIActionSimulator().MouseClick();
}

} // namespace

TEST(MsgToolsGui, SymbolGoesInAtTheCaretAndAGapInsertsNothing)
{
    FramePtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "compose", wxPoint(10, 10), wxSize(300, 200)));
    auto *edit = new wxTextCtrl(frame.get(), wxID_ANY, "ab cd", wxPoint(0, 0), wxSize(280, 60));
    ShowAndSettle(frame.get());
    EditTarget target(*edit);
    FramePtr<CSmsSpecialCharDlg> dlg(new CSmsSpecialCharDlg(frame.get(), &target));
    ShowAndSettle(dlg.get());
    EXPECT_EQ(dlg->GetSize(), wxSize(259, 214)) << "keeps its size once shown";
    // The close button, the window's only control, stays in its corner: a
    // click on a symbol reaches the window, not the button.
    ASSERT_EQ(dlg->GetChildren().size(), 1u);
    EXPECT_EQ(dlg->GetChildren().front()->GetRect(), wxRect(233, 10, 16, 16));
    edit->SetInsertionPoint(2);
    const SpecialCharCell phone = SpecialCharCellRect(24);
    dlg->ClickAt(wxPoint(phone.x + 3, phone.y + 3));
    EXPECT_EQ(edit->GetValue().utf8_string(), "ab☎ cd");
    dlg->ClickAt(wxPoint(phone.x + 15, phone.y + 3)); // between two cells
    EXPECT_EQ(edit->GetValue().utf8_string(), "ab☎ cd");
    if (dlg->HasCapture())
        dlg->ReleaseMouse();
    // The window is picture 256, the symbols drawn in their cells: the
    // screen shows it everywhere but under the close button.
    const wxImage body = LoadSkinBitmap(IDB_SYMBOLS_BACKGROUND).ConvertToImage();
    ASSERT_TRUE(body.IsOk());
    ASSERT_EQ(body.GetSize(), wxSize(259, 214));
    const wxRect bare[] = {{0, 0, 233, 214}, {249, 0, 10, 214}, {233, 0, 16, 10}, {233, 26, 16, 188}};
    ExpectScreenShowsPicture(dlg->ClientToScreen(wxPoint(0, 0)), body, bare);
    PumpFor(std::chrono::milliseconds(300));
    SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/msgtools_symbols.png");

    ExpectCloseIsTheCrossAndHides(*dlg, dlg->CloseButton(), wxRect(233, 10, 16, 16));
}

TEST(MsgToolsGui, SavedMessagesCountInsideTheItemSaveAndPickOnlyToALiveEditor)
{
    ASSERT_TRUE(kCompositingOff);
    FramePtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "chat", wxPoint(10, 10), wxSize(300, 200)));
    auto *edit = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(0, 0), wxSize(280, 60));
    ShowAndSettle(frame.get());
    auto target = std::make_unique<EditTarget>(*edit);
    MemoryStore store;
    store.texts[5] = "저장된\n문자";
    std::vector<std::string> notices;
    FramePtr<CMyLmsMsgDlg> dlg(new CMyLmsMsgDlg(frame.get(), store, [&] { return target.get(); }));
    dlg->SetNotify([&](const std::string &text) { notices.push_back(text); });
    dlg->LoadMessages();
    ShowAndSettle(dlg.get());
    EXPECT_EQ(dlg->GetSize(), wxSize(496, 724)) << "keeps its size once shown";

    // Every item lies on its ground picture, and an empty one shows the "+"
    // mark over its editor; the ground is checked where no control or text
    // stands: its frame's sides below the kind and counter, the rule above
    // the buttons and the bottom edge.
    dlg->Raise();
    const wxImage ground = LoadSkinBitmap(IDB_MYMSG_ITEM_BACKGROUND).ConvertToImage();
    ASSERT_EQ(ground.GetSize(), wxSize(140, 190));
    const wxRect bare[] = {{0, 20, 10, 125}, {134, 20, 6, 125}, {0, 164, 140, 3}, {6, 187, 128, 3}};
    for (int i : {0, 5, 8}) {
        CMyLmsMsgItemDlg &item = dlg->Item(i);
        EXPECT_EQ(item.GetSize(), wxSize(140, 190)) << i;
        ExpectScreenShowsPicture(item.GetScreenPosition(), ground, bare);
    }
    EXPECT_EQ(dlg->Item(0).PlusMark().GetRect(), wxRect(50, 61, 40, 40));
    const wxPoint plusAt = dlg->Item(0).PlusMark().GetScreenPosition();
    EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(plusAt, IDB_MYMSG_ITEM_PLUS) > 0.95; }))
        << SkinPictureShare(plusAt, IDB_MYMSG_ITEM_PLUS);
    SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/msgtools_saved_messages_empty.png");
    // The user's click on the mark takes it away and puts the caret into the
    // editor beneath.
    {
        CMyLmsMsgItemDlg &item = dlg->Item(1);
        wxWindow &plus = item.PlusMark();
        const wxPoint middle = plus.GetScreenPosition() + wxPoint(20, 20);
        ASSERT_TRUE(MovePointerUntil(middle, [&] { return plus.GetScreenRect().Contains(wxGetMousePosition()); }));
        wxUIActionSimulator().MouseClick();
        EXPECT_TRUE(PumpUntil([&] { return !item.IsPlusShown() && wxWindow::FindFocus() == &item.Editor(); }));
    }

    CMyLmsMsgItemDlg &empty = dlg->Item(0);
    EXPECT_TRUE(empty.IsPlusShown());
    EXPECT_FALSE(empty.SelectButton().IsShown());
    // The counter lies inside its 140-pixel item.
    const wxRect counter = empty.Counter().GetRect();
    EXPECT_GE(counter.x, 0);
    EXPECT_LE(counter.GetRight(), empty.GetClientSize().x);
    empty.SetEditorText(std::string(81, 'a'));
    EXPECT_EQ(empty.KindLabel().GetLabel().utf8_string(), "LMS");
    EXPECT_EQ(empty.Counter().GetLabel().utf8_string(), "81/2000");
    EXPECT_FALSE(empty.IsPlusShown());

    // Item 3 saved by the user's click on its save picture, alone in the
    // middle of an unsaved item: the store gets it under its index, and
    // save moves aside for select.
    dlg->Item(3).SetEditorText("네번째");
    ClickPictureButton(dlg->Item(3).SaveButton(), IDB_MYMSG_BTN_SAVE, wxRect(47, 167, 40, 20));
    EXPECT_TRUE(PumpUntil([&] { return store.texts[3] == "네번째"; })) << store.texts[3];
    EXPECT_TRUE(dlg->Item(3).SelectButton().IsShown());
    EXPECT_EQ(dlg->Item(3).SaveButton().GetRect(), wxRect(25, 167, 40, 20));
    dlg->Item(4).SetEditorText(std::string(2100, 'x')); // a paste beyond the limit is cut to it
    dlg->Item(4).OnBnClicked_btnSave();
    EXPECT_EQ(store.texts[4], std::string(2000, 'x'));

    // Unsaved edits of item 5: its preview picture previews them, and a
    // click on its select picture hands the saved text, CR LF.
    dlg->Item(5).SetEditorText("고친 문자");
    ClickPictureButton(dlg->Item(5).PreviewButton(), IDB_COMPOSE_TOOL_PREVIEW, wxRect(6, 146, 18, 18));
    EXPECT_TRUE(PumpUntil([&] { return dlg->Item(5).PreviewMsg() == "고친 문자"; })) << dlg->Item(5).PreviewMsg();
    ASSERT_TRUE(PumpUntil([&] { return dlg->PreviewWindow() && dlg->PreviewWindow()->IsShown(); }));
    // The preview lies over the item's buttons.
    dlg->PreviewWindow()->Hide();
    ClickPictureButton(dlg->Item(5).SelectButton(), IDB_MYMSG_BTN_SELECT, wxRect(70, 167, 40, 20));
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue().utf8_string() == "저장된\r\n문자"; }))
        << edit->GetValue().utf8_string();
    EXPECT_FALSE(dlg->IsShown());

    // The editor went away: a pick hands nothing over.
    edit->SetValue("");
    target.reset();
    dlg->Show();
    dlg->Item(5).OnBnClicked_btnSelect();
    EXPECT_EQ(edit->GetValue().utf8_string(), "");
    dlg->LoadMessages();
    dlg->Show();
    PumpFor(std::chrono::milliseconds(300));
    SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/msgtools_saved_messages.png");
    ExpectCloseIsTheCrossAndHides(*dlg, dlg->CloseButton(), wxRect(471, 9, 16, 16));
}
