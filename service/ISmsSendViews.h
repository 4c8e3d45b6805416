// What the sending road needs of windows: the message progress window (made
// on demand, so the road owns it as the main window owned its pointer) and
// the message history page's reload. The main window implements it; tests
// fake it. Main thread only.
#pragma once

#include <memory>
#include <string>

class ISmsProgressView {
public:
    virtual ~ISmsProgressView() = default;
    // Total, text and position, then centred and shown.
    virtual void Begin(int total, const std::string &text, int position) = 0;
    virtual void SetText(const std::string &text) = 0;
    virtual void SetPosition(int position) = 0;
    // Hides the window; it may be begun again.
    virtual void End() = 0;
};

class ISmsSendViews {
public:
    virtual ~ISmsSendViews() = default;
    virtual std::unique_ptr<ISmsProgressView> CreateSmsProgress() = 0;
    // The message history page runs its current query again.
    virtual void SmsLogView_ReloadData() = 0;
};
