/*
 * Performs the launcher's HTTP requests, each on a libcurl handle of its own that lives for one
 * call. SetCommon applies the options shared by the three request methods. PostVersionCheck and
 * GetSmall then go through PerformCapped, which gathers the whole reply in memory up to a limit,
 * while GetStream passes blocks on to the caller's sink as they arrive. Control during a transfer
 * runs through libcurl's callbacks: a write callback that takes fewer bytes than offered, or a
 * progress callback that returns non-zero, ends it.
 */
#include "VersionServerClient.h"

#include <curl/curl.h>

#include <memory>

namespace {

struct EasyDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

curl_slist *Append(curl_slist *list, const char *header)
{
    // On failure curl_slist_append returns null and leaves the old list as it was. Keeping the old
    // pointer avoids leaking it; the request then goes out without that one header.
    curl_slist *grown = curl_slist_append(list, header);
    return grown ? grown : list;
}

struct CappedSink {
    std::string text;
    size_t maxBytes = 0;
    bool bTooLarge = false;
};

size_t OnCappedBytes(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<CappedSink *>(userData);
    const size_t bytes = size * count;
    // A body of exactly maxBytes still passes. The flag lets PerformCapped tell this case from
    // other write errors, as libcurl reports just a failed write.
    if (sink->text.size() + bytes > sink->maxBytes) {
        sink->bTooLarge = true;
        return 0; // ends the transfer
    }
    sink->text.append(data, bytes);
    return bytes;
}

// What GetStream shares with its callbacks. The pointers are borrowed from GetStream and its
// caller, and stay valid because curl_easy_perform returns before either goes out of scope.
struct StreamState {
    CURL *curl = nullptr;
    const CVersionServerClient::HeaderCheck *headerCheck = nullptr;
    const CVersionServerClient::BlockSink *sink = nullptr;
    const std::atomic<bool> *stop = nullptr;
    bool bHeaderChecked = false;
    bool bRefused = false;
    long nStatus = 0;
    long long nContentLength = -1;
};

size_t OnStreamBytes(char *data, size_t size, size_t count, void *userData)
{
    auto *state = static_cast<StreamState *>(userData);
    const size_t bytes = size * count;
    // libcurl calls this with body bytes only, so the status and headers are known by the first
    // call. The check runs once, before the sink sees a byte.
    if (!state->bHeaderChecked) {
        state->bHeaderChecked = true;
        curl_easy_getinfo(state->curl, CURLINFO_RESPONSE_CODE, &state->nStatus);
        curl_off_t length = -1;
        if (curl_easy_getinfo(state->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            state->nContentLength = static_cast<long long>(length);
        if (!(*state->headerCheck)(state->nStatus, state->nContentLength)) {
            // Remembered so that GetStream does not report the write error caused by this return
            // as a transport failure.
            state->bRefused = true;
            return 0;
        }
    }
    // Tested after the header check, so the caller learns the status even when the stop flag is
    // already set.
    if (state->stop->load())
        return 0;
    if (!(*state->sink)(data, bytes))
        return 0;
    return bytes;
}

int OnAbortProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *abort = static_cast<const std::atomic<bool> *>(userData);
    return abort != nullptr && abort->load() ? 1 : 0;
}

void SetAbort(CURL *c, const std::atomic<bool> *abort)
{
    if (abort == nullptr)
        return;
    // libcurl leaves progress callbacks off by default; without this line the abort flag would not
    // be polled.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnAbortProgress);
    // The option takes a plain void pointer, hence the cast. OnAbortProgress turns it back into a
    // const pointer and only loads the flag.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(abort));
}

int OnStreamProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *state = static_cast<const StreamState *>(userData);
    return state->stop->load() ? 1 : 0;
}

void SetCommon(CURL *c, const std::string &url, long connectTimeoutS)
{
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx reply therefore comes back as an ordinary status for the caller to judge.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl copies string options, so the temporary may go at the end of the statement.
    curl_easy_setopt(c, CURLOPT_USERAGENT, std::string(kLauncherUserAgent).c_str());
    // A worker thread must not get libcurl's timeout signals.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connectTimeoutS);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
}

// Runs a prepared request whose reply is read whole, at most maxBytes of it.
void PerformCapped(CURL *c, size_t maxBytes, long timeoutS, const std::atomic<bool> *abort, HttpReply &reply)
{
    // Limits the whole request, connecting included, unlike the connect timeout from SetCommon.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutS);
    SetAbort(c, abort);
    CappedSink sink;
    sink.maxBytes = maxBytes;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnCappedBytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.nStatus);
    // An HTTP error such as 404 still counts as transferred; callers must look at nStatus. After a
    // transport error the status may be set, but the body stays empty, so a partial reply is not
    // handed out.
    reply.bTransferred = rc == CURLE_OK && reply.nStatus > 0;
    if (rc != CURLE_OK)
        reply.error = sink.bTooLarge ? "reply too large" : curl_easy_strerror(rc);
    else
        reply.body = std::move(sink.text);
}

} // namespace

