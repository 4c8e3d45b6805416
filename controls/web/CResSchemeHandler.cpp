#include "CResSchemeHandler.h"

#include "skin_path.h"
#include "web_navigation.h"

#include <wx/filesys.h>
#include <wx/wfstream.h>

#include <memory>

CResSchemeHandler::CResSchemeHandler() : wxWebViewHandler(kWebScheme) {}

wxFSFile *CResSchemeHandler::GetFile(const wxString &uri)
{
    const std::string url = uri.utf8_string();
    const std::string relative = OwnPagePath(url);
    if (relative.empty())
        return nullptr;
    auto stream = std::make_unique<wxFileInputStream>(wxString::FromUTF8(ResourcePath("html/" + relative)));
    if (!stream->IsOk())
        return nullptr;
    return new wxFSFile(stream.release(), uri, wxString::FromUTF8(WebMimeType(relative)), wxString(), wxDateTime::Now());
}
