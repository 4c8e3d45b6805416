// The launcher's two controls on a display: the cancel button lights up
// while the mouse rests on it and clicks like a button; the bar puts on the
// screen exactly the picture it computes, from empty to full.
#include "CFocusButton.h"
#include "CProgressBar.h"
#include "ScreenCapture.h"
#include "main_gui_test_support.h"
#include "skin_names.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>

namespace {

// A frame that goes away with the test.
struct FrameCloser {
    void operator()(wxFrame *frame) const { frame->Destroy(); }
};
using FramePtr = std::unique_ptr<wxFrame, FrameCloser>;

FramePtr ShowFrame()
{
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "launcher controls", wxPoint(40, 40), wxSize(340, 120)));
    frame->SetBackgroundColour(wxColour(235, 238, 229));
    frame->Show();
    return frame;
}

// What the screen shows over a window's client area.
wxImage Grab(wxWindow *window)
{
    return CaptureScreen(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

bool SameImage(const wxBitmap &a, const wxBitmap &b)
{
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    return ia.GetSize() == ib.GetSize() &&
           std::equal(ia.GetData(), ia.GetData() + ia.GetWidth() * ia.GetHeight() * 3, ib.GetData());
}

void SendMouse(wxWindow *window, wxEventType type, wxPoint at)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetPosition(at);
    event.m_x = at.x;
    event.m_y = at.y;
    window->HandleWindowEvent(event);
}

TEST(CFocusButton, LightsUpUnderTheRestingMouseAndClicks)
{
    FramePtr frame = ShowFrame();
    auto *button = new CFocusButton(frame.get(), wxID_CANCEL, wxPoint(134, 40), wxSize(58, 21));
    ASSERT_TRUE(button->LoadBitmaps(IDB_LAUNCHER_BTN_CANCEL, IDB_LAUNCHER_BTN_CANCEL_DOWN,
                                    IDB_LAUNCHER_BTN_CANCEL_FOCUS, IDB_LAUNCHER_BTN_CANCEL));
    // The lit picture (134) and the pressed one (133) differ from the normal
    // one (135), which also stands for disabled.
    EXPECT_FALSE(SameImage(button->ImageBitmap(FocusImage::Focused), button->ImageBitmap(FocusImage::Normal)));
    EXPECT_FALSE(SameImage(button->ImageBitmap(FocusImage::Pressed), button->ImageBitmap(FocusImage::Normal)));
    EXPECT_TRUE(SameImage(button->ImageBitmap(FocusImage::Disabled), button->ImageBitmap(FocusImage::Normal)));
    ASSERT_TRUE(PumpUntil([&] { return button->IsShownOnScreen(); }));
    EXPECT_EQ(button->GetCurrentImage(), FocusImage::Normal);

    // The mouse comes to rest on it: after the hover time it has the focus
    // and shows the lit picture, on the screen too.
    SendMouse(button, wxEVT_MOTION, {10, 10});
    EXPECT_TRUE(button->IsTracking());
    ASSERT_TRUE(PumpUntil([&] { return button->GetCurrentImage() == FocusImage::Focused; }));
    EXPECT_TRUE(button->HasFocus());
    button->Update();
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    const wxImage litPicture = button->ImageBitmap(FocusImage::Focused).ConvertToImage();
    EXPECT_TRUE(PumpUntil([&] { return ImagePixel(Grab(button), 29, 3) == ImagePixel(litPicture, 29, 3); }))
        << "the lit picture is on the screen";

    // It leaves: the normal picture again, although the focus stays.
    SendMouse(button, wxEVT_LEAVE_WINDOW, {80, 10});
    EXPECT_EQ(button->GetCurrentImage(), FocusImage::Normal);
    EXPECT_FALSE(button->IsTracking());
    EXPECT_TRUE(button->HasFocus());

    // It comes back and rests again: lit again, with the focus it kept.
    SendMouse(button, wxEVT_MOTION, {12, 10});
    EXPECT_TRUE(PumpUntil([&] { return button->GetCurrentImage() == FocusImage::Focused; }));
    SendMouse(button, wxEVT_LEAVE_WINDOW, {80, 10});
    EXPECT_EQ(button->GetCurrentImage(), FocusImage::Normal);

    // Press and release over it click once; the pressed picture shows while
    // held.
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent &event) {
        EXPECT_EQ(event.GetId(), wxID_CANCEL);
        ++clicks;
    });
    SendMouse(button, wxEVT_LEFT_DOWN, {10, 10});
    EXPECT_EQ(button->GetCurrentImage(), FocusImage::Pressed);
    SendMouse(button, wxEVT_LEFT_UP, {10, 10});
    EXPECT_EQ(clicks, 1);
    // Released away from it: no click.
    SendMouse(button, wxEVT_LEFT_DOWN, {10, 10});
    SendMouse(button, wxEVT_LEFT_UP, {200, 10});
    EXPECT_EQ(clicks, 1);
}

TEST(CProgressBar, TheScreenShowsThePictureFromEmptyToFull)
{
    FramePtr frame = ShowFrame();
    auto *bar = new CProgressBar(frame.get(), wxID_ANY, wxPoint(20, 40), wxSize(280, 10));
    bar->SetRange(1, 100);
    bar->m_clrBackground = *wxWHITE;
    bar->SetBarColour(wxColour(255, 189, 129));
    EXPECT_EQ(bar->Shades().base, (Rgb{255, 189, 129}));
    EXPECT_EQ(bar->Shades().light1, (Rgb{255, 240, 180}));
    ASSERT_TRUE(PumpUntil([&] { return bar->IsShownOnScreen(); }));

    for (const int position : {1, 37, 100}) {
        bar->SetPos(position);
        EXPECT_EQ(bar->GetPos(), position);
        const ProgressBarPicture picture = bar->CurrentPicture();
        ASSERT_EQ(wxSize(picture.width, picture.height), bar->GetClientSize());
        // Pixels that differ between the screen and the picture; the paint
        // may come a little later.
        const auto differences = [&] {
            const wxImage screen = Grab(bar);
            if (!screen.IsOk() || screen.GetSize() != bar->GetClientSize())
                return -1;
            int count = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const Rgb want = picture.At(x, y);
                    count += screen.GetRed(x, y) != want.r || screen.GetGreen(x, y) != want.g ||
                             screen.GetBlue(x, y) != want.b;
                }
            return count;
        };
        EXPECT_TRUE(PumpUntil([&] { return differences() == 0; })) << "at position " << position << ": "
                                                                     << differences() << " pixels differ";

        const int done = ProgressDoneWidth(1, 100, position, picture.width);
        if (position == 1) {
            EXPECT_EQ(done, 0);
        } else if (position == 100) {
            EXPECT_EQ(done, picture.width);
        }
        for (int x = done + 2; x < picture.width; ++x)
            ASSERT_EQ(picture.At(x, picture.height / 2), (Rgb{255, 255, 255})) << position << " x=" << x;
    }
    // Out-of-range positions are held to the range.
    bar->SetPos(500);
    EXPECT_EQ(bar->GetPos(), 100);
    bar->SetPos(-3);
    EXPECT_EQ(bar->GetPos(), 1);
}

} // namespace
