/*
 * Adds two child controls to a frame, which destroys them along with itself, so the returned title
 * pointer is good only as long as the frame.
 */
#include "web_frame_caption.h"

#include <wx/button.h>
#include <wx/stattext.h>

wxStaticText *AddWebFrameCaption(wxWindow *frame, const std::string &title, int titleX, int closeX,
                                 std::function<void()> onClose, int closeId)
{
    auto *text = new wxStaticText(frame, 1025, wxString::FromUTF8(title), wxPoint(titleX, 10));
    text->SetForegroundColour(*wxWHITE);
    wxFont font = text->GetFont();
    font.SetFaceName("NanumGothic");
    font.SetWeight(wxFONTWEIGHT_BOLD);
    text->SetFont(font);
    auto *close = new wxButton(frame, closeId, "X", wxPoint(closeX, 9), wxSize(16, 16), wxBORDER_NONE);
    // The colour is read once, so the frame needs its background set before this call.
    close->SetBackgroundColour(frame->GetBackgroundColour());
    close->SetForegroundColour(*wxWHITE);
    close->Bind(wxEVT_BUTTON, [onClose](wxCommandEvent &) { onClose(); });
    return text;
}
