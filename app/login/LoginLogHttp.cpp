/*
 * Sends one JSON body by POST and collects the reply in memory, blocking the calling thread until
 * the transfer ends. libcurl calls back into OnReplyBytes for data and OnProgress for
 * cancellation; both get their state through user pointers to objects that live in PostLoginLog's
 * frame. A transfer that fails leaves bReceived false and a reason in strError.
 */
#include "LoginLogHttp.h"

#include "CurlEasy.h"

#include <memory>

namespace {

constexpr const char *kUserAgent = "HALVICKLOGINLOG";

struct ReplySink {
    std::string text;
    size_t maxBytes = 0;
    bool bTooLarge = false;
};

size_t OnReplyBytes(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<ReplySink *>(userData);
    const size_t bytes = size * count;
    // Tested before appending, so the text never grows past the bound; a reply of exactly maxBytes
    // still passes.
    if (sink->text.size() + bytes > sink->maxBytes) {
        sink->bTooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    sink->text.append(data, bytes);
    return bytes;
}

// A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which PostLoginLog reports
// as "stopped".
int OnProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *stop = static_cast<const std::stop_token *>(userData);
    return stop->stop_requested() ? 1 : 0;
}

struct SlistDeleter {
    const CurlLibrary *lib;
    void operator()(curl_slist *list) const { lib->slist_free_all(list); }
};

curl_slist *Append(const CurlLibrary &lib, curl_slist *list, const char *header)
{
    // When slist_append fails it returns null and leaves the old list intact. Keeping the old
    // pointer means that list is still sent and freed, just without this header.
    curl_slist *grown = lib.slist_append(list, header);
    return grown ? grown : list;
}

} // namespace

LoginLogHttpResult PostLoginLog(const std::string &url, const std::string &body, const LoginLogHttpOptions &options,
                                std::stop_token stop)
{
    LoginLogHttpResult result;
    // Held for this transfer only: the login log is the one transfer of a
    // session's start, and the library leaves memory again once it is sent.
    const CCurlGlobal hold;
    CCurlEasy curl(hold);
    if (!curl) {
        result.strError = "curl_easy_init failed";
        return result;
    }
    const CurlLibrary &lib = hold.Lib();
    ReplySink sink;
    sink.maxBytes = options.maxReplyBytes;

    // The designed request: no cache, keep the connection, accept anything.
    curl_slist *raw = nullptr;
    raw = Append(lib, raw, "Content-Type: application/json; charset=utf-8");
    raw = Append(lib, raw, "Accept: */*");
    raw = Append(lib, raw, "Pragma: no-cache");
    raw = Append(lib, raw, "Cache-Control: no-cache");
    // libcurl does not copy the list, so it must live until Perform has returned. The deleter
    // calls through lib, so it must also run before hold is released; the order of declaration
    // ensures that.
    const std::unique_ptr<curl_slist, SlistDeleter> headers(raw, SlistDeleter{&lib});

    CURL *c = curl.get();
    lib.easy_setopt(c, CURLOPT_URL, url.c_str());
    lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    lib.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    lib.easy_setopt(c, CURLOPT_POST, 1L);
    // The body is not copied either and has to stay unchanged during the transfer. The explicit
    // size below spares libcurl from looking for a terminating zero.
    lib.easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    lib.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // A worker thread must not get libcurl's timeout signals.
    lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caInfoPath.empty())
        lib.easy_setopt(c, CURLOPT_CAINFO, options.caInfoPath.c_str());
    lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnReplyBytes);
    lib.easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // Progress calls are off by default; without this line OnProgress would not run and a stop
    // request would go unnoticed.
    lib.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easy_setopt(c, CURLOPT_XFERINFODATA, &stop);

    const CURLcode code = curl.Perform();
    if (code != CURLE_OK) {
        // Looked at first, because libcurl reports this case as a mere write error.
        if (sink.bTooLarge)
            result.strError = "the reply is over " + std::to_string(options.maxReplyBytes) + " bytes";
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            result.strError = "stopped";
        else
            result.strError = lib.easy_strerror(code);
        return result;
    }
    // Any HTTP status counts as received, a 404 as well, so the caller has to look at nStatusCode.
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.nStatusCode);
    result.bReceived = true;
    result.strReply = std::move(sink.text);
    return result;
}
