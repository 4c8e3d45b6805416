// How the data-server client reaches the server: plain HTTP as the server
// speaks it, or https with certificate checks when configured so. Tests and
// benchmarks put their own in its place.
#pragma once

#include <string>
#include <vector>

// One piece of an upload body: a text, or the bytes of a local file read in
// pieces (never whole in memory).
struct UserDataUploadPiece {
    std::string strText;
    std::string strFilePath; // when set, the file's bytes in place of strText
};

struct UserDataHttpResult {
    bool bOk = false;     // a whole reply arrived (any status)
    long nStatus = 0;
    std::string strReply; // the reply body (uploads, my-info)
    std::string strError; // why nothing usable arrived
};

class IUserDataTransport {
public:
    virtual ~IUserDataTransport() = default;
    // POST of pathAndQuery with no body; the reply body goes into the file
    // at localPath (created or replaced).
    virtual UserDataHttpResult Download(const std::string &pathAndQuery, const std::string &localPath) = 0;
    // POST of a multipart body made of pieces, with the given Content-Type
    // header line.
    virtual UserDataHttpResult Upload(const std::string &path, const std::string &strContentTypeHeader,
                                      const std::vector<UserDataUploadPiece> &pieces) = 0;
    // GET of pathAndQuery; the reply is read whole, refused past maxReply bytes.
    virtual UserDataHttpResult Get(const std::string &pathAndQuery, const std::string &strAgent, size_t maxReply) = 0;
};
