#include "CurlGlobal.h"

#include "CurlLibrary.h"

CCurlGlobal::CCurlGlobal() : m_bReady(Curl() != nullptr && Curl()->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

CCurlGlobal::~CCurlGlobal()
{
    if (m_bReady)
        Curl()->global_cleanup();
}
