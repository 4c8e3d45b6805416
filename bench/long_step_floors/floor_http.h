// The service's answers moved as cheaply as libcurl moves them: one easy
// handle kept for every request of a floor (its connection reused), each
// answer read into one buffer.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace long_step_floors {

class CFloorHttp {
public:
    // baseUrl: "http://127.0.0.1:port"; headers sent with every request.
    CFloorHttp(std::string baseUrl, std::vector<std::string> headers);

    // The answer's body; throws when no answer with status 200 came.
    std::string Post(const std::string &path, const std::string &body);
    std::string Get(const std::string &pathAndQuery);

private:
    struct EasyCleanup {
        void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    };
    struct ListFree {
        void operator()(curl_slist *list) const { curl_slist_free_all(list); }
    };
    std::string Perform(const std::string &url);

    std::string m_baseUrl;
    std::unique_ptr<CURL, EasyCleanup> m_curl;
    std::unique_ptr<curl_slist, ListFree> m_headers;
};

// The method call of the service's wire ({"method", "args"}) for a client,
// its answer's body.
std::string CallService(CFloorHttp &http, const std::string &method, const std::string &argsJson);

} // namespace long_step_floors
