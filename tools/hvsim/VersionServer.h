// The version server's version check and patch (the launcher's peer):
//   POST /rUvoDer/version/checkVersion.jsp
//     {"progId": "Halvick", "cliVer": "<9 digits>", "isVerTest": n,
//      "isNotiTest": n, "isMetaTest": n, "startNotiReq": n}
//   -> 200 {"srvVer", "checkResult", "updateReq_url", "progMeta",
//           "startNoti": {"notiCnt", "noti_1".."noti_n"}}
//   GET /rUvoDer/patch/Halvick_Update?progId=..&srvVer=..&isVerTest=..
//       &macAddr=..&userId=..  (Range "bytes=N-" resumes)
//   GET /rUvoDer/patch/Halvick_Update.sig: the patch's Ed25519 signature, 128
//       hex digits, made with the simulator's fixed test private key (whose
//       public key is the launcher's built-in one).
// "checkResult" is 1 when the client's version is below the current one
// (or as set), else 0. Faults for tests are set with set-version "fault".
#pragma once

#include "HttpAnswer.h"
#include "LoginLog.h"

#include "CppSQLite3.h"

#include <json/json.h>

#include <optional>
#include <string>
#include <vector>

namespace hvsim {

inline constexpr const char *kVersionCheckPath = "/rUvoDer/version/checkVersion.jsp";
inline constexpr const char *kPatchPath = "/rUvoDer/patch/Halvick_Update";
inline constexpr const char *kPatchSignaturePath = "/rUvoDer/patch/Halvick_Update.sig";
// The program's version as built (HALVICK_VERSION_NUMBER): no update at first.
inline constexpr const char *kDefaultCurrentVersion = "100000001";
inline constexpr int kDefaultPatchSize = 64 * 1024;
// Room for the script itself.
inline constexpr int kMinPatchSize = 128;
inline constexpr int kMaxPatchSize = 8 * 1024 * 1024;
inline constexpr int kMaxVersionRequests = 100;

// What the patch road does wrong, for tests:
//   none, cut-once (first download sends half and closes),
//   stall-once (first download sends half, then nothing for 6 s),
//   bad-signature, patch-404, patch-500 (an HTML error page),
//   malformed-json (the check's reply), slow-check (the reply after 12 s),
//   truncated (every download is the first half of the patch, sent as a
//   whole reply of that length).
enum class VersionFault {
    None,
    CutOnce,
    StallOnce,
    BadSignature,
    Patch404,
    Patch500,
    MalformedJson,
    SlowCheck,
    Truncated
};

struct VersionConfig {
    std::string currentVersion = kDefaultCurrentVersion;
    std::optional<int> checkResult; // as set; otherwise from the versions
    std::string progMeta;           // as set; otherwise from the banner
    std::string bannerUrl;
    int bannerHeight = 0;
    std::vector<LoginNotice> notices;
    int patchSize = kDefaultPatchSize;
    VersionFault fault = VersionFault::None;
};

class VersionServerStore {
public:
    explicit VersionServerStore(CppSQLite3DB &db) : m_db(db) {}
    void CreateTables();
    void DeleteAll();
    VersionConfig Load();
    void Save(const VersionConfig &config);
    // kind "check" (the body) or "patch" (query and range).
    void AddRequest(const std::string &kind, const std::string &text);
    Json::Value Requests();
    // True for the first patch download since the setting was last set (the
    // "-once" faults act on it only); kept in memory.
    bool TakeFirstDownload() { return m_nDownloads++ == 0; }

private:
    CppSQLite3DB &m_db;
    int m_nDownloads = 0;
};

struct SimContext;

struct RawAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    int delayMs = 0; // the server waits this long before answering
};

RawAnswer AnswerVersionCheck(SimContext &ctx, const std::string &body, const std::string &serverAddress);

struct PatchAnswer {
    int status = 200;
    std::string content;   // the whole file (the server applies Range)
    std::string errorPage; // for an error status
    VersionFault fault = VersionFault::None;
    bool bFirstDownload = false; // the "-once" faults act on it only
};

PatchAnswer AnswerPatch(SimContext &ctx, const std::string &query, const std::string &range);
RawAnswer AnswerPatchSignature(SimContext &ctx);

// The test patch: a shell script that marks its run in "<itself>.ran",
// padded with comment lines to `size` bytes.
std::string MakeTestPatch(int size);
// 128 hex digits: the Ed25519 signature under the fixed test key.
std::string SignWithTestKey(const std::string &content);
// The public key of the test key, 64 hex digits.
std::string TestPublicKeyHex();

// Admin: set-version {currentVersion?, checkResult?, progMeta?, bannerUrl?,
// bannerHeight?, notices?, patchSize?, fault?}: replaces the whole setting.
HttpAnswer SetVersion(SimContext &ctx, const Json::Value &body);
// Admin: version-requests: {"requests": [{kind, text}, ...]}, oldest first.
HttpAnswer ListVersionRequests(SimContext &ctx, const Json::Value &body);

} // namespace hvsim
