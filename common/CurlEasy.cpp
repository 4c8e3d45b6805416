/*
 * Ties one easy handle to the library table and settles at destruction whether libcurl must stay
 * loaded.
 */
#include "CurlEasy.h"

// m_lib is declared before m_handle, so it is already set when the handle's initializer reads it.
CCurlEasy::CCurlEasy(const CCurlGlobal &curl)
    : m_lib(curl.IsReady() ? &curl.Lib() : nullptr), m_handle(m_lib != nullptr ? m_lib->easy_init() : nullptr)
{
}

CCurlEasy::~CCurlEasy()
{
    if (m_handle == nullptr)
        return;
    if (m_bPerformed) {
        curl_off_t lookup = 0;
        if (m_lib->easy_getinfo(m_handle, CURLINFO_NAMELOOKUP_TIME_T, &lookup) != CURLE_OK)
            lookup = 0;
        if (CurlTransferMayLeaveResolverRunning(m_code, lookup))
            KeepCurlLoaded();
    }
    m_lib->easy_cleanup(m_handle);
}

CURLcode CCurlEasy::Perform()
{
    m_bPerformed = true;
    m_code = m_lib->easy_perform(m_handle);
    return m_code;
}
