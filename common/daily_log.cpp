/*
 * Turns an event into one stamped line and appends it to the file of its local day. Write asks the
 * clock once and uses that time for the file name, the free-space look and the stamp, so the three
 * agree across midnight; then it escapes, cuts, stamps and appends. WriteF and VWriteF format and
 * hand over to Write. The enabled flag and the free-space state are atomics, but the folder,
 * clock, probe and handler are plain members, to be set before other threads write.
 */
#include "daily_log.h"

#include "FileLock.h"
#include "PrivateFiles.h"
#include "UniqueFd.h"
#include "cp949.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <vector>

namespace {

std::tm LocalTm(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    // localtime_r fills the caller's own tm; localtime would share one static buffer between the
    // logging threads.
    localtime_r(&t, &tm);
    return tm;
}

int Millis(std::chrono::system_clock::time_point when)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // The second remainder keeps a time before the epoch within 0 to 999: -1 ms gives -1, then
    // 999.
    return static_cast<int>(((ms % 1000) + 1000) % 1000);
}

}  // namespace

std::string StringFormatV(const char* format, va_list args)
{
    va_list copy;
    // A pass of vsnprintf uses up its argument list, so the first one gets the copy and args stays
    // whole for the second.
    va_copy(copy, args);
    char small[512];
    const int needed = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (needed < 0)
        return {};
    // needed leaves out the closing zero: 511 bytes still fit in small, while 512 need the vector,
    // made 513 long.
    if (static_cast<size_t>(needed) < sizeof(small))
        return std::string(small, static_cast<size_t>(needed));
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(needed));
}

std::string StringFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = StringFormatV(format, args);
    va_end(args);
    return s;
}

std::string LogMask(std::string_view secret)
{
    // Two characters, not two bytes: never cut a Korean syllable in half.
    size_t i = 0;
    // Bytes of the form 10xxxxxx continue a character: for "홍길동" i stops at 3, then at 6, and
    // those 6 bytes are kept.
    for (int chars = 0; chars < 2 && i < secret.size(); ++chars) {
        ++i;
        while (i < secret.size() && (static_cast<unsigned char>(secret[i]) & 0xC0) == 0x80)
            ++i;
    }
    if (i >= secret.size())
        return std::string(secret);
    return std::string(secret.substr(0, i)) + "~";
}

std::string LogLength(std::string_view secret) { return "(len=" + std::to_string(secret.size()) + ")"; }

CDailyLog::CDailyLog(std::string programFolder, std::string filePrefix)
    : m_strProgramFolder(std::move(programFolder)), m_strFilePrefix(std::move(filePrefix)),
      m_clock([] { return std::chrono::system_clock::now(); }), m_freeSpace(&CDailyLog::FreeBytesOf)
{
}

std::optional<uint64_t> CDailyLog::FreeBytesOf(const std::string& folder)
{
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
}

bool CDailyLog::HasRoomForLine(std::chrono::system_clock::time_point now, const std::string& path)
{
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // A look at 10000 ms sets the next to 11000 and holds from 10000 to 10999; a time below 10000
    // means the clock went back. The starting 0 makes the first line look.
    const int64_t nextLookMs = m_nextLookMs.load();
    // A clock set back looks again too.
    if (nowMs >= nextLookMs || nowMs < nextLookMs - kFreeSpaceLookInterval.count()) {
        const std::optional<uint64_t> free = m_freeSpace ? m_freeSpace(m_strProgramFolder + "Log") : std::nullopt;
        // A missing probe or one without an answer counts as room enough, so the line is tried.
        m_bShortOfSpace.store(free && *free < kFreeSpaceReserveBytes);
        m_nextLookMs.store(nowMs + kFreeSpaceLookInterval.count());
    }
    if (m_bShortOfSpace.load()) {
        // exchange gives back the old value, so only the line that begins a shortage sets its
        // start time and clears the count, before being counted itself.
        if (!m_bHeldForSpace.exchange(true)) {
            m_heldSinceMs.store(nowMs);
            m_nHeldLines.store(0);
        }
        m_nHeldLines.fetch_add(1);
        return false;
    }
    // Only one thread sees true here, so the note is written once, ahead of the line that found
    // room. It goes straight to AppendLine, since Write would come back into this method.
    if (m_bHeldForSpace.exchange(false)) {
        const std::chrono::system_clock::time_point since{std::chrono::milliseconds(m_heldSinceMs.load())};
        const std::tm tm = LocalTm(since);
        const std::string note =
            StringFormat("CDailyLog::Write() WARN. 디스크 여유 공간이 %llu MB 미만이어서 %02d:%02d:%02d부터 로그 "
                         "%llu줄을 기록하지 않았음.",
                         static_cast<unsigned long long>(kFreeSpaceReserveBytes / (1024 * 1024)), tm.tm_hour,
                         tm.tm_min, tm.tm_sec, static_cast<unsigned long long>(m_nHeldLines.load()));
        AppendLine(path, FormatLine(now, note));
    }
    return true;
}

