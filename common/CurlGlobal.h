// A hold on libcurl, opened and set up by the first hold and closed by the
// last (CurlLibrary.h): whatever transfers holds one from before its first
// handle until after its last. Holds may be taken on any thread.
#pragma once

#include "CurlLibrary.h"

class CCurlGlobal {
public:
    CCurlGlobal();
    ~CCurlGlobal();
    CCurlGlobal(const CCurlGlobal &) = delete;
    CCurlGlobal &operator=(const CCurlGlobal &) = delete;
    bool IsReady() const { return m_lib != nullptr; }
    // Only when IsReady.
    const CurlLibrary &Lib() const { return *m_lib; }

private:
    const CurlLibrary *m_lib;
};
