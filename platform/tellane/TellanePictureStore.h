// The pictures of multimedia messages as files of the user's own. The
// service names each attachment by its path on the service; the program
// opens what the control reports as a file on this PC. The store fetches each
// picture once into a private folder (0700 folders, 0600 files), mirroring the
// service's path below it, and answers with that file's path from then on,
// also in later runs.
//
// A picture is fetched whole into memory up to kTellaneMaxPictureBytes (a
// longer answer is cut off while it arrives and refused), checked to be a
// picture by its first bytes, written to a temporary name and renamed into
// place. Thread-safe: the main thread and the event worker both ask.
#pragma once

#include "TellaneHttp.h"
#include "TellaneLog.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

// A multimedia message's picture is at most 300 KB as the program sends it;
// the networks carry received ones up to 1 MB.
inline constexpr std::size_t kTellaneMaxPictureBytes = 1u << 20;

// The parts of a service path that name a file below the store's folder: the
// path's segments when it is absolute, printable ASCII without the characters
// a URL path cannot hold (or a page path would turn, as "\"), with no empty,
// "." or ".." segment, at most 16 segments of at most 128 bytes and 512
// bytes in all; nullopt otherwise.
std::optional<std::string> TellanePictureRelativePath(std::string_view servicePath);

// A service path as the log shows it: its first 200 bytes (code page 949,
// never inside a character) and "..." when it is longer.
std::string TellaneServicePathForLog(const std::string &servicePath);

// The extension the picture's first bytes call for (".png", ".jpg", ".gif",
// ".bmp"); empty when they are no picture the pages show.
std::string TellanePictureExtension(std::string_view bytes);

// The local file's name for the service's last segment and the picture's
// extension: the segment as it is when it already ends in that extension
// (".jpeg" counts for ".jpg"), otherwise with the extension added.
std::string TellanePictureFileName(const std::string &segment, const std::string &extension);

class CTellanePictureStore {
public:
    // GETs a path of the service; the answer is cut off past maxBytes.
    using Fetch = std::function<TellaneHttpOutcome(const std::string &servicePath)>;

    CTellanePictureStore(std::string folder, TellaneLogHook log, std::size_t maxBytes = kTellaneMaxPictureBytes);

    // The local file of the picture at servicePath, fetched through fetch
    // when no earlier fetch left it; empty (and a WARN) when it cannot be
    // had. A picture refused for its size or its bytes is not asked again in
    // this run; one that failed on the way is, the next time.
    std::string LocalPath(const std::string &servicePath, const Fetch &fetch);
    // The local file an earlier fetch left for the picture at servicePath,
    // without asking the service; empty when there is none (any more).
    std::string StoredPath(const std::string &servicePath);

    std::size_t MaxBytes() const { return m_maxBytes; }

private:
    // The file an earlier fetch left for the relative path, or empty.
    std::string FindStored(const std::string &relative) const;
    std::string Store(const std::string &servicePath, const std::string &relative, const Fetch &fetch);
    void Refuse(const std::string &servicePath, const std::string &why);

    const std::string m_folder;
    TellaneLogHook m_log;
    const std::size_t m_maxBytes;

    std::mutex m_mutex;
    std::unordered_map<std::string, std::string> m_known;
    std::set<std::string> m_refused;
};
