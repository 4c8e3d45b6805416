// libcurl, opened the first time a transfer needs it instead of when the
// program starts: the login window needs none of it, and libcurl brings
// some twenty libraries (TLS, Kerberos, LDAP, SSH, IDN) whose loading and
// set-up every start would otherwise wait for. Only the calls the suite
// makes; types and constants come from <curl/curl.h> as usual.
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

// The process's libcurl, opened by the first call from any thread and kept
// for the life of the process. Null when it cannot be opened (the reason
// goes to stderr once).
const CurlLibrary *Curl();
