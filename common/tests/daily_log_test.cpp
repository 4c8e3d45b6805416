/*
 * Drives CDailyLog against real files and reads the bytes back. Each fixture test gets an empty
 * temporary directory and builds a log on it; the log writes nothing until SetEnabled(true), and
 * no line lands unless the folder "Log" is there. A clock or a free space probe set on the log
 * captures local variables by reference, so changing such a variable between two writes moves time
 * or fills the disk for the next line. The plain tests at the end check the text helpers that
 * mask, measure and convert what goes into a line.
 */
#include "cp949.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DailyLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same moment, in one
        // process or several, out of each other's directory.
        m_dir = fs::temp_directory_path() /
                ("hv_log_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers of an earlier run that never reached
        // TearDown are cleared before the directory is made.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The log is given its folder with the slash at the end, and "Log" is joined straight on
        // to it, as the probed folder in the free space test shows.
        m_folder = m_dir.string() + "/";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string
    // and no error, so a missing log shows up as a failed comparison with the expected text.
    static std::string ReadAll(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    // Builds the moment from local wall clock fields, because the stamps and file names are in
    // local time; the expected texts then hold in whatever zone the machine is set to. struct tm
    // counts years from 1900 and months from 0, so 2026-03-07 becomes 126, 2, 7. The -1 lets
    // mktime find out about summer time, and the milliseconds are added afterwards since time_t
    // here carries whole seconds.
    static std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h, int mi, int s, int ms)
    {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        tm.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
    }

    fs::path m_dir;
    std::string m_folder;
};

TEST_F(DailyLogTest, WritesTheStampedLineIntoTheDatedFile)
{
    fs::create_directory(m_dir / "Log");
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    log.SetClock([&] { return LocalTime(2026, 3, 7, 9, 5, 4, 32); });
    // The string LogMask returns lives until the end of this full statement, so its c_str() is
    // still valid while WriteF formats the line.
    log.WriteF("CHalvickDlg::OnInitDialog() nRet=%d, id=%s", 7, LogMask("abcdef").c_str());
    EXPECT_EQ(ReadAll(m_dir / "Log" / "HalvickLog_2026-03-07.txt"),
              "[09:05:04 032] CHalvickDlg::OnInitDialog() nRet=7, id=ab~\r\n");
}

TEST_F(DailyLogTest, SwitchedOffTouchesNothing)
{
    // SetEnabled is not called: a new log starts switched off. The second write has a folder to go
    // to, so there only the switch can be what keeps the file away.
    CDailyLog log(m_folder, "HalvickLog");
    log.Write("nothing");
    EXPECT_FALSE(fs::exists(m_dir / "Log"));
    fs::create_directory(m_dir / "Log");
    log.Write("nothing");
    EXPECT_TRUE(fs::is_empty(m_dir / "Log"));
}

TEST_F(DailyLogTest, MidnightStartsTheNextDaysFile)
{
    fs::create_directory(m_dir / "Log");
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    // The two moments are one millisecond apart. The file is chosen from the clock at each write,
    // not once when the log is made, so the same object moves on to the new date by itself.
    auto when = LocalTime(2026, 12, 31, 23, 59, 59, 999);
    log.SetClock([&] { return when; });
    log.Write("last of the year");
    when = LocalTime(2027, 1, 1, 0, 0, 0, 0);
    log.Write("first of the year");
    EXPECT_EQ(ReadAll(m_dir / "Log" / "HalvickLog_2026-12-31.txt"), "[23:59:59 999] last of the year\r\n");
    EXPECT_EQ(ReadAll(m_dir / "Log" / "HalvickLog_2027-01-01.txt"), "[00:00:00 000] first of the year\r\n");
}

