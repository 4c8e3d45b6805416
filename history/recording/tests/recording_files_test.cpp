// Safe names, new files that never overwrite, the Base64 of the service's
// files and the transcript file against a file written by hand.
#include "new_file_writer.h"
#include "record_download_item.h"
#include "record_file_names.h"
#include "recording_service_fake.h"
#include "recording_temp_dir.h"
#include "transcript_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RecordFileNames, KeepsOnlySafeCharactersAndStaysShort)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"01012345678-0212345678-20240115102030-0", "01012345678-0212345678-20240115102030-0"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"..", "_"},
        {"a\nb\tc/d\\e", "a_b_c_d_e"},
        {"홍길동(010)", "홍길동(010)"},
        {"", "_"},
        {std::string(200, 'x'), std::string(kMaxFileStemBytes, 'x')},
        // A cut never splits a syllable: 41 syllables of 3 bytes stop at 40.
        {[] {
             std::string s;
             for (int i = 0; i < 41; ++i)
                 s += "가";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i)
                 s += "가";
             return s;
         }()},
        {"\xff\xfe", "__"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SafeFileStem(c.input), c.expected) << c.input;
}

TEST(NewFileWriter, NumbersClashingNamesAndMakesMissingFolders)
{
    RecordingTempDir dir;
    const auto folder = dir.Path() / "one" / "two";
    const std::string names[] = {"rec.mp3", "rec (1).mp3", "rec (2).mp3"};
    for (int i = 0; i < 3; ++i) {
        const NewFileResult r = WriteNewFile(folder, "rec", ".mp3", "data" + std::to_string(i));
        ASSERT_TRUE(r.bOk) << r.strReason;
        EXPECT_EQ(r.path, folder / names[i]);
        EXPECT_EQ(ReadBytes(r.path), "data" + std::to_string(i));
    }
    EXPECT_EQ(ReadBytes(folder / "rec.mp3"), "data0");
}

TEST(NewFileWriter, CancelInTheMiddleLeavesNoPartialFile)
{
    RecordingTempDir dir;
    const std::string bytes(2 * 1024 * 1024, 'm');
    int asked = 0;
    const NewFileResult r = WriteNewFile(dir.Path(), "big", ".mp3", bytes, [&] { return ++asked > 2; });
    EXPECT_FALSE(r.bOk);
    EXPECT_TRUE(r.bCancelled);
    EXPECT_GT(asked, 2);
    EXPECT_TRUE(dir.Names().empty());
}

// A program ended in the middle of the write must not leave a file under
// the recording's name that looks whole, nor anything else: while the bytes
// go out, the folder shows no file at all, and afterwards it holds the whole
// file only.
TEST(NewFileWriter, TheNameShowsOnlyAWholeFile)
{
    RecordingTempDir dir;
    std::filesystem::create_directories(dir.Path() / "out");
    const std::string bytes(1024 * 1024 + 7, 'w');
    std::vector<std::vector<std::string>> seen;
    const NewFileResult r = WriteNewFile(dir.Path() / "out", "rec", ".mp3", bytes, [&] {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir.Path() / "out"))
            names.push_back(entry.path().filename().string());
        seen.push_back(names);
        return false;
    });
    ASSERT_TRUE(r.bOk) << r.strReason;
    EXPECT_EQ(r.path, dir.Path() / "out" / "rec.mp3");
    EXPECT_EQ(ReadBytes(r.path), bytes);
    ASSERT_GT(seen.size(), 2u) << "asked between the pieces";
    for (const auto &names : seen)
        EXPECT_EQ(names, std::vector<std::string>{}) << "a file of its own while it is written";
    std::vector<std::string> after;
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path() / "out"))
        after.push_back(entry.path().filename().string());
    EXPECT_EQ(after, std::vector<std::string>{"rec.mp3"});
}

TEST(NewFileWriter, FolderThatCannotBeMadeFails)
{
    RecordingTempDir dir;
    {
        std::ofstream(dir.Path() / "file") << "x";
    }
    const NewFileResult r = WriteNewFile(dir.Path() / "file" / "sub", "rec", ".mp3", "x");
    EXPECT_FALSE(r.bOk);
    EXPECT_FALSE(r.strReason.empty());
}

TEST(NewFileWriter, ShortWriteIsAFailureAndLeavesNothing)
{
    // A file size limit makes the disk refuse the rest of the file, as a
    // full disk would: the file is reported failed and removed, in a child
    // so that the limit stays there.
    RecordingTempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const NewFileResult r = WriteNewFile(dir.Path(), "rec", ".mp3", std::string(1 << 20, 'x'));
        _exit(!r.bOk && !r.strReason.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(dir.Names().empty());
}

TEST(NewFileWriter, LinkOnTheFreeNameIsNeverFollowed)
{
    RecordingTempDir dir;
    std::filesystem::create_symlink(dir.Path() / "elsewhere", dir.Path() / "rec.mp3");
    const NewFileResult r = WriteNewFile(dir.Path(), "rec", ".mp3", "x");
    ASSERT_TRUE(r.bOk) << r.strReason;
    EXPECT_EQ(r.path.filename(), "rec (1).mp3");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "elsewhere"));
}

