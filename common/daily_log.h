// The daily log that every deliverable writes: one file a day under the
// folder "Log" of the program folder, one line an event:
//   "[hh:mm:ss mmm] text\r\n"
// The text never spreads over more than its line: its control characters
// (line breaks among them, whether from a format or from a value that came
// from outside) are written as escapes ("\n", "\r", "\t", "\x00", "\u0085"),
// so that no value can break an entry up or forge another.
// Each line is appended by opening, locking, writing and closing the file, so
// that several writer objects, threads and processes can share one file
// without interleaving or losing lines.
// The log never takes the space the program's data needs: while the file
// system of the folder "Log" has less than a fixed reserve free, lines are
// dropped, and the first line written once there is room again says so. The
// free space is looked at once a second, and again right after a line could
// not be written, not for every line: a long step writes tens of thousands.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CDailyLog {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // (full file path, formatted text) of the line that could not be written.
    using OpenFailureHandler = std::function<void(const std::string&, const std::string&)>;

    // The free space below which no line is written.
    static constexpr uint64_t kFreeSpaceReserveBytes = 50ull * 1024 * 1024;
    // How long a look at the free space holds for the lines after it.
    static constexpr std::chrono::milliseconds kFreeSpaceLookInterval{1000};
    // The free bytes of the file system that holds a folder; nullopt when it
    // cannot be told (the line is then tried as usual).
    using FreeSpaceProbe = std::function<std::optional<uint64_t>(const std::string& folder)>;

    // The longest text a line carries, in code-page-949 bytes; a longer text
    // keeps its first kMaxTextBytes - 3 bytes followed by "...".
    static constexpr size_t kMaxTextBytes = 5199;

    // programFolder ends with "/"; filePrefix names the deliverable's file,
    // e.g. "HalvickLog" gives "Log/HalvickLog_2026-12-12.txt".
    CDailyLog(std::string programFolder, std::string filePrefix);

    void SetEnabled(bool enabled) { m_bEnabled.store(enabled); }
    bool IsEnabled() const { return m_bEnabled.load(); }
    void SetProgramFolder(std::string programFolder);
    const std::string& ProgramFolder() const { return m_strProgramFolder; }

    // Told once, when the first line of this writer cannot be written and no
    // line has been written before; later failures are silent.
    void SetOpenFailureHandler(OpenFailureHandler handler) { m_onOpenFailure = std::move(handler); }
    // Tests replace the clock to cross midnight.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // Tests replace the free-space probe to play a full disk.
    void SetFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }

    void Write(std::string_view text);
    void WriteF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void VWriteF(const char* format, va_list args);

    std::string FilePathFor(std::chrono::system_clock::time_point when) const;
    // Makes the folder "Log" of the program folder, private to the user (it
    // holds phone numbers); the writer itself never makes it. The lines'
    // files are private too.
    bool CreateLogFolder() const;

    static std::string CutText(std::string text);
    // The text with every control character escaped; other characters,
    // Korean among them, as they are.
    static std::string EscapeText(std::string_view text);
    static std::string FormatLine(std::chrono::system_clock::time_point when, std::string_view text);

    // The free space the statvfs of the folder reports to an unprivileged
    // writer.
    static std::optional<uint64_t> FreeBytesOf(const std::string& folder);

private:
    bool AppendLine(const std::string& path, const std::string& line) const;
    // False while the reserve is not free (the line is dropped and counted);
    // the first time there is room again, writes the line that says so.
    bool HasRoomForLine(std::chrono::system_clock::time_point now, const std::string& path);

    std::string m_strProgramFolder;
    std::string m_strFilePrefix;
    std::atomic<bool> m_bEnabled{false};
    std::atomic<bool> m_bWroteOnce{false};
    std::atomic<bool> m_bReportedOnce{false};
    OpenFailureHandler m_onOpenFailure;
    Clock m_clock;
    FreeSpaceProbe m_freeSpace;
    std::atomic<bool> m_bHeldForSpace{false};
    // When the free space is looked at next (ms since the epoch of the
    // clock), and whether the last look found it below the reserve.
    std::atomic<int64_t> m_nextLookMs{0};
    std::atomic<bool> m_bShortOfSpace{false};
    std::atomic<int64_t> m_heldSinceMs{0};
    std::atomic<uint64_t> m_nHeldLines{0};
};

// printf into a std::string.
std::string StringFormatV(const char* format, va_list args);
std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// How identifiers appear in a log: their first two characters followed by
// "~" (the whole text when it is shorter).
std::string LogMask(std::string_view secret);
// How a password, a key, a token or a stored secret appears in a log, when at
// all: "(len=N)" with its length in bytes, not one of its characters.
std::string LogLength(std::string_view secret);
