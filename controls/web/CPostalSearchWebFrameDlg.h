// The postal-code search window (dialog 116): the operator's search page in
// a small frame. The page hands its result back through
// window.external.SearchEnd(); the frame gives the postal code and the
// address to its target and closes. Closing only hides it; the next search
// loads the page again.
#pragma once

#include <wx/frame.h>

#include <string>

class CWebWindow;
class IPostalSearchTarget;
struct BridgeRequest;

class CPostalSearchWebFrameDlg final : public wxFrame {
public:
    // authority: the server host ("host[:port]") the page comes from.
    CPostalSearchWebFrameDlg(wxWindow *parent, IPostalSearchTarget &target, std::string authority);

    void ShowPostalSearch();
    CWebWindow &Web() const { return *m_web; }

private:
    void OnPageRequest(const BridgeRequest &request);

    IPostalSearchTarget &m_target;
    std::string m_strAuthority;
    CWebWindow *m_web = nullptr;
};