TEST(RecordDownloadItem, DecodesTheServiceTextOrFailsWithAReason)
{
    struct Case {
        std::string base64;
        RecordFailure failure;
        std::string bytes;
    };
    const Case cases[] = {
        {"QUJDREU=", RecordFailure::None, "ABCDE"},   // 8 characters, one "=": 5 bytes
        {"QUJDRA==", RecordFailure::None, "ABCD"},    // two "=": 4 bytes
        {"QUJD*EU=", RecordFailure::Decode, ""},      // outside the alphabet
        {"QUJDREU", RecordFailure::Decode, ""},       // not a multiple of 4
        {"", RecordFailure::NoFile, ""},
    };
    for (const Case &c : cases) {
        RecordingTempDir dir;
        RecordingServiceFake svc;
        svc.files["7/1"] = c.base64;
        if (c.base64.empty())
            svc.files.erase("7/1");
        const RecordItemOutcome out = DownloadRecordItem({"stem", "010", "t", "7", 1}, dir.Path(),
                                                         [&](const std::string &n, int id) {
                                                             return svc.GetRecordFile(n, id);
                                                         });
        EXPECT_EQ(out.failure, c.failure) << c.base64;
        if (c.failure == RecordFailure::None) {
            EXPECT_EQ(ReadBytes(dir.Path() / "stem.mp3"), c.bytes);
        } else {
            EXPECT_FALSE(out.strReason.empty());
            EXPECT_TRUE(dir.Names().empty()) << c.base64;
        }
    }
}

// A recording saved under a name the user chose replaces the file there only
// once it is whole: a recording that cannot be had leaves the old file.
TEST(RecordDownloadItem, SavedAsReplacesTheChosenFileOnlyWhenWhole)
{
    struct Case {
        std::string base64;
        RecordFailure failure;
        std::string bytes;
    };
    const Case cases[] = {
        {"QUJDREU=", RecordFailure::None, "ABCDE"},
        {"QUJD*EU=", RecordFailure::Decode, "older"},
        {"", RecordFailure::NoFile, "older"},
    };
    for (const Case &c : cases) {
        RecordingTempDir dir;
        const std::filesystem::path chosen = dir.Path() / "chosen.mp3";
        std::ofstream(chosen) << "older";
        const RecordItemOutcome out =
            SaveRecordItemAs("7", 1, chosen, [&](const std::string &, int) { return c.base64; });
        EXPECT_EQ(out.failure, c.failure) << c.base64;
        EXPECT_EQ(ReadBytes(chosen), c.bytes) << c.base64;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"chosen.mp3"}) << c.base64;
    }
}

CScriptTbDataList Script(const std::vector<std::pair<int, std::string>> &lines)
{
    CScriptTbDataList list;
    for (const auto &[type, text] : lines) {
        CScriptTbData line;
        line.m_nType = type;
        line.m_strScript = text;
        list.AddTail_Copy(&line);
    }
    return list;
}

TEST(TranscriptFile, EqualsTheFileWrittenByHand)
{
    RecordingTempDir dir;
    const TranscriptCall call{"01098765432", "0212345678", 3, "홍길동"};
    CRecordLogTbData rec;
    rec.m_strBeginTime = "2024-01-15 10:20:30";
    rec.m_nRecordingId = 1;
    const auto script = Script({{2, "안녕하세요"}, {2, "예약 문의입니다"}, {4, "네 말씀하세요"}, {2, "내일 오후 두 시요"}});
    const std::string stem = TranscriptFileStem(call, rec);
    EXPECT_EQ(stem, "2024-01-15_102030_01098765432_0212345678-1");
    const std::string text = TranscriptFileText(call, rec.m_strBeginTime, script);
    const NewFileResult first = WriteTranscriptFile(dir.Path(), stem, text);
    const NewFileResult second = WriteTranscriptFile(dir.Path(), stem, text);
    ASSERT_TRUE(first.bOk && second.bOk);
    EXPECT_EQ(ReadBytes(first.path), ReadBytes(std::filesystem::path(HV_GOLDEN_DIR) / "transcript_incoming.txt"));
    EXPECT_EQ(second.path.filename(), stem + " (1).txt");
}

TEST(TranscriptFile, SidesAndEmptyLinesFollowTheCall)
{
    struct Case {
        TranscriptCall call;
        std::vector<std::pair<int, std::string>> lines;
        std::string expected;
    };
    const std::string head = "------------------------------------------------------------\r\n";
    const Case cases[] = {
        // The user called: code 2 is the user, the peer is the callee.
        {{"0212345678", "01011112222", 2, ""},
         {{2, "a"}, {4, "b"}},
         "발신번호 : 0212345678\r\n수신번호 : 01011112222\r\n통화일시 : T\r\n" + head +
             "\r\n나 : a\r\n\r\n01011112222 : b\r\n"},
        // One speaker throughout: exactly one empty line, after the dashes.
        {{"01011112222", "0212345678", 3, ""},
         {{4, "a"}, {4, "b"}},
         "발신번호 : 01011112222\r\n수신번호 : 0212345678\r\n통화일시 : T\r\n" + head + "\r\n나 : a\r\n나 : b\r\n"},
        // A code the service does not use is the other party.
        {{"01011112222", "0212345678", 3, ""},
         {{9, "a"}},
         "발신번호 : 01011112222\r\n수신번호 : 0212345678\r\n통화일시 : T\r\n" + head + "\r\n01011112222 : a\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TranscriptFileText(c.call, "T", Script(c.lines)), c.expected);
}

} // namespace
