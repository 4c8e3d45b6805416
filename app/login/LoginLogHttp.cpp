#include "LoginLogHttp.h"

#include "CurlLibrary.h"

#include <memory>

namespace {

// A transfer's handle; null also when libcurl cannot be opened. Every other
// call of libcurl follows a handle had here.
CURL *NewEasy()
{
    const CurlLibrary *lib = Curl();
    return lib != nullptr ? lib->easy_init() : nullptr;
}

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
    if (sink->text.size() + bytes > sink->maxBytes) {
        sink->bTooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    sink->text.append(data, bytes);
    return bytes;
}

int OnProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *stop = static_cast<const std::stop_token *>(userData);
    return stop->stop_requested() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL *curl) const { Curl()->easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist *list) const { Curl()->slist_free_all(list); }
};

curl_slist *Append(curl_slist *list, const char *header)
{
    curl_slist *grown = Curl()->slist_append(list, header);
    return grown ? grown : list;
}

} // namespace

LoginLogHttpResult PostLoginLog(const std::string &url, const std::string &body, const LoginLogHttpOptions &options,
                                std::stop_token stop)
{
    LoginLogHttpResult result;
    const std::unique_ptr<CURL, EasyDeleter> curl(NewEasy());
    if (!curl) {
        result.strError = "curl_easy_init failed";
        return result;
    }
    ReplySink sink;
    sink.maxBytes = options.maxReplyBytes;

    // The designed request: no cache, keep the connection, accept anything.
    curl_slist *raw = nullptr;
    raw = Append(raw, "Content-Type: application/json; charset=utf-8");
    raw = Append(raw, "Accept: */*");
    raw = Append(raw, "Pragma: no-cache");
    raw = Append(raw, "Cache-Control: no-cache");
    const std::unique_ptr<curl_slist, SlistDeleter> headers(raw);

    CURL *c = curl.get();
    Curl()->easy_setopt(c, CURLOPT_URL, url.c_str());
    Curl()->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl()->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    Curl()->easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    Curl()->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    Curl()->easy_setopt(c, CURLOPT_POST, 1L);
    Curl()->easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    Curl()->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // A worker thread must not get libcurl's timeout signals.
    Curl()->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    Curl()->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    Curl()->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    Curl()->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl()->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caInfoPath.empty())
        Curl()->easy_setopt(c, CURLOPT_CAINFO, options.caInfoPath.c_str());
    Curl()->easy_setopt(c, CURLOPT_WRITEFUNCTION, OnReplyBytes);
    Curl()->easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    Curl()->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    Curl()->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    Curl()->easy_setopt(c, CURLOPT_XFERINFODATA, &stop);

    const CURLcode code = Curl()->easy_perform(c);
    if (code != CURLE_OK) {
        if (sink.bTooLarge)
            result.strError = "the reply is over " + std::to_string(options.maxReplyBytes) + " bytes";
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            result.strError = "stopped";
        else
            result.strError = Curl()->easy_strerror(code);
        return result;
    }
    Curl()->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.nStatusCode);
    result.bReceived = true;
    result.strReply = std::move(sink.text);
    return result;
}
