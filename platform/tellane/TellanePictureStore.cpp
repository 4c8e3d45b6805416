/*
 * Turns a picture's service path into the path of a local file whose size and first bytes have
 * been checked. A lookup goes from the paths known in memory to the files on disk and only then to
 * the caller's fetch, whose answer is checked and written before its path is returned. Service
 * paths are validated before they become file names. One mutex guards the known and the refused
 * paths; the private helpers don't lock, so they count on their caller holding it.
 */
#include "TellanePictureStore.h"

#include "PrivateFiles.h"
#include "UniqueFd.h"
#include "cp949.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxSegments = 16;
constexpr std::size_t kMaxSegmentBytes = 128;
// Counts the leading slash, so the relative path has at most 511 bytes.
constexpr std::size_t kMaxPathBytes = 512;
// Enough of a file's start to tell its kind.
constexpr std::size_t kSignatureBytes = 8;
// FindStored tries these in order. Every extension TellanePictureExtension can return must be
// here, or a stored file of that kind would not be found again.
constexpr std::array<const char *, 4> kExtensions = {".png", ".jpg", ".gif", ".bmp"};

bool AllowedPathByte(char c)
{
    // Printable ASCII, less what a URL path cannot hold and the backslash,
    // which the pages turn into a slash.
    return c >= 0x21 && c <= 0x7E && std::string_view("\\#\"<>`{}|^").find(c) == std::string_view::npos;
}

// Only text is lowered, so end must come in lower case: "A.PNG" ends in ".png".
bool EndsWith(std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[text.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i])
            return false;
    }
    return true;
}

// The folders of a relative path (with their trailing "/", empty at the top)
// and its last segment.
std::pair<std::string, std::string> SplitLast(const std::string &relative)
{
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string::npos)
        return {{}, relative};
    return {relative.substr(0, slash + 1), relative.substr(slash + 1)};
}

} // namespace

std::string TellaneServicePathForLog(const std::string &servicePath)
{
    constexpr std::size_t kShown = 200;
    return Cp949ByteLength(servicePath) <= kShown ? servicePath : Cp949Cut(servicePath, kShown) + "...";
}

std::optional<std::string> TellanePictureRelativePath(std::string_view servicePath)
{
    if (servicePath.size() < 2 || servicePath.size() > kMaxPathBytes || servicePath.front() != '/')
        return std::nullopt;
    std::size_t segments = 0;
    std::size_t start = 1;
    // The <= gives a trailing slash its empty last segment, which is then refused: in "/a/" start
    // reaches 3, the path's size, and the segment there is empty.
    while (start <= servicePath.size()) {
        std::size_t end = servicePath.find('/', start);
        if (end == std::string_view::npos)
            end = servicePath.size();
        const std::string_view segment = servicePath.substr(start, end - start);
        // Refusing ".." keeps the result from climbing out of the store's folder. The count goes
        // up only for a segment that passed the other tests, and the 17th ends the walk.
        if (segment.empty() || segment == "." || segment == ".." || segment.size() > kMaxSegmentBytes ||
            ++segments > kMaxSegments)
            return std::nullopt;
        for (const char c : segment)
            if (!AllowedPathByte(c))
                return std::nullopt;
        start = end + 1;
    }
    return std::string(servicePath.substr(1));
}

std::string TellanePictureExtension(std::string_view bytes)
{
    // substr shortens itself to what is there, so a body with fewer bytes than a signature simply
    // fails to match.
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
        return ".png";
    if (bytes.substr(0, 3) == "\xFF\xD8\xFF")
        return ".jpg";
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")
        return ".gif";
    if (bytes.substr(0, 2) == "BM" && bytes.size() > 2)
        return ".bmp";
    return {};
}

std::string TellanePictureFileName(const std::string &segment, const std::string &extension)
{
    // The bytes decide, not the name: a "cat.png" that holds a JPEG becomes "cat.png.jpg", while
    // "cat.jpeg" stays as it is.
    if (EndsWith(segment, extension) || (extension == ".jpg" && EndsWith(segment, ".jpeg")))
        return segment;
    return segment + extension;
}

CTellanePictureStore::CTellanePictureStore(std::string folder, TellaneLogHook log, std::size_t maxBytes)
    : m_folder(std::move(folder)), m_log(std::move(log)), m_maxBytes(maxBytes)
{
}

