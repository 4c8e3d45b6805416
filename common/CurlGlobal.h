// libcurl's process-wide set-up, held while a login-log sender exists. libcurl
// counts its own init and cleanup calls, so several holders are fine; the
// holder is made on the main thread before any worker starts, as libcurl asks.
#pragma once

class CCurlGlobal {
public:
    CCurlGlobal();
    ~CCurlGlobal();
    CCurlGlobal(const CCurlGlobal &) = delete;
    CCurlGlobal &operator=(const CCurlGlobal &) = delete;
    bool IsReady() const { return m_bReady; }

private:
    bool m_bReady;
};
