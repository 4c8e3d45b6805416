// A message box of the suite's programs. It is owned by the window that
// raises it, stays above it (wxSTAY_ON_TOP keeps it above every window),
// and its buttons read "예", "아니오", "확인" and "취소" whatever the
// machine's language: the toolkit's own box would take them from the
// locale. Drawn by wx rather than by the toolkit's native box, so that it
// runs a wx modal loop that ending the program can cancel (ModalWindows.h).
#pragma once

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <string>

class CMessageBox : public wxGenericMessageDialog {
public:
    // style: wx message-box flags (wxOK, wxOK | wxCANCEL, wxYES_NO,
    // wxNO_DEFAULT, icons, wxSTAY_ON_TOP); the box is centred on its owner.
    // owner may be null only where the program has no window yet.
    CMessageBox(wxWindow *owner, const std::string &text, const std::string &caption, long style);

    // Runs the box; wxID_OK, wxID_YES, wxID_NO, or wxID_CANCEL when it was
    // cancelled (closed, or ended with the program).
    int ShowModal() override;
};
