// The data server over libcurl, on the calling thread. The base address is
// "http://host:port" as designed, or an https address whose certificate and
// host name are verified. No redirects are followed. libcurl is held open
// while the transport lives: an operation's transfers share one opening, and
// the library leaves memory once the operation's transport is gone.
#pragma once

#include "CurlGlobal.h"
#include "IUserDataTransport.h"
#include "UserDataBackupSizes.h"

#include <chrono>
#include <cstdint>

struct UserDataHttpOptions {
    std::chrono::milliseconds connectTimeout{10000};
    // A transfer that moves fewer than 1 byte a second for this long ends.
    std::chrono::seconds lowSpeedTime{60};
    // A downloaded file past this size is refused rather than filling the disk.
    uint64_t maxDownloadBytes = kUserDataMaxFileBytes;
    size_t maxUploadReplyBytes = 64 * 1024;
    std::string caInfoPath; // "" for the system's trusted certificates
};

class CCurlUserDataTransport : public IUserDataTransport {
public:
    // strBaseUrl: "http://host:port" or "https://host:port", without a
    // trailing "/".
    explicit CCurlUserDataTransport(std::string strBaseUrl, UserDataHttpOptions options = {});

    UserDataHttpResult Download(const std::string &pathAndQuery, const std::string &localPath) override;
    UserDataHttpResult Upload(const std::string &path, const std::string &strContentTypeHeader,
                              const std::vector<UserDataUploadPiece> &pieces) override;
    UserDataHttpResult Get(const std::string &pathAndQuery, const std::string &strAgent, size_t maxReply) override;

private:
    std::string m_strBaseUrl;
    UserDataHttpOptions m_options;
    CCurlGlobal m_curl;
};
