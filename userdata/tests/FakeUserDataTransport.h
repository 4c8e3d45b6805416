// A data server in memory: uploads are kept as the bytes that would go on
// the wire, downloads answer with a set body, failures are scripted.
#pragma once

#include "IUserDataTransport.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

// Every call is recorded before a failure is reported, so the counters and the last* members also
// describe calls that failed. Setting failTransfers makes each later call fail until it is cleared
// again.
class FakeUserDataTransport : public IUserDataTransport {
public:
    UserDataHttpResult Download(const std::string &pathAndQuery, const std::string &localPath) override
    {
        lastDownload = pathAndQuery;
        ++downloads;
        lastThread = std::this_thread::get_id();
        // The failure comes before the file is opened, so whatever localPath held stays as it was.
        if (failTransfers)
            return {false, 0, "", "connection refused"};
        std::ofstream(localPath, std::ios::binary) << downloadBody;
        return {true, 200, "", ""};
    }
    UserDataHttpResult Upload(const std::string &path, const std::string &header,
                              const std::vector<UserDataUploadPiece> &pieces) override
    {
        ++uploads;
        lastThread = std::this_thread::get_id();
        lastPath = path;
        lastHeader = header;
        lastBody.clear();
        for (const UserDataUploadPiece &piece : pieces) {
            // An empty strFilePath marks a piece of plain text. Otherwise the file's bytes are
            // appended in its place, read in binary so that zero bytes and line ends survive.
            if (piece.strFilePath.empty()) {
                lastBody += piece.strText;
                continue;
            }
            std::ifstream in(piece.strFilePath, std::ios::binary);
            lastBody.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The body is already assembled here, so lastBody can be examined after a failed upload
        // too.
        if (failTransfers)
            return {false, 0, "", "connection refused"};
        return {true, 200, uploadReply, ""};
    }
    UserDataHttpResult Get(const std::string &pathAndQuery, const std::string &, size_t) override
    {
        lastGet = pathAndQuery;
        return {!failTransfers, 200, getReply, ""};
    }

    bool failTransfers = false;
    std::string downloadBody;
    std::string uploadReply = "RESULT=0\n";
    std::string getReply;
    int uploads = 0;
    int downloads = 0;
    std::string lastPath, lastHeader, lastBody, lastDownload, lastGet;
    // The thread of the last upload or download.
    std::thread::id lastThread;
};