void CDailyLog::SetProgramFolder(std::string programFolder) { m_strProgramFolder = std::move(programFolder); }

std::string CDailyLog::CutText(std::string text)
{
    if (Cp949ByteLength(text) <= kMaxTextBytes)
        return text;
    return Cp949Cut(text, kMaxTextBytes - 3) + "...";
}

std::string CDailyLog::EscapeText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Only these bytes can begin something written otherwise; the runs
    // between them are copied whole (a history's download writes tens of
    // thousands of lines of statements).
    const auto mayEscape = [](unsigned char c) { return c < 0x20 || c == 0x7F || c == 0xC2 || c == 0xE2; };
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t runBegin = i;
        while (i < text.size() && !mayEscape(static_cast<unsigned char>(text[i])))
            ++i;
        out.append(text.data() + runBegin, i - runBegin);
        if (i == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        // A byte past the end reads as 0, which completes none of the sequences below, so a C2 or
        // E2 that ends the text is copied as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            // The high half comes first: byte 0x1B becomes "\x1b".
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F, the second set of control characters (NEL
            // among them, a line break to some readers).
            out += "\\u00";
            out += kHex[next >> 4];
            out += kHex[next & 0x0F];
            // Skips the second byte; the step at the loop's end skips the first.
            ++i;
        } else if (c == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {
            // U+2028 and U+2029, the line and paragraph separators.
            out += third == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            // A C2 or E2 of an ordinary character goes in alone and its other bytes follow in the
            // next run, as with C2 B0.
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

std::string CDailyLog::FormatLine(std::chrono::system_clock::time_point when, std::string_view text)
{
    const std::tm tm = LocalTm(when);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "[%02d:%02d:%02d %03d] ", tm.tm_hour, tm.tm_min, tm.tm_sec, Millis(when));
    std::string line(stamp);
    line.append(text);
    line.append("\r\n");
    return line;
}

std::string CDailyLog::FilePathFor(std::chrono::system_clock::time_point when) const
{
    const std::tm tm = LocalTm(when);
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give 2026-12.
    std::snprintf(name, sizeof(name), "_%04d-%02d-%02d.txt", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return m_strProgramFolder + "Log/" + m_strFilePrefix + name;
}

bool CDailyLog::CreateLogFolder() const
{
    return fileutil::MakePrivateFolder(m_strProgramFolder + "Log");
}

bool CDailyLog::AppendLine(const std::string& path, const std::string& line) const
{
    // O_APPEND places the write at the end the file has at that moment, which may have moved while
    // this writer waited for the lock.
    const fileutil::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    // Another writer (a thread, the data layer, the launcher) may be
    // appending right now: wait for it instead of dropping the line.
    // Closing the descriptor releases the lock.
    return fd.get() >= 0 && fileutil::LockExclusive(fd.get()) && fileutil::WriteAll(fd.get(), line);
}

void CDailyLog::Write(std::string_view text)
{
    if (!IsEnabled())
        return;
    const auto now = m_clock();
    const std::string path = FilePathFor(now);
    if (!HasRoomForLine(now, path))
        return;
    // Escaping comes first because it lengthens the text: a line break grows to two characters,
    // and a text cut before that could pass kMaxTextBytes again.
    const std::string cut = CutText(EscapeText(text));
    if (AppendLine(path, FormatLine(now, cut))) {
        m_bWroteOnce.store(true);
        return;
    }
    // The disk may have filled up since the last look: the next line looks.
    m_nextLookMs.store(0);
    // The exchange stands last so that the single report is not used up while no handler is set. A
    // line held back for space returned earlier and never gets here.
    if (m_onOpenFailure && !m_bWroteOnce.load() && !m_bReportedOnce.exchange(true))
        m_onOpenFailure(path, cut);
}

void CDailyLog::VWriteF(const char* format, va_list args)
{
    // Asked here as well as in Write, so that a disabled log does not spend time on formatting.
    if (!IsEnabled())
        return;
    Write(StringFormatV(format, args));
}

void CDailyLog::WriteF(const char* format, ...)
{
    if (!IsEnabled())
        return;
    va_list args;
    va_start(args, format);
    VWriteF(format, args);
    va_end(args);
}
