/*
 * Carries out the data server's downloads, uploads and small GETs as blocking libcurl transfers.
 * Each method takes a fresh easy handle from m_curl, applies CommonOptions, adds its own headers
 * and callbacks, performs the transfer and turns the outcome into a result through Finish. Bytes
 * pass through callbacks that work on a sink or source on the method's stack: replies go to memory
 * or to a file under a size limit, and upload bodies are read piece by piece, so a file is not
 * loaded whole. A callback that must stop the transfer sets a flag first, and the method turns
 * that flag into the error text.
 */
#include "CCurlUserDataTransport.h"

#include "CurlEasy.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// The list has to be freed by the same libcurl that built it, so the deleter carries the library,
// which must outlive the list.
struct SlistDeleter {
    const CurlLibrary *lib;
    void operator()(curl_slist *list) const { lib->slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

struct TextSink {
    std::string text;
    size_t maxBytes = 0;
    bool bTooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl end the transfer with an error; bTooLarge
// tells the caller why. The limit itself is allowed: with maxBytes 65536 and 65000 held, a block
// of 536 is taken and one of 537 is refused whole.
size_t OnText(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<TextSink *>(userData);
    const size_t bytes = size * count;
    if (sink->text.size() + bytes > sink->maxBytes) {
        sink->bTooLarge = true;
        return 0;
    }
    sink->text.append(data, bytes);
    return bytes;
}

struct FileSink {
    std::FILE *file = nullptr;
    uint64_t written = 0;
    uint64_t maxBytes = 0;
    bool bTooLarge = false;
    bool bWriteFailed = false;
};

// Works as OnText does, but counts the bytes itself since they go to disk. Blocks written before a
// refusal stay in the file.
size_t OnFileBytes(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<FileSink *>(userData);
    const size_t bytes = size * count;
    if (sink->written + bytes > sink->maxBytes) {
        sink->bTooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, bytes, sink->file) != bytes) {
        sink->bWriteFailed = true;
        return 0;
    }
    sink->written += bytes;
    return bytes;
}

// Walks the upload's pieces; a file is opened when its piece begins and
// closed when it ends.
struct BodySource {
    const std::vector<UserDataUploadPiece> *pieces = nullptr;
    size_t index = 0;
    size_t offset = 0; // into the current text
    UniqueFile file;
    bool bFailed = false;
};

// Fills libcurl's buffer from as many pieces as fit and returns 0 only when the pieces are used
// up, which libcurl takes as the end of the body. With room for 100, a text of 30 and a file of 50
// give 80 in one call, and the next call gives 0.
size_t OnBodyBytes(char *buffer, size_t size, size_t count, void *userData)
{
    auto *src = static_cast<BodySource *>(userData);
    const size_t room = size * count;
    size_t filled = 0;
    while (filled < room && src->index < src->pieces->size()) {
        const UserDataUploadPiece &piece = (*src->pieces)[src->index];
        // An empty path marks a text piece. A piece with empty text as well copies nothing and is
        // passed over at once, so it cannot stall the loop.
        if (piece.strFilePath.empty()) {
            const size_t n = std::min(room - filled, piece.strText.size() - src->offset);
            std::copy_n(piece.strText.data() + src->offset, n, buffer + filled);
            filled += n;
            src->offset += n;
            if (src->offset == piece.strText.size()) {
                ++src->index;
                src->offset = 0;
            }
            continue;
        }
        // The file stays open between calls, and its own read position takes the place of offset.
        if (!src->file) {
            src->file.reset(std::fopen(piece.strFilePath.c_str(), "rb"));
            if (!src->file) {
                src->bFailed = true;
                return CURL_READFUNC_ABORT;
            }
        }
        const size_t n = std::fread(buffer + filled, 1, room - filled, src->file.get());
        filled += n;
        // A short read does not end the piece; only a read of nothing does. As room is left at
        // this point, zero means end of file or an error, and ferror tells them apart. Without
        // that check a failing disk would pass for a shorter file.
        if (n == 0) {
            if (std::ferror(src->file.get())) {
                src->bFailed = true;
                return CURL_READFUNC_ABORT;
            }
            src->file.reset();
            ++src->index;
        }
    }
    return filled;
}

// Settings shared by the three transfers. libcurl copies the strings it is given here, so a
// temporary url may go once this returns.
void CommonOptions(const CurlLibrary &lib, CURL *c, const std::string &url, const UserDataHttpOptions &options)
{
    lib.easy_setopt(c, CURLOPT_URL, url.c_str());
    lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect answer is therefore the final answer: its 3xx status reaches the caller as the
    // result.
    lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    // With the next option this is the limit on a running transfer. There is no limit on total
    // time, so a large file on a slow line may take as long as it keeps moving.
    lib.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()));
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caInfoPath.empty())
        lib.easy_setopt(c, CURLOPT_CAINFO, options.caInfoPath.c_str());
}