TEST_F(DailyLogTest, LongTextsAreCutWithoutSplittingACharacter)
{
    // The limit is counted in CP949 bytes, where a syllable takes 2, though the strings are UTF-8,
    // where it takes 3. A text of 5199 bytes passes whole; a longer one keeps at most 5196 and
    // gets three dots, 5199 again.
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string ascii6000(6000, 'x');
    // 2600 syllables are 5200 bytes in CP949: one too many.
    std::string korean;
    for (int i = 0; i < 2600; ++i)
        korean += "가";
    std::string koreanCut;  // 2598 syllables: 5196 bytes
    for (int i = 0; i < 2598; ++i)
        koreanCut += "가";
    // Dropping 3 UTF-8 bytes takes off one syllable and leaves 2597, or 5194 bytes in CP949. With
    // the "a" that is 5195; one more syllable would end at 5197, past the 5196 that may stay, so
    // the result with its dots is 5198 bytes.
    const std::string koreanCutAfterA = koreanCut.substr(0, koreanCut.size() - 3);  // 1 + 5194 bytes
    const Case cases[] = {
        {ascii6000, std::string(5196, 'x') + "..."},
        {std::string(5199, 'y'), std::string(5199, 'y')},
        {korean, koreanCut + "..."},
        {"a" + korean, "a" + koreanCutAfterA + "..."},  // the 5196th byte would split a syllable
    };
    for (const auto& c : cases) {
        const std::string cut = CDailyLog::CutText(c.text);
        // Compared inside EXPECT_TRUE so that a failure prints the length and not thousands of
        // characters.
        EXPECT_TRUE(cut == c.expected) << "cut to " << Cp949ByteLength(cut) << " bytes";
        EXPECT_LE(Cp949ByteLength(cut), CDailyLog::kMaxTextBytes);
    }
}

TEST_F(DailyLogTest, EveryEntryIsOneLineWithItsControlCharactersEscaped)
{
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {std::string("event\0name", 10), "event\\x00name"},
        {"WARN. parser: line 3\n  expected '}'\r\nend", "WARN. parser: line 3\\n  expected '}'\\r\\nend"},
        {"a\tb\x1b[31mred\x7f", "a\\tb\\x1b[31mred\\x7f"},
        // NEL and the line separator are line breaks to some readers.
        {"x\xc2\x85y\xe2\x80\xa8z\xe2\x80\xa9", "x\\u0085y\\u2028z\\u2029"},
        {"홍길동 01012345678 ☎ é", "홍길동 01012345678 ☎ é"},
        {"경로\\이름", "경로\\이름"},
        // The lead bytes of those, before other characters or at the end.
        {"90\xc2\xb0 \xe2\x80", "90\xc2\xb0 \xe2\x80"},
    };
    fs::create_directory(m_dir / "Log");
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    log.SetClock([&] { return LocalTime(2026, 3, 7, 9, 5, 4, 32); });
    // The clock stands still, so every entry carries the same stamp and lands in the same file.
    // Comparing the whole file at the end also proves that no entry added a line of its own.
    std::string expected;
    for (const Case& c : cases) {
        EXPECT_EQ(CDailyLog::EscapeText(c.text), c.written);
        log.Write(c.text);
        expected += "[09:05:04 032] " + c.written + "\r\n";
    }
    // A value that a format puts in is escaped just as well.
    log.WriteF("CTellaneService::OnEvent() name=%s", "Login\nforged line");
    expected += "[09:05:04 032] CTellaneService::OnEvent() name=Login\\nforged line\r\n";
    EXPECT_EQ(ReadAll(m_dir / "Log" / "HalvickLog_2026-03-07.txt"), expected);
}

TEST_F(DailyLogTest, TheLogFolderAndItsFilesArePrivate)
{
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    // CreateLogFolder makes the folder here in place of the test. The modes expected are 0700 for
    // the folder and 0600 for the files in it.
    ASSERT_TRUE(log.CreateLogFolder());
    EXPECT_EQ(fs::status(m_dir / "Log").permissions(), fs::perms::owner_all);
    log.Write("line");
    for (const auto& entry : fs::directory_iterator(m_dir / "Log"))
        EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write) << entry.path();

    // One an earlier run left open to others is closed again.
    fs::permissions(m_dir / "Log", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    // For a folder that already exists the call must still succeed and also take the rights of
    // group and others away, here from 0755 back to 0700.
    ASSERT_TRUE(log.CreateLogFolder());
    EXPECT_EQ(fs::status(m_dir / "Log").permissions(), fs::perms::owner_all);
}

TEST_F(DailyLogTest, MissingFolderDropsTheLineAndReportsOnlyOnce)
{
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    int reports = 0;
    std::string reportedPath;
    // Both writes fail, since there is no folder, but the handler runs for the first one only; a
    // long run without a folder would otherwise report once a line.
    log.SetOpenFailureHandler([&](const std::string& path, const std::string&) {
        ++reports;
        reportedPath = path;
    });
    log.Write("one");
    log.Write("two");
    EXPECT_EQ(reports, 1);
    // The path is checked only up to the date, because this test runs on the real clock.
    EXPECT_NE(reportedPath.find("/Log/HalvickLog_"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "Log"));  // the writer never creates the folder
}

