// The dial pad and the native announcement on a display of their own: keys
// build the number, the call hands digits to the host, the caller combo
// selects the stored line, and the announcement shows its texts and closes
// itself. Screenshots are left in the build folder.
#include "CCtcAnnounceDlg.h"
#include "CHoverButton.h"
#include "CPhoneDeviceDlg.h"
#include "ScreenCapture.h"
#include "body_drag_probe.h"
#include "daily_log.h"
#include "gui_test_support.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "skin_picture_probe.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace {

class FakeDialHost : public IPhoneDeviceHost {
public:
    std::vector<DialLine> DialPad_Lines() override
    {
        return {{"0212345678", "07045671001", 0}, {"01012345678", "07045671002", 1}};
    }
    std::string DialPad_StoredCaller() override { return "07045671002"; }
    std::string DialPad_MainNumber() override { return "(null)"; }
    std::string DialPad_Version() override { return "1.0.0.0"; }
    void DialPad_CallStart(const std::string &caller, const std::string &callee) override
    {
        calls.emplace_back(caller, callee);
    }
    std::vector<std::pair<std::string, std::string>> calls;
};

void Click(wxWindow *parent, int id)
{
    wxWindow *button = parent->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

std::string Shot(wxWindow *window, const std::string &name)
{
    const std::string path = TestOutputFolder() + "/" + name + ".png";
    EXPECT_TRUE(SaveWindowScreenshot(window->GetScreenRect(), path)) << path;
    return path;
}

TEST(DialPadGui, KeysBuildTheNumberAndTheCallHandsDigitsOver)
{
    CDailyLog log("/nonexistent/", "HalvickLog");
    FramePtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "pad", wxPoint(20, 20), wxSize(170, 610)));
    auto host = std::make_unique<FakeDialHost>();
    FakeDialHost *fake = host.get();
    auto *pad = new CPhoneDeviceDlg(frame.get(), std::move(host), log);
    pad->SetSize(0, 0, 170, 610);
    pad->Show();
    pad->InitData();
    ShowAndSettle(frame.get());

    // The stored operator number selects its line.
    EXPECT_EQ(pad->GetCallerPhone(), "01012345678");
    for (int id : {1076, 1067, 1066, 1067, 1068, 1069, 1070, 1071, 1072, 1073})
        Click(pad, id);
    EXPECT_EQ(pad->GetDialText(), "02-1234-5678");
    PumpFor(std::chrono::milliseconds(200));
    Shot(frame.get(), "dial_pad_number");

    Click(pad, IDC_BTN_DIAL_CALL);
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0], std::make_pair(std::string("01012345678"), std::string("0212345678")));

    Click(pad, IDC_BTN_DIAL_ERASE);
    EXPECT_EQ(pad->GetDialText(), "02-123-4567");
    Click(pad, IDC_BTN_DIAL_CANCEL);
    EXPECT_EQ(pad->GetDialText(), "");
}

