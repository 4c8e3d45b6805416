// The main window's side of message sending: the message progress window
// (the program's progress window, made per send road and owned by it) and
// the message history page's reload, which waits for that page: until it
// exists the reload writes to the log.
#pragma once

#include "ISmsSendViews.h"

#include <functional>
#include <string>

class CDailyLog;
class wxWindow;

class CMainSmsSendViews final : public ISmsSendViews {
public:
    // Notify shows a text of the window to the user (the main window's box).
    using Notify = std::function<void(const std::string &text)>;

    CMainSmsSendViews(wxWindow *parent, CDailyLog &log, Notify notify);

    std::unique_ptr<ISmsProgressView> CreateSmsProgress() override;
    void SmsLogView_ReloadData() override;

private:
    wxWindow *m_pParent;
    CDailyLog &m_log;
    Notify m_notify;
};