std::string CTellanePictureStore::LocalPath(const std::string &servicePath, const Fetch &fetch)
{
    if (servicePath.empty())
        return {};
    // Held through the fetch as well, so two threads asking for one picture don't both fetch it.
    // The fetch must not call back into this store: the mutex is not recursive.
    const std::lock_guard lock(m_mutex);
    if (const auto it = m_known.find(servicePath); it != m_known.end())
        return it->second;
    if (m_refused.count(servicePath) != 0)
        return {};
    const std::optional<std::string> relative = TellanePictureRelativePath(servicePath);
    if (!relative) {
        Refuse(servicePath, "the path names no file of the service's pictures");
        return {};
    }
    std::string local = FindStored(*relative);
    if (local.empty())
        local = Store(servicePath, *relative, fetch);
    // Only a success is remembered here. A failure that didn't go through Refuse leaves no trace,
    // so the next call tries again.
    if (!local.empty())
        m_known.emplace(servicePath, local);
    return local;
}

std::string CTellanePictureStore::StoredPath(const std::string &servicePath)
{
    const std::optional<std::string> relative = TellanePictureRelativePath(servicePath);
    if (!relative)
        return {};
    const std::lock_guard lock(m_mutex);
    // Looks on the disk even when the path is known, which is how a vanished file gets noticed;
    // LocalPath answers known paths from memory alone.
    std::string local = FindStored(*relative);
    // A file someone removed is fetched again once the service answers.
    if (local.empty())
        m_known.erase(servicePath);
    else
        m_known.insert_or_assign(servicePath, local);
    return local;
}

std::string CTellanePictureStore::FindStored(const std::string &relative) const
{
    const auto [folders, segment] = SplitLast(relative);
    // The kind is not known from the service path, so each name Store could have chosen is tried:
    // for "cat", first "cat.png", then "cat.jpg" and so on.
    for (const char *extension : kExtensions) {
        const std::string path = m_folder + "/" + folders + TellanePictureFileName(segment, extension);
        // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. The
        // checks below use the descriptor, so they all speak of the same file.
        fileutil::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
            st.st_size <= 0 || static_cast<std::size_t>(st.st_size) > m_maxBytes)
            continue;
        char head[kSignatureBytes];
        ssize_t n;
        do
            n = ::read(fd.get(), head, sizeof head);
        while (n < 0 && errno == EINTR);
        // The content must still match the extension being tried, else the file is passed over and
        // the next name gets its turn.
        if (n <= 0 || TellanePictureExtension(std::string_view(head, static_cast<std::size_t>(n))) != extension)
            continue;
        // Someone may have opened it to others since.
        if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0600) != 0)
            continue;
        return path;
    }
    return {};
}

std::string CTellanePictureStore::Store(const std::string &servicePath, const std::string &relative, const Fetch &fetch)
{
    // An empty fetch yields a default outcome, since calling an empty std::function would throw.
    const TellaneHttpOutcome outcome = fetch ? fetch(servicePath) : TellaneHttpOutcome{};
    if (!outcome.answered) {
        TellaneWarn(m_log, "GetMmsData: picture " + TellaneServicePathForLog(servicePath) + " not fetched (" +
                               (outcome.error.empty() ? std::string("no answer") : outcome.error) +
                               "); it shows as missing");
        return {};
    }
    // Tested before the status, so an answer over the limit is refused for good whatever its
    // status, while other statuses than 200 only warn and may be asked again.
    if (outcome.tooLarge) {
        Refuse(servicePath, "larger than " + std::to_string(m_maxBytes) + " bytes");
        return {};
    }
    if (outcome.status != 200) {
        TellaneWarn(m_log, "GetMmsData: picture " + TellaneServicePathForLog(servicePath) + " not fetched (HTTP " +
                               std::to_string(outcome.status) + "); it shows as missing");
        return {};
    }
    const std::string extension = TellanePictureExtension(outcome.body);
    if (extension.empty()) {
        Refuse(servicePath, "its " + std::to_string(outcome.body.size()) + " bytes are no picture");
        return {};
    }
    const auto [folders, segment] = SplitLast(relative);
    const std::string path = m_folder + "/" + folders + TellanePictureFileName(segment, extension);
    if (!fileutil::MakePrivateFolder(m_folder) || !fileutil::ReplaceFile(path, outcome.body)) {
        // Saved at once, because building the log text could change errno.
        const int error = errno;
        TellaneWarn(m_log, "GetMmsData: picture " + TellaneServicePathForLog(servicePath) + " not written to " + path +
                               " (" + std::strerror(error) + "); it shows as missing");
        return {};
    }
    TellaneLog(m_log, TellaneLogLevel::Info,
               "GetMmsData: picture " + TellaneServicePathForLog(servicePath) + " kept as " + path + " (" +
                   std::to_string(outcome.body.size()) + " bytes)");
    return path;
}

void CTellanePictureStore::Refuse(const std::string &servicePath, const std::string &why)
{
    // Nothing takes a path out of this set, so a refusal lasts as long as the store object.
    m_refused.insert(servicePath);
    TellaneWarn(m_log, "GetMmsData: picture " + TellaneServicePathForLog(servicePath) + " refused: " + why +
                           "; it shows as missing");
}
