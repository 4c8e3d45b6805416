// Serves the program's own pages (resources/html) under our scheme, the
// stand-in for the original's resource protocol. Only plain paths inside
// the folder are served.
#pragma once

#include <wx/webview.h>

class CResSchemeHandler final : public wxWebViewHandler {
public:
    CResSchemeHandler();
    wxFSFile *GetFile(const wxString &uri) override;
};
