/*
 * Sends requests over one curl handle set up in the constructor with the headers and the write
 * callback. Post and Get set what differs per request and hand over to Perform, which gathers the
 * answer into a string. CallService wraps a method and its arguments into a Post.
 */
#include "floor_http.h"

#include <stdexcept>

namespace long_step_floors {

namespace {

// libcurl takes a return value other than the size it offered as a failed write and ends the
// transfer.
size_t Append(char *data, size_t size, size_t n, void *out)
{
    static_cast<std::string *>(out)->append(data, size * n);
    return size * n;
}

} // namespace

CFloorHttp::CFloorHttp(std::string baseUrl, std::vector<std::string> headers)
    : m_baseUrl(std::move(baseUrl)), m_curl(curl_easy_init())
{
    if (!m_curl)
        throw std::runtime_error("curl_easy_init failed");
    curl_slist *list = nullptr;
    for (const std::string &header : headers) {
        // A failed append returns null and leaves the old list standing, so it is freed here.
        curl_slist *longer = curl_slist_append(list, header.c_str());
        if (!longer) {
            curl_slist_free_all(list);
            throw std::runtime_error("curl_slist_append failed");
        }
        list = longer;
    }
    // libcurl keeps only the pointer to the list, so the member must own it as long as requests
    // are made.
    m_headers.reset(list);
    curl_easy_setopt(m_curl.get(), CURLOPT_HTTPHEADER, m_headers.get());
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(m_curl.get(), CURLOPT_NOSIGNAL, 1L);
}

std::string CFloorHttp::Perform(const std::string &url)
{
    std::string body;
    curl_easy_setopt(m_curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(m_curl.get());
    long status = 0;
    curl_easy_getinfo(m_curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK || status != 200)
        throw std::runtime_error(url + ": " + curl_easy_strerror(rc) + ", status " + std::to_string(status));
    return body;
}

std::string CFloorHttp::Post(const std::string &path, const std::string &body)
{
    curl_easy_setopt(m_curl.get(), CURLOPT_POST, 1L);
    // The body is not copied by this option; it stays valid because Perform returns before the
    // caller's string can go.
    curl_easy_setopt(m_curl.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(m_curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    return Perform(m_baseUrl + path);
}

std::string CFloorHttp::Get(const std::string &pathAndQuery)
{
    // Turns the handle back from an earlier Post.
    curl_easy_setopt(m_curl.get(), CURLOPT_HTTPGET, 1L);
    return Perform(m_baseUrl + pathAndQuery);
}

// Both texts go in unescaped, so argsJson must already be valid JSON.
std::string CallService(CFloorHttp &http, const std::string &method, const std::string &argsJson)
{
    return http.Post("/tellane/call", "{\"method\":\"" + method + "\",\"args\":" + argsJson + "}");
}

} // namespace long_step_floors
