// The operator control's windows with wx (ITellaneUi): its refusal box, its
// sign-up, password-recovery and line-subscription windows, and its modal
// window of the user's own information. One window of each kind at a time:
// asking again brings the open one to the front. Main thread only; the
// windows it left open close when the program's loop ends (wx deletes
// top-level windows) or with this object.
#pragma once

#include "ITellaneUi.h"

#include <wx/weakref.h>

#include <map>
#include <string>

class CTellaneMyInfoDlg;
class CTellaneNoticeDlg;

class CTellaneWxUi final : public ITellaneUi {
public:
    CTellaneWxUi() = default;
    ~CTellaneWxUi() override;
    CTellaneWxUi(const CTellaneWxUi &) = delete;
    CTellaneWxUi &operator=(const CTellaneWxUi &) = delete;

    void ShowLoginRefusal(int32_t result, const std::string &text) override;
    void ShowWindow(Window window) override;
    // A second request while the window is open brings it forward and
    // changes nothing.
    int32_t ShowMyInfo(int32_t nPage, ITellane &tellane) override;

    // The window shown for a kind, while it is open (tests, screenshots).
    CTellaneNoticeDlg *RefusalWindow() const { return m_refusal.get(); }
    CTellaneNoticeDlg *OpenWindow(Window window) const;
    CTellaneMyInfoDlg *MyInfoWindow() const { return m_myInfo.get(); }

private:
    void Show(wxWeakRef<CTellaneNoticeDlg> &slot, const std::string &title, const std::string &heading,
              const std::string &body);

    wxWeakRef<CTellaneNoticeDlg> m_refusal;
    std::map<Window, wxWeakRef<CTellaneNoticeDlg>> m_windows;
    wxWeakRef<CTellaneMyInfoDlg> m_myInfo;
};