CVersionServerClient::CVersionServerClient(std::chrono::seconds connectTimeout, std::chrono::seconds requestTimeout)
    : m_connectTimeoutS(static_cast<long>(connectTimeout.count())),
      m_requestTimeoutS(static_cast<long>(requestTimeout.count()))
{
}

bool CVersionServerClient::IsRequestableUrl(std::string_view url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

HttpReply CVersionServerClient::PostVersionCheck(const std::string &url, const std::string &body,
                                                 const std::atomic<bool> *abort) const
{
    HttpReply reply;
    if (!IsRequestableUrl(url)) {
        reply.error = "not an http address";
        return reply;
    }
    const EasyPtr curl(curl_easy_init());
    if (!curl) {
        reply.error = "curl_easy_init failed";
        return reply;
    }
    CURL *c = curl.get();
    SetCommon(c, url, m_connectTimeoutS);
    // The designed request carries no content type; curl would add a form
    // type, so it is removed.
    curl_slist *raw = nullptr;
    raw = Append(raw, "Accept: */*");
    raw = Append(raw, "Content-Type:");
    raw = Append(raw, "Pragma: no-cache");
    // libcurl keeps only a pointer to the header list, so its owner must live until PerformCapped
    // returns.
    const SlistPtr headers(raw);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // The body is not copied either: it has to outlast the transfer. The explicit size below makes
    // libcurl send that many bytes without looking for a terminating null.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    PerformCapped(c, kMaxReplyBytes, m_requestTimeoutS, abort, reply);
    return reply;
}

HttpReply CVersionServerClient::GetSmall(const std::string &url, size_t maxBytes, const std::atomic<bool> *abort) const
{
    HttpReply reply;
    if (!IsRequestableUrl(url)) {
        reply.error = "not an http address";
        return reply;
    }
    const EasyPtr curl(curl_easy_init());
    if (!curl) {
        reply.error = "curl_easy_init failed";
        return reply;
    }
    CURL *c = curl.get();
    SetCommon(c, url, m_connectTimeoutS);
    PerformCapped(c, maxBytes, m_requestTimeoutS, abort, reply);
    return reply;
}

HttpStreamResult CVersionServerClient::GetStream(const std::string &url, std::uint64_t from,
                                                 const HeaderCheck &headerCheck, const BlockSink &sink,
                                                 const std::atomic<bool> &stop) const
{
    HttpStreamResult result;
    if (!IsRequestableUrl(url)) {
        result.error = "not an http address";
        return result;
    }
    const EasyPtr curl(curl_easy_init());
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    CURL *c = curl.get();
    SetCommon(c, url, m_connectTimeoutS);
    curl_slist *raw = nullptr;
    raw = Append(raw, "Accept: */*");
    raw = Append(raw, "Pragma: no-cache");
    raw = Append(raw, "Cache-Control: no-cache");
    const SlistPtr headers(raw);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Accept-Encoding stays unset: the bytes counted must be the file's bytes.
    const std::string range = std::to_string(from) + "-";
    // A server may ignore the range and answer 200 with the whole file instead of 206 with the
    // rest. The status handed to headerCheck lets the caller notice before anything is written.
    if (from > 0)
        curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
    StreamState state;
    state.curl = c;
    state.headerCheck = &headerCheck;
    state.sink = &sink;
    state.stop = &stop;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnStreamBytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    // The progress callback runs about once a second even while no byte
    // arrives, so the stop flag ends a silent transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnStreamProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    // No overall timeout is set here, since a large file may rightly take long. Once connected, a
    // silent transfer goes on until the stop flag is set or the connection fails.
    const CURLcode rc = curl_easy_perform(c);
    if (!state.bHeaderChecked) {
        // A reply without a body: its status still counts.
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &state.nStatus);
        curl_off_t length = -1;
        if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            state.nContentLength = static_cast<long long>(length);
        // Status 0 means that no response came at all, so there is nothing to check. The answer is
        // ignored because no body is left to refuse.
        if (state.nStatus > 0)
            headerCheck(state.nStatus, state.nContentLength);
    }
    result.nStatus = state.nStatus;
    result.nContentLength = state.nContentLength;
    // True as soon as a status came in, even if the body broke off later; error then holds the
    // reason.
    result.bTransferred = state.nStatus > 0;
    result.bStopped = stop.load();
    if (rc != CURLE_OK && !state.bRefused)
        result.error = curl_easy_strerror(rc);
    return result;
}
