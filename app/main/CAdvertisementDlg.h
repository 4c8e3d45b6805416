// The advertisement panel (dialog 304): the operator's banner page in a
// strip at the bottom of the main window. Its page may put the customer
// centre's number into the dial pad, start the line subscription (on the
// user's own click only), open the help or the options window. What each
// request means is decided in Advertisement.h; this window shows the page
// and hands the requests to the main window.
#pragma once

#include "Advertisement.h"

#include <wx/panel.h>

#include <functional>
#include <string>

class CWebWindow;

class CAdvertisementDlg final : public wxPanel {
public:
    struct Host {
        std::function<void(const std::string &number)> dialServiceCenter;
        std::function<void()> lineJoin;
        std::function<void(const std::string &, const std::string &, const std::string &)> help;
        std::function<void(int nTab)> options;
        std::function<void(const std::string &line)> log;
    };

    // authority: the configured server host, the only one its page may come from.
    CAdvertisementDlg(wxWindow *parent, const std::string &authority, Host host);

    void Navigate(const std::string &url);
    CWebWindow &Web() const { return *m_web; }

private:
    void OnPageRequest(const BridgeRequest &request);
    void OnLoadFailed();
    void Log(const std::string &line);

    Host m_host;
    CWebWindow *m_web = nullptr;
};