// On failure slist_append returns null and leaves the old list intact. Handing back the old list
// keeps it owned and freeable; the transfer then goes on without that header.
curl_slist *Append(const CurlLibrary &lib, curl_slist *list, const std::string &header)
{
    curl_slist *grown = lib.slist_append(list, header.c_str());
    return grown ? grown : list;
}

// bOk says that the transfer ran to its end, not that the server agreed: a 404 gives bOk true with
// nStatus 404. strWhy, when given, replaces libcurl's text, which for a stopped callback would
// name only a general read or write error.
UserDataHttpResult Finish(const CurlLibrary &lib, CURL *c, CURLcode code, std::string strWhy)
{
    UserDataHttpResult result;
    if (code != CURLE_OK) {
        result.strError = strWhy.empty() ? lib.easy_strerror(code) : std::move(strWhy);
        return result;
    }
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.nStatus);
    result.bOk = true;
    return result;
}

} // namespace

CCurlUserDataTransport::CCurlUserDataTransport(std::string strBaseUrl, UserDataHttpOptions options)
    : m_strBaseUrl(std::move(strBaseUrl)), m_options(std::move(options))
{
}

// The local file is created or emptied before the transfer starts, and a failed transfer leaves
// what had arrived, so removing it is up to the caller. The body of an HTTP error answer is
// written to the file as well.
UserDataHttpResult CCurlUserDataTransport::Download(const std::string &pathAndQuery, const std::string &localPath)
{
    CCurlEasy curl(m_curl);
    if (!curl)
        return {false, 0, "", "curl_easy_init failed"};
    const CurlLibrary &lib = m_curl.Lib();
    UniqueFile file(std::fopen(localPath.c_str(), "wb"));
    if (!file)
        return {false, 0, "", "the local file cannot be created"};
    FileSink sink;
    sink.file = file.get();
    sink.maxBytes = m_options.maxDownloadBytes;

    curl_slist *raw = Append(lib, nullptr, "Pragma: no-cache");
    raw = Append(lib, raw, "Cache-Control: no-cache");
    // libcurl keeps a pointer to the header list instead of copying it, so the list must live
    // until Perform has returned.
    const std::unique_ptr<curl_slist, SlistDeleter> headers(raw, SlistDeleter{&lib});
    CURL *c = curl.get();
    CommonOptions(lib, c, m_strBaseUrl + pathAndQuery, m_options);
    lib.easy_setopt(c, CURLOPT_USERAGENT, "recvFile");
    lib.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // The parameters travel in the URL, and the POST has a body of length 0. Without POSTFIELDS
    // libcurl would ask its read callback for a body, by default from standard input.
    lib.easy_setopt(c, CURLOPT_POST, 1L);
    lib.easy_setopt(c, CURLOPT_POSTFIELDS, "");
    lib.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnFileBytes);
    lib.easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl.Perform();
    std::string why;
    if (sink.bTooLarge)
        why = "the file is over " + std::to_string(m_options.maxDownloadBytes) + " bytes";
    else if (sink.bWriteFailed)
        why = "the local file cannot be written";
    UserDataHttpResult result = Finish(lib, c, code, why);
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here for the
    // first time. release() hands the file over so that it is closed once, and an earlier error
    // keeps its own text.
    if (std::fclose(file.release()) != 0 && result.bOk) {
        result.bOk = false;
        result.strError = "the local file cannot be written";
    }
    return result;
}

