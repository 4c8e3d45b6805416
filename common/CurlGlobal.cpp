/*
 * Takes a hold when constructed and returns it only if granted.
 */
#include "CurlGlobal.h"

CCurlGlobal::CCurlGlobal() : m_lib(AcquireCurl()) {}

CCurlGlobal::~CCurlGlobal()
{
    if (m_lib != nullptr)
        ReleaseCurl();
}
