#include "CMessageBox.h"

#include "ModalWindows.h"

CMessageBox::CMessageBox(wxWindow *owner, const std::string &text, const std::string &caption, long style)
    : wxGenericMessageDialog(owner, wxString::FromUTF8(text), wxString::FromUTF8(caption), style | wxCENTRE)
{
    // Every label the user reads is Korean, whatever the locale says.
    SetYesNoCancelLabels(wxString::FromUTF8("예"), wxString::FromUTF8("아니오"), wxString::FromUTF8("취소"));
    SetOKLabel(wxString::FromUTF8("확인"));
    SetHelpLabel(wxString::FromUTF8("도움말"));
    // The window itself is made when the box is run, with the toolkit's
    // default style: the style is added once it exists.
    if (style & wxSTAY_ON_TOP)
        Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent &event) {
            SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
            event.Skip();
        });
}

int CMessageBox::ShowModal()
{
    WatchModalWindows();
    return wxGenericMessageDialog::ShowModal();
}
