// Serves the program's own pages (resources/html) under our scheme, the
// stand-in for the original's resource protocol. Only plain paths inside
// the folder are served, and the message pictures the program granted.
#pragma once

#include <wx/webview.h>

class CLocalPictureGrants;

class CResSchemeHandler final : public wxWebViewHandler {
public:
    explicit CResSchemeHandler(const CLocalPictureGrants &pictures);
    wxFSFile *GetFile(const wxString &uri) override;

private:
    const CLocalPictureGrants &m_pictures;
};