TEST_F(DailyLogTest, NoReportWhenTheFolderGoesAwayAfterAGoodLine)
{
    fs::create_directory(m_dir / "Log");
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    int reports = 0;
    log.SetOpenFailureHandler([&](const std::string&, const std::string&) { ++reports; });
    // This line makes the difference to the test before: once a line has been written, a later
    // failure to open the file stays silent.
    log.Write("fine");
    fs::remove_all(m_dir / "Log");
    log.Write("lost");
    EXPECT_EQ(reports, 0);
}

TEST_F(DailyLogTest, ConcurrentWritersLoseAndInterleaveNoLine)
{
    fs::create_directory(m_dir / "Log");
    // Two objects share one file, so a lock held inside one object would not be enough to keep
    // their lines apart. Threads with an odd number write through the first and the others through
    // the second.
    CDailyLog first(m_folder, "HalvickLog");
    CDailyLog second(m_folder, "HalvickLog");  // the data layer's own writer
    first.SetEnabled(true);
    second.SetEnabled(true);
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    const std::string payload(300, 'p');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop goes on changing t while the
        // threads run; the rest outlives them because they are joined below.
        threads.emplace_back([&, t] {
            CDailyLog& log = (t % 2) ? first : second;
            for (int i = 0; i < kLines; ++i)
                log.WriteF("T%d L%d %s", t, i, payload.c_str());
        });
    }
    for (auto& th : threads)
        th.join();

    std::set<std::string> seen;
    // On the real clock a run across midnight leaves two dated files, so the lines are gathered
    // from whatever files the folder holds.
    for (const auto& entry : fs::directory_iterator(m_dir / "Log")) {
        std::istringstream in(ReadAll(entry.path()));
        // The pattern has to match a whole line, so a piece of another line inside it fails. The
        // \r stays in it because getline takes off only the \n.
        const std::regex line(R"(\[\d\d:\d\d:\d\d \d\d\d\] (T\d+ L\d+) p{300}\r)");
        std::string l;
        while (std::getline(in, l)) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(l, m, line)) << l.substr(0, 80);
            // A thread and line number may turn up once: a repeated line fails here, and a lost
            // one fails the count below, which wants 8 * 300 = 2400.
            EXPECT_TRUE(seen.insert(m[1]).second);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

TEST_F(DailyLogTest, BelowTheFreeSpaceReserveLinesStopAndOneLineSaysSoWhenThereIsRoomAgain)
{
    fs::create_directory(m_dir / "Log");
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    int second = 0;
    log.SetClock([&] { return LocalTime(2026, 3, 7, 9, 0, second, 0); });
    uint64_t free = 0;
    std::string probed;
    // The probe stands in for the file system and also records which folder it was asked about.
    log.SetFreeSpaceProbe([&](const std::string &folder) {
        probed = folder;
        return std::optional<uint64_t>(free);
    });
    struct Step {
        uint64_t free;
        const char *text;
    };
    const uint64_t reserve = CDailyLog::kFreeSpaceReserveBytes;
    // The threshold is inclusive: exactly the reserve is enough to write, one byte less is not.
    // Lines b, c and d are held from second 2 on, so the note at second 5 counts 3; g alone is
    // held at second 7, so the note at second 8 counts 1. The count starts afresh after each note.
    const Step steps[] = {
        {reserve, "a"},          // the reserve itself is free: written
        {reserve - 1, "b"},      // held from here (09:00:02)
        {1000, "c"},
        {0, "d"},
        {reserve + 4096, "e"},   // room again: the note, then the line
        {reserve * 4, "f"},
        {reserve - 4096, "g"},   // held again, told again
        {reserve, "h"},
    };
    for (const Step &step : steps) {
        // Each line comes a full second after the one before, so each takes a new look at the free
        // space and none relies on an earlier result.
        ++second;
        free = step.free;
        log.Write(step.text);
    }
    EXPECT_EQ(probed, m_folder + "Log");
    // The path depends on the date alone, so second 0 of the same day finds the file that all the
    // steps wrote.
    const std::string text = ReadAll(log.FilePathFor(LocalTime(2026, 3, 7, 9, 0, 0, 0)));
    EXPECT_EQ(text,
              "[09:00:01 000] a\r\n"
              "[09:00:05 000] CDailyLog::Write() WARN. 디스크 여유 공간이 50 MB 미만이어서 09:00:02부터 로그 3줄을 "
              "기록하지 않았음.\r\n"
              "[09:00:05 000] e\r\n"
              "[09:00:06 000] f\r\n"
              "[09:00:08 000] CDailyLog::Write() WARN. 디스크 여유 공간이 50 MB 미만이어서 09:00:07부터 로그 1줄을 "
              "기록하지 않았음.\r\n"
              "[09:00:08 000] h\r\n");
}

