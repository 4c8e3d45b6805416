// "이모티콘": the version server's emoticon page. The page is given no method
// of the program; a click on one of its text areas makes the program read
// the chosen text itself and put it, as plain text, in place of the
// editor's whole text.
#pragma once

#include <wx/dialog.h>

#include <string>

class CWebWindow;
class IMessageEditTarget;

class CEmoticonDlg : public wxDialog {
public:
    // serverAuthority: "host[:port]" of the version server, the only host the
    // window loads from.
    CEmoticonDlg(wxWindow *parent, const std::string &serverAuthority);

    // Remembers the editor and opens the page (again).
    void ShowEmoticon(IMessageEditTarget *target, const std::string &strPageUrl);
    // The pick after a click on a text area: reads the chosen text.
    void OnEmoticonPicked();
    CWebWindow &Web() { return *m_web; }

private:
    CWebWindow *m_web = nullptr;
    IMessageEditTarget *m_target = nullptr;
};
