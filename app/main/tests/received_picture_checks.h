// What the window tests of received pictures look for: the simulator's
// picture (its left half pink, its right half green, colours no window has)
// in a file and on the screen, and the conversation window that shows it.
#pragma once

#include "CSmsChatDlg.h"
#include "CSmsChatHtmlView.h"
#include "SimAssets.h"
#include "cid_popup_fixture.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace cid_popup_test {

inline wxImage SimulatorPicture()
{
    wxMemoryInputStream in(kHvsimPicturePng, kHvsimPicturePngSize);
    wxImage picture;
    picture.LoadFile(in, wxBITMAP_TYPE_PNG);
    return picture;
}

// Whether `shown` holds the picture at its own size with its top-left corner
// at (left, top): nearly all of its pixels within a small distance of the
// picture's (a page may place it between two pixels, a JPEG copy blurs its
// seam a little).
inline bool ShowsPictureAt(const wxImage &shown, const wxImage &picture, int left, int top)
{
    constexpr int kTolerance = 48;
    const int total = picture.GetWidth() * picture.GetHeight();
    int differ = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const unsigned char *a = shown.GetData() + 3 * ((top + y) * shown.GetWidth() + left + x);
            const unsigned char *b = picture.GetData() + 3 * (y * picture.GetWidth() + x);
            if (std::abs(a[0] - b[0]) > kTolerance || std::abs(a[1] - b[1]) > kTolerance ||
                std::abs(a[2] - b[2]) > kTolerance) {
                if (++differ * 20 > total)
                    return false;
            }
        }
    return true;
}

// The first place, row by row, where `shown` holds the picture.
inline std::optional<wxPoint> FindPicture(const wxImage &shown, const wxImage &picture)
{
    if (!shown.IsOk() || !picture.IsOk())
        return std::nullopt;
    for (int top = 0; top + picture.GetHeight() <= shown.GetHeight(); ++top)
        for (int left = 0; left + picture.GetWidth() <= shown.GetWidth(); ++left)
            if (ShowsPictureAt(shown, picture, left, top))
                return wxPoint(left, top);
    return std::nullopt;
}

inline bool IsThePicture(const wxImage &image, const wxImage &picture)
{
    return image.IsOk() && image.GetSize() == picture.GetSize() && ShowsPictureAt(image, picture, 0, 0);
}

// A script's answer in the conversation's page; "-" when it cannot run.
inline std::string ChatEval(CSmsChatDlg &chat, const std::string &script)
{
    std::string out;
    if (!chat.m_pHtmlView || !chat.m_pHtmlView->Web().RunPageScript(script, &out))
        return "-";
    return out;
}

// The natural width of the conversation's picture once the page has it
// (0 when it could not load), empty before.
inline std::string PictureWidth(CSmsChatDlg &chat)
{
    return ChatEval(chat, "(function(){var i=document.querySelector('.sms_item img');"
                          "return i&&i.complete?String(i.naturalWidth):'';})()");
}

// The conversation window shown with its picture handled, null when it
// does not come.
inline CSmsChatDlg *ShownConversation()
{
    CSmsChatDlg *chat = nullptr;
    PumpUntil(
        [&] {
            chat = ShownWindow<CSmsChatDlg>();
            return chat && !PictureWidth(*chat).empty();
        },
        kWebWait);
    return chat && !PictureWidth(*chat).empty() ? chat : nullptr;
}

// Where the screen shows the picture inside the conversation's page, once
// it has painted it.
inline std::optional<wxPoint> PictureOnScreen(CSmsChatDlg &chat, const wxImage &picture)
{
    std::optional<wxPoint> at;
    PumpUntil(
        [&] {
            // Nothing keeps the conversation in front on a display without
            // a window manager.
            chat.Raise();
            SyncWithDisplay();
            at = FindPicture(CaptureScreen(chat.m_pHtmlView->GetScreenRect()), picture);
            return at.has_value();
        },
        std::chrono::seconds(30));
    return at;
}

} // namespace cid_popup_test
