// libcurl, opened while a transfer needs it instead of for the life of the
// program: the login window needs none of it, and libcurl brings some twenty
// libraries (TLS, Kerberos, LDAP, SSH, IDN) whose loading would slow every
// start and whose memory an idle program would keep. Only the calls the
// suite makes; types and constants come from <curl/curl.h> as usual.
#pragma once

#include <curl/curl.h>

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    void (*global_cleanup)();
    CURL *(*easy_init)();
    CURLcode (*easy_setopt)(CURL *handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL *handle);
    CURLcode (*easy_getinfo)(CURL *handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL *handle);
    const char *(*easy_strerror)(CURLcode code);
    curl_slist *(*slist_append)(curl_slist *list, const char *text);
    void (*slist_free_all)(curl_slist *list);
};

// Holds of the process's libcurl (CCurlGlobal takes one): the first opens
// the library and sets it up, the last one to end cleans it up and closes
// it. Null when the library cannot be opened (the reason goes to stderr).
// Any thread; the functions stay valid until the matching release.
const CurlLibrary *AcquireCurl();
void ReleaseCurl();

// Keeps libcurl loaded until the process ends, whatever the holds do; for a
// transfer that may leave a thread running in the library.
void KeepCurlLoaded();

// Whether a transfer that ended with this code, its name lookup having taken
// this long (0: it never finished), may have left libcurl's resolver thread
// running: cleaning the handle up then lets that thread go on alone inside
// the library until the lookup returns.
bool CurlTransferMayLeaveResolverRunning(CURLcode code, curl_off_t nameLookupMicros);

// Whether libcurl is mapped into the process at this moment.
bool IsCurlLoaded();
