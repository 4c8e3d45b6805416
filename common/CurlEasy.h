// One transfer's libcurl handle, made and cleaned up under a hold of the
// library. A transfer stopped or timed out while its name lookup ran leaves
// libcurl's resolver thread running inside the library after the handle is
// gone; the library then stays loaded for the rest of the process, so that
// thread never returns into code that was unmapped.
#pragma once

#include "CurlGlobal.h"

class CCurlEasy {
public:
    // The hold must outlive the handle.
    explicit CCurlEasy(const CCurlGlobal &curl);
    ~CCurlEasy();
    CCurlEasy(const CCurlEasy &) = delete;
    CCurlEasy &operator=(const CCurlEasy &) = delete;

    // False when libcurl could not be opened or gave no handle.
    explicit operator bool() const { return m_handle != nullptr; }
    CURL *get() const { return m_handle; }
    CURLcode Perform();

private:
    const CurlLibrary *m_lib;
    CURL *m_handle;
    bool m_bPerformed = false;
    CURLcode m_code = CURLE_OK;
};