// Adds up the length of the body first, then streams the same pieces through OnBodyBytes. A file
// that cannot be measured ends the call before anything is sent.
UserDataHttpResult CCurlUserDataTransport::Upload(const std::string &path, const std::string &strContentTypeHeader,
                                                  const std::vector<UserDataUploadPiece> &pieces)
{
    CCurlEasy curl(m_curl);
    if (!curl)
        return {false, 0, "", "curl_easy_init failed"};
    const CurlLibrary &lib = m_curl.Lib();
    // This sum is announced as the body's length and must match what OnBodyBytes delivers: texts
    // of 200 and 50 around a file of 1000 give 1250. The files must therefore not change until the
    // transfer ends.
    curl_off_t total = 0;
    for (const UserDataUploadPiece &piece : pieces) {
        if (piece.strFilePath.empty()) {
            total += static_cast<curl_off_t>(piece.strText.size());
            continue;
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(piece.strFilePath, ec);
        if (ec)
            return {false, 0, "", "a local file cannot be read"};
        total += static_cast<curl_off_t>(size);
    }
    BodySource source;
    source.pieces = &pieces;
    TextSink reply;
    reply.maxBytes = m_options.maxUploadReplyBytes;

    curl_slist *raw = Append(lib, nullptr, strContentTypeHeader);
    raw = Append(lib, raw, "Pragma: no-cache");
    raw = Append(lib, raw, "Cache-Control: no-cache");
    // A header name without a value removes the one libcurl would add itself, so a large upload
    // does not wait for a "100 Continue" answer.
    raw = Append(lib, raw, "Expect:");
    const std::unique_ptr<curl_slist, SlistDeleter> headers(raw, SlistDeleter{&lib});
    CURL *c = curl.get();
    CommonOptions(lib, c, m_strBaseUrl + path, m_options);
    lib.easy_setopt(c, CURLOPT_USERAGENT, "sendFile");
    lib.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    lib.easy_setopt(c, CURLOPT_POST, 1L);
    lib.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, total);
    lib.easy_setopt(c, CURLOPT_READFUNCTION, OnBodyBytes);
    lib.easy_setopt(c, CURLOPT_READDATA, &source);
    lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnText);
    lib.easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl.Perform();
    std::string why;
    if (source.bFailed)
        why = "a local file cannot be read";
    else if (reply.bTooLarge)
        why = "the reply is over " + std::to_string(m_options.maxUploadReplyBytes) + " bytes";
    UserDataHttpResult result = Finish(lib, c, code, why);
    // The text is passed on only after a complete transfer, so a reply that was cut off is never
    // taken for a whole one.
    if (result.bOk)
        result.strReply = std::move(reply.text);
    return result;
}

// The caller sets the reply limit for each call, where Upload takes its limit from the options.
UserDataHttpResult CCurlUserDataTransport::Get(const std::string &pathAndQuery, const std::string &strAgent,
                                               size_t maxReply)
{
    CCurlEasy curl(m_curl);
    if (!curl)
        return {false, 0, "", "curl_easy_init failed"};
    const CurlLibrary &lib = m_curl.Lib();
    TextSink reply;
    reply.maxBytes = maxReply;
    curl_slist *raw = Append(lib, nullptr, "Accept: */*");
    raw = Append(lib, raw, "Pragma: no-cache");
    raw = Append(lib, raw, "Cache-Control: no-cache");
    const std::unique_ptr<curl_slist, SlistDeleter> headers(raw, SlistDeleter{&lib});
    CURL *c = curl.get();
    CommonOptions(lib, c, m_strBaseUrl + pathAndQuery, m_options);
    lib.easy_setopt(c, CURLOPT_USERAGENT, strAgent.c_str());
    lib.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    lib.easy_setopt(c, CURLOPT_HTTPGET, 1L);
    lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnText);
    lib.easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl.Perform();
    UserDataHttpResult result =
        Finish(lib, c, code, reply.bTooLarge ? "the reply is over " + std::to_string(maxReply) + " bytes" : "");
    if (result.bOk)
        result.strReply = std::move(reply.text);
    return result;
}