// The free space is looked at once a second, not a line: the lines in
// between take what the last look found. A line that could not be written
// makes the next one look again, and so does a clock set back.
TEST_F(DailyLogTest, TheFreeSpaceIsLookedAtOnceASecondAndAfterALineThatFailed)
{
    CDailyLog log(m_folder, "HalvickLog");
    log.SetEnabled(true);
    int ms = 0;
    // The offset is signed: -5000 puts the clock at 08:59:55, still the same day, so one path
    // serves for all steps.
    log.SetClock([&] { return LocalTime(2026, 3, 7, 9, 0, 0, 0) + std::chrono::milliseconds(ms); });
    uint64_t free = CDailyLog::kFreeSpaceReserveBytes * 2;
    int nLooks = 0;
    log.SetFreeSpaceProbe([&](const std::string &) {
        ++nLooks;
        return std::optional<uint64_t>(free);
    });
    const uint64_t low = CDailyLog::kFreeSpaceReserveBytes - 1;
    const uint64_t high = CDailyLog::kFreeSpaceReserveBytes * 2;
    struct Step {
        int ms;             // the clock at the line
        uint64_t free;      // what a look would find
        bool bFolder;       // whether the folder "Log" is there
        bool bLooks;        // whether the line looks at the free space
        const char *written; // the line's text when it was written, or null
    };
    // The look at 0 holds through 999, which is why b and c are written on a disk already low. The
    // look at 1000 finds that out and holds two lines, and the one at 2000 lets d through. The
    // failed line at 2001 makes 2002 look after one millisecond, and the failure at 2002 does the
    // same for 2003. At -5000 the last look lies in the future, so it no longer counts.
    const Step steps[] = {
        {0, high, true, true, "a"},
        {10, low, true, false, "b"},      // the disk filled: seen at the next look
        {999, low, true, false, "c"},
        {1000, low, true, true, nullptr}, // a second on: held
        {1500, high, true, false, nullptr},
        {2000, high, true, true, "d"},    // room again: the note, then the line
        {2001, high, false, false, nullptr}, // the folder gone: not written
        {2002, high, false, true, nullptr},  // so the next line looks
        {2003, high, true, true, "e"},
        {2004, high, true, false, "f"},
        {-5000, high, true, true, "g"},   // the clock set back
        {-4999, high, true, false, "h"},
    };
    const std::string path = log.FilePathFor(LocalTime(2026, 3, 7, 9, 0, 0, 0));
    std::string expected, text;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.ms);
        if (step.bFolder) {
            fs::create_directories(m_dir / "Log");
        } else if (fs::exists(m_dir / "Log")) {
            // What was written so far goes with the folder.
            text += ReadAll(path);
            fs::remove_all(m_dir / "Log");
        }
        ms = step.ms;
        free = step.free;
        // The looks are compared before and after the one write, so an extra or a missing look is
        // pinned to its own step.
        const int nLooksBefore = nLooks;
        log.Write(step.written ? step.written : "dropped");
        EXPECT_EQ(nLooks - nLooksBefore, step.bLooks ? 1 : 0);
        // Expected pieces begin at the bracket that closes the stamp, which leaves the time out of
        // the comparison.
        if (step.written)
            expected += std::string("] ") + step.written + "\r\n";
    }
    text += ReadAll(path);
    std::string written;
    // Cuts each line from the end of its stamp through its \r\n, to match the pieces built above.
    // The note about held lines also carries a stamp, so it is picked out by its WARN and checked
    // separately below.
    for (size_t at = text.find("] "); at != std::string::npos; at = text.find("] ", at + 1)) {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end + 2 - at);
        if (line.find("WARN") == std::string::npos)
            written += line;
    }
    EXPECT_EQ(written, expected);
    EXPECT_NE(text.find("09:00:01부터 로그 2줄을 기록하지 않았음."), std::string::npos) << text;
}