TEST(DialPadGui, TheAnnouncementShowsItsTextsAndClosesItself)
{
    FramePtr<wxFrame> owner(new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(20, 20), wxSize(200, 100)));
    ShowAndSettle(owner.get());
    auto *dlg = new CCtcAnnounceDlg(owner.get());
    CtcAnnouncement info;
    info.nCidType = 1;
    info.strCalleeLine = "홍길동 (02-1234-5678)";
    info.strOrgLine = "가나상사 / 영업팀";
    info.strMent = "\"010-1234-5678\" 벨이 울리면 전화를 받아 주십시오.";
    dlg->SetInfo(info);
    dlg->SetSize(340, 200);
    dlg->Show();
    dlg->ShowCtcInfo();
    ShowAndSettle(dlg);
    EXPECT_TRUE(dlg->IsAutoCloseRunning());
    EXPECT_EQ(dlg->GetSize(), wxSize(340, 200));
    // The announcement's band is 12 pixels high, and its text stands whole
    // in it: the face is the one whose line fits that height.
    wxWindow *ment = dlg->FindWindow(1118);
    ASSERT_NE(ment, nullptr);
    EXPECT_EQ(ment->GetRect(), wxRect(10, 153, 320, 12));
    EXPECT_EQ(ment->GetLabel().utf8_string(), info.strMent);
    const wxSize extent = ment->GetTextExtent(ment->GetLabel());
    EXPECT_LE(extent.y, 12);
    EXPECT_LE(extent.x, 320);
    EXPECT_GE(extent.y, 10) << "a face smaller than the band needs";

    // The body is picture 241 inside a one-pixel grey frame: where no
    // control stands the screen shows the picture (its status line and the
    // band's ends beside the announcement), and the frame runs along all
    // four edges.
    const wxImage picture = LoadSkinBitmap(IDB_CTC_ANNOUNCE_BACKGROUND).ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    ASSERT_EQ(picture.GetSize(), wxSize(340, 200));
    const wxPoint origin = dlg->ClientToScreen(wxPoint(0, 0));
    const wxRect bare[] = {{1, 1, 300, 60}, {1, 143, 9, 33}, {330, 143, 9, 33}, {1, 178, 338, 21}};
    ExpectScreenShowsPicture(origin, picture, bare);
    const wxColour frame(189, 190, 190);
    const wxPoint edges[] = {{0, 0}, {170, 0}, {339, 0}, {0, 100}, {339, 100}, {0, 199}, {170, 199}, {339, 199}};
    for (const wxPoint &at : edges)
        EXPECT_TRUE(ScreenShows(origin + at, frame)) << "no frame at " << at.x << "," << at.y;

    // The close button is picture 557, one 18 x 18 cell whose right edge
    // stands at x 335.
    auto *close = dynamic_cast<CHoverButton *>(dlg->FindWindow(1012));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetSkinName(), "ctc_btn_close.png");
    EXPECT_EQ(close->GetRect(), wxRect(335 - 18, 5, 18, 18));
    PumpFor(std::chrono::milliseconds(300));
    Shot(dlg, "ctc_announce_native");

    // A click on it, as the user's, hides the window for the next call and
    // stops its timer.
    const wxPoint at = close->GetScreenRect().GetPosition() + wxPoint(9, 9);
    ASSERT_TRUE(MovePointerUntil(at, [&] { return wxGetMousePosition() == at; }));
    wxUIActionSimulator().MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !dlg->IsShown(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(dlg->IsAutoCloseRunning());
}

TEST(DialPadGui, TheAnnouncementMovesWhenDraggedByItsBodyAndItsCloseStillActs)
{
    FramePtr<wxFrame> owner(new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(20, 20), wxSize(200, 100)));
    ShowAndSettle(owner.get());
    auto *dlg = new CCtcAnnounceDlg(owner.get());
    dlg->SetSize(340, 200);
    ShowAndSettle(dlg);
    struct Drag {
        const char *where;
        wxPoint at;
        wxPoint by;
    };
    // The picture's status area, the callee's marquee, the organisation
    // line: all of them are the body.
    const Drag drags[] = {
        {"picture", {40, 40}, {60, 35}}, {"marquee", {160, 84}, {-40, 25}}, {"organisation", {160, 115}, {30, -20}}};
    for (const Drag &d : drags)
        EXPECT_EQ(DragWindowBody(*dlg, d.at, d.by), d.by) << d.where;
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    // The close button, moved along, still hides the window.
    auto *close = dynamic_cast<CHoverButton *>(dlg->FindWindow(1012));
    ASSERT_NE(close, nullptr);
    const wxPoint at = close->GetScreenRect().GetPosition() + wxPoint(9, 9);
    ASSERT_TRUE(MovePointerUntil(at, [&] { return close->IsHover(); }));
    wxUIActionSimulator().MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !dlg->IsShown(); }, std::chrono::seconds(20)));
}

} // namespace
