// The click-to-call windows of the main window: the announcement, made on
// first use and kept until the logout, and the dial pad and the message
// panel's recipients, which an accepted request empties.
#pragma once

#include "ICtcViews.h"

#include <wx/weakref.h>

class CCtcAnnounceDlg;
class CCtcAnnounceThankyouDlg;
class CDailyLog;
class CHalvickDlg;

class CMainCtcViews final : public ICtcViews {
public:
    CMainCtcViews(CHalvickDlg &host, CDailyLog &log) : m_host(host), m_log(log) {}
    ~CMainCtcViews() override;

    void CtcAnnounce_SetInfo(const CtcAnnouncement &info) override;
    void ClearDialNumberAndRecipients() override;

    // Timer 9: the native window at 340 x 200, top-most, with its texts.
    void OnTimer_AnnounceNative();
    // Timer 31: the page window at 338 x 198, shown once its page is filled.
    void OnTimer_AnnounceDlg();
    // Logout: the windows go with the login.
    void DestroyWindows();

    CCtcAnnounceDlg *NativeWindow() const { return m_pNative; }
    CCtcAnnounceThankyouDlg *PageWindow() const { return m_pHtml; }

private:
    CHalvickDlg &m_host;
    CDailyLog &m_log;
    wxWeakRef<CCtcAnnounceDlg> m_pNative;
    wxWeakRef<CCtcAnnounceThankyouDlg> m_pHtml;
};