// The same on a real small file system, when this machine lets the test
// mount one (root in a container may not).
TEST_F(DailyLogTest, OnASmallFileSystemTheLogLeavesTheReserveFree)
{
    const fs::path mount = m_dir / "fs";
    fs::create_directory(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64m") != 0)
        GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
    // Unmounts on every way out of the test. It has to happen before TearDown, whose remove_all
    // could not delete a directory that is still a mount point; MNT_DETACH lets it go through even
    // while something in it is in use.
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{mount};
    fs::create_directory(mount / "Log");
    const std::string folder = mount.string() + "/";
    // 20 MB taken leaves 44 MB: below the reserve.
    {
        std::ofstream filler(mount / "filler", std::ios::binary);
        const std::string mb(1024 * 1024, 'x');
        for (int i = 0; i < 20; ++i)
            filler << mb;
    }
    CDailyLog log(folder, "HalvickLog");
    log.SetEnabled(true);
    // The free space is looked at once a second: the clock moves on past
    // the next look once there is room.
    std::chrono::seconds ahead{0};
    log.SetClock([&] { return std::chrono::system_clock::now() + ahead; });
    // No probe is set, so the log asks the real file system. All 1000 lines are held, and the file
    // is not even created.
    for (int i = 0; i < 1000; ++i)
        log.Write(std::string(1000, 'y'));
    const std::string path = log.FilePathFor(std::chrono::system_clock::now());
    EXPECT_FALSE(fs::exists(path));

    fs::remove(mount / "filler");
    // Two seconds put the next write past the one second for which the last look counts; without
    // the jump it could still be held by the old result.
    ahead = std::chrono::seconds(2);
    log.Write("room again");
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("로그 1000줄을 기록하지 않았음."), std::string::npos) << text;
    EXPECT_NE(text.find("] room again\r\n"), std::string::npos) << text;
}

TEST(LogMaskTest, KeepsTwoCharactersThenATilde)
{
    struct Case {
        std::string in, out;
    };
    // The two characters kept are characters, not bytes: the Korean name keeps two syllables, 6
    // bytes of UTF-8. Texts of two characters or fewer get no tilde, since nothing of them was
    // left out.
    const Case cases[] = {{"hvuser01", "hv~"}, {"ab", "ab"}, {"a", "a"}, {"", ""}, {"홍길동", "홍길~"}};
    for (const auto& c : cases)
        EXPECT_EQ(LogMask(c.in), c.out) << c.in;
}

TEST(LogLengthTest, ShowsNoCharacterOfTheSecret)
{
    // The hyphens count too: 32 digits and 4 hyphens make 36.
    EXPECT_EQ(LogLength("6F1C2A9E-3B47-4D85-9E0A-7C5B1D2E8F34"), "(len=36)");
    EXPECT_EQ(LogLength("비번"), "(len=6)"); // bytes of UTF-8
    EXPECT_EQ(LogLength(""), "(len=0)");
}

TEST(Cp949Test, CountsConvertsAndCuts)
{
    EXPECT_EQ(Cp949ByteLength("abc"), 3u);
    // Two syllables of 2 bytes and three letters make 7. A cut at 3 keeps one syllable, as the
    // second would end at byte 4, and a cut of "a성명" at 2 keeps only the letter.
    EXPECT_EQ(Cp949ByteLength("성명abc"), 7u);
    EXPECT_EQ(Cp949Cut("성명abc", 3), "성");
    EXPECT_EQ(Cp949Cut("a성명", 2), "a");
    const std::string cp = Utf8ToCp949("홍길동 010");
    EXPECT_EQ(cp.size(), 10u);
    EXPECT_EQ(Cp949ToUtf8(cp).value_or(""), "홍길동 010");
    // Bytes that are not CP949 give no value at all, whereas in the other direction a character
    // CP949 lacks, such as the emoji, becomes a single question mark.
    EXPECT_FALSE(Cp949ToUtf8("\xFF\xFF").has_value());
    EXPECT_EQ(Utf8ToCp949("a😀b"), "a?b");
}

}  // namespace
