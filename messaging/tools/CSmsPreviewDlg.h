// "문자 미리보기": a message as the recipient's phone shows it, with its
// pictures, in the program's preview page. Each preview replaces the page.
#pragma once

#include "local_picture_save.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class CHoverButton;
class CWebWindow;

class CSmsPreviewDlg : public wxDialog {
public:
    explicit CSmsPreviewDlg(wxWindow *parent);

    void ShowSmsPreview(const std::string &strText);
    // Mode 1 puts "[Web발신]" on a line above the text; mode 2 shows it as it is.
    void ShowMmsPreview(const std::string &strText, const std::vector<std::string> &pictures, int nMode);
    void OnBnClicked_btnClose() { Hide(); }

    // The content the page was given last; "" before it loaded.
    const std::string &ShownContent() const { return m_strShown; }
    CWebWindow *Web() { return m_web; }
    CHoverButton &CloseButton() { return *m_pClose; }
    void SetPictureFileChooser(PictureFileChooser choose) { m_choosePicture = std::move(choose); }

private:
    void ShowPreview(const std::string &strContentJson);
    void OnPaint(wxPaintEvent &event);
    void SavePicture(const std::string &strPath);

    CWebWindow *m_web = nullptr;
    CHoverButton *m_pClose = nullptr;
    std::string m_strShown;
    PictureFileChooser m_choosePicture;
};
