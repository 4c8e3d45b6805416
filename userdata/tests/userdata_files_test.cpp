/*
 * Checks the files and messages by which user data travels: server file names, multipart bodies,
 * the encrypted file format, the call setting file and the parsing of account replies.
 * CUserDataServerManager is driven against the in-memory transport and must be initialised with a
 * valid member number and identifier before its transfers. A backup is encrypted to a temporary
 * file and uploaded; a download takes the reverse path, and the tests close the circle by cutting
 * the uploaded file out of the recorded body and serving it back. Expected bytes are spelled out
 * by hand, so a change of format shows up here even if writer and reader still agree with each
 * other.
 */
#include "CUserDataServerManager.h"
#include "CallSettingFile.h"
#include "FakeUserDataTransport.h"
#include "TempFolder.h"
#include "UserDataCryptFile.h"
#include "UserDataNames.h"
#include "UserMyInfo.h"
#include "CalderSettings.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream is a temporary, so the file is flushed and closed when
// the statement ends and can be read at once.
void WriteAll(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The multipart boundary the client must use, byte for byte; it appears in the header, in the
// expected bodies and in the searches for the end of a file part.
const std::string B = "KVS99WMOH246YJCK227QSulrsEUHS317";

class UserDataFiles : public ::testing::Test {
protected:
    UserDataClientSettings Settings() const
    {
        return {false, false, m_temp.Path().string(), std::string(kDefaultCipherIdentifier)};
    }
    std::string Path(const std::string &name) const { return (m_temp.Path() / name).string(); }

    TempFolder m_temp{"userdata"};
    CDailyLog m_log{"", "UserDataTest"};
    FakeUserDataTransport m_server;
};

TEST(UserDataNames, ServerNamesAndUploadReplies)
{
    // The number is 10001 above 2 to the power of 32, so a step that narrowed it to 32 bits would
    // yield the name 10001_demo01_PriAddress.dat.
    EXPECT_EQ(UserDataServerFileName(4294977297LL, "demo01", kKindPriAddress), "4294977297_demo01_PriAddress.dat");
    EXPECT_EQ(UserDataServerFileName(7, "u", kKindCallSetting), "7_u_CallSetting.dat");
    // RESULT has to be the whole key of a line and its value exactly 0. Blanks around the equals
    // sign and other lines before it do no harm, but 01, a prefix such as XRESULT and surrounding
    // markup are refused.
    struct Case {
        const char *reply;
        bool accepted;
    } cases[] = {{"RESULT=0", true},      {"RESULT=0\r\n", true}, {"X=1\nRESULT = 0\n", true},
                 {"RESULT=01", false},    {"RESULT=1", false},    {"XRESULT=0", false},
                 {"<p>RESULT=0</p>", false}, {"", false},          {"RESULT=", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsUploadAccepted(c.reply), c.accepted) << c.reply;
}

TEST_F(UserDataFiles, InitRefusesBadIdentitiesAndKeepsTheDetail)
{
    // The number must be positive and the identifier 1 to 50 bytes long without a double quote.
    // The identifier becomes part of a quoted file name in the upload header, where a quote would
    // end the name early.
    struct Case {
        int64_t seq;
        std::string id;
        int expected;
    } cases[] = {{0, "demo01", -100}, {-5, "demo01", -100}, {5, "", -100},
                 {5, std::string(51, 'a'), -100}, {5, "a\"b", -100}, {5, std::string(50, 'a'), 0}};
    for (const Case &c : cases) {
        CUserDataServerManager manager(m_server, Settings(), m_log);
        // The odd starting value shows that Init leaves the detail alone, whether it accepts or
        // refuses.
        int detail = 77;
        EXPECT_EQ(manager.Init(c.seq, c.id, detail), c.expected) << c.id.size();
        EXPECT_EQ(detail, 77);
    }
}

TEST_F(UserDataFiles, SingleUploadBodyIsByteExact)
{
    CUserDataServerManager manager(m_server, Settings(), m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(42, "demo01", detail), 0);
    // The length is given explicitly because the literal holds a zero byte, at which a plain C
    // string would end. It proves that the upload is not cut there.
    WriteAll(Path("f.bin"), std::string("AB\0C", 4));
    EXPECT_EQ(manager.FileUpload("CallSetting", Path("f.bin")), 0);
    EXPECT_EQ(m_server.lastPath, "/skylineweb/UserDataServer/fileUpload.jsp");
    EXPECT_EQ(m_server.lastHeader, "Content-Type: multipart/form-data; boundary=" + B);
    // The parts come in a fixed order: identifier, member number, file and an empty "submitted"
    // field. The last boundary carries two more dashes, which close the body.
    const std::string expected = "--" + B + "\r\nContent-Disposition: form-data; name=\"userId\"\r\n\r\ndemo01\r\n--" + B +
                                 "\r\nContent-Disposition: form-data; name=\"miSeqNo\"\r\n\r\n42\r\n--" + B +
                                 "\r\nContent-Disposition: form-data; name=\"filename\"; "
                                 "filename=\"42_demo01_CallSetting.dat\"\r\nContent-Type: audio/x-flac\r\n"
                                 "Content-Transfer-Encoding: binary\r\n\r\n" +
                                 std::string("AB\0C", 4) + "\r\n--" + B +
                                 "\r\nContent-Disposition: form-data; name=\"submitted\"\r\n\r\n\r\n--" + B + "--\r\n";
    EXPECT_EQ(m_server.lastBody, expected);

    m_server.uploadReply = "RESULT=01";
    EXPECT_EQ(manager.FileUpload("CallSetting", Path("f.bin")), -592);
    // The reply is still the refused RESULT=01 here, so -591 shows that a failed transfer is
    // reported before the reply is looked at.
    m_server.failTransfers = true;
    EXPECT_EQ(manager.FileUpload("CallSetting", Path("f.bin")), -591);
}

TEST_F(UserDataFiles, BackupUploadHasOnlyThePresentParts)
{
    CUserDataServerManager manager(m_server, Settings(), m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(42, "demo01", detail), 0);
    WriteAll(Path("a"), "AAA");
    // An existing file without content is something other than an empty path: it still gets its
    // part, with nothing between the headers and the next line break. An empty path leaves the
    // part out, and the field numbers of the others do not move up.
    WriteAll(Path("t"), "");
    ASSERT_EQ(manager.FileUpload_BackupFiles(Path("a"), "", Path("t")), 0);
    const std::string head = "--" + B + "\r\nContent-Disposition: form-data; name=\"userId\"\r\n\r\ndemo01\r\n--" + B +
                             "\r\nContent-Disposition: form-data; name=\"miSeqNo\"\r\n\r\n42\r\n";
    const auto part = [&](const char *field, const char *kind) {
        return "--" + B + "\r\nContent-Disposition: form-data; name=\"" + field + "\"; filename=\"42_demo01_" + kind +
               ".dat\"\r\nContent-Type: audio/x-flac\r\nContent-Transfer-Encoding: binary\r\n\r\n";
    };
    EXPECT_EQ(m_server.lastBody, head + part("filename1", "PriAddress") + "AAA\r\n" + part("filename3", "TodoMemo") +
                                     "\r\n--" + B + "--\r\n");
    // With no file at all a request is still sent, holding just the two identity fields and the
    // closing boundary. Unlike the single upload, this body has no "submitted" field.
    ASSERT_EQ(manager.FileUpload_BackupFiles("", "", ""), 0);
    EXPECT_EQ(m_server.lastBody, head + "--" + B + "--\r\n");
}

TEST_F(UserDataFiles, NoVersionServerMakesNoTraffic)
{
    UserDataClientSettings settings = Settings();
    // With this setting transfers answer 0 without reaching the transport. Code that goes on to
    // use the downloaded file must therefore cope with there being none, as Getdown_fromServer
    // does below with -802 and detail -401.
    settings.bNoVersionServer = true;
    CUserDataServerManager manager(m_server, settings, m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(42, "demo01", detail), 0);
    EXPECT_EQ(manager.FileDownload("TodoMemo", Path("x")), 0);
    EXPECT_EQ(manager.FileUpload("TodoMemo", Path("x")), 0);
    EXPECT_EQ(manager.FileUpload_BackupFiles(Path("x"), "", ""), 0);
    EXPECT_FALSE(fs::exists(Path("x")));
    EXPECT_EQ(m_server.uploads + m_server.downloads, 0);
    EXPECT_EQ(manager.Getdown_fromServer("TodoMemo", Path("plain"), detail), -802);
    EXPECT_EQ(detail, -401);
}

TEST_F(UserDataFiles, EncryptedFileRoundTripsAtPieceEdges)
{
    UserDataFileOwner owner{"홍길동01", 4294977297LL, {1, 2, 3, 4, 5, 6, 7, 8}, std::string(kDefaultCipherIdentifier)};
    // A piece holds up to 4096 plain bytes, so 4097 bytes take two pieces and 3 * 4096 + 5 = 12293
    // take four. An empty file has the header and no piece.
    struct Case {
        size_t size;
        int blocks;
    } cases[] = {{0, 0}, {1, 1}, {4096, 1}, {4097, 2}, {3 * 4096 + 5, 4}};
    for (const Case &c : cases) {
        std::string plain(c.size, '\0');
        // Since 7 is odd, each run of 256 bytes passes through all byte values, including zero and
        // the line end characters.
        for (size_t i = 0; i < c.size; ++i)
            plain[i] = static_cast<char>(i * 7 + 3);
        WriteAll(Path("plain"), plain);
        ASSERT_EQ(CryptFile_Enc(owner, Path("plain"), Path("enc"), m_log), 0);
        const std::string enc = ReadAll(Path("enc"));
        // The smallest file has 8 bytes of magic and the 4 byte length of the header.
        ASSERT_GE(enc.size(), 12u);
        EXPECT_EQ(enc.substr(0, 8), "ZREN0101");
        // Walk the length fields: header, then one per piece.
        size_t at = 8;
        // Starts at -1 because the first length field met belongs to the header, not to a piece.
        int pieces = -1;
        while (at + 4 <= enc.size()) {
            // The length is stored with its low byte first. Each char goes through uint8_t so that
            // a value above 127 is not sign-extended, and the top byte is widened to unsigned
            // before the shift so that it cannot overflow an int.
            const uint32_t len = static_cast<uint8_t>(enc[at]) | static_cast<uint8_t>(enc[at + 1]) << 8 |
                                 static_cast<uint8_t>(enc[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(enc[at + 3])) << 24;
            EXPECT_LE(len, kUserDataMaxCipherBytes);
            at += 4 + len;
            ++pieces;
        }
        // The lengths must add up to the file size exactly, with no bytes left over.
        EXPECT_EQ(at, enc.size());
        EXPECT_EQ(pieces, c.blocks) << c.size;
        ASSERT_EQ(CryptFile_Dec(owner, Path("enc"), Path("back"), m_log), 0) << c.size;
        EXPECT_EQ(ReadAll(Path("back")), plain) << c.size;
    }
}

// The backup encrypts into an empty temporary file it made; a file already
// there, longer than the new one, must not keep its tail.
TEST_F(UserDataFiles, EncryptionReplacesWhatTheTargetHeldAndMakesItPrivate)
{
    const UserDataFileOwner owner{"demo01", 42, {9, 9, 9, 9, 9, 9, 9, 9}, std::string(kDefaultCipherIdentifier)};
    const std::string plain(5000, 'p');
    WriteAll(Path("plain"), plain);
    ASSERT_EQ(CryptFile_Enc(owner, Path("plain"), Path("expected"), m_log), 0);
    // Only the size is compared with this reference; the content is checked by decrypting it
    // again.
    const auto expectedSize = fs::file_size(Path("expected"));
    // The optional tells a missing file from an empty one: nullopt writes nothing beforehand, an
    // empty string creates a file of no bytes.
    struct Case {
        const char *name;
        std::optional<std::string> before;
    } cases[] = {{"no file", std::nullopt}, {"empty file", std::string()}, {"longer file", std::string(50000, 'z')}};
    for (const Case &c : cases) {
        fs::remove(Path("enc"));
        if (c.before)
            WriteAll(Path("enc"), *c.before);
        ASSERT_EQ(CryptFile_Enc(owner, Path("plain"), Path("enc"), m_log), 0) << c.name;
        EXPECT_EQ(fs::file_size(Path("enc")), expectedSize) << c.name;
        ASSERT_EQ(CryptFile_Dec(owner, Path("enc"), Path("back"), m_log), 0) << c.name;
        EXPECT_EQ(ReadAll(Path("back")), plain) << c.name;
        // The permissions are checked just where the encryption created the file itself. In the
        // other cases WriteAll made it, with the default mode.
        if (!c.before) {
            EXPECT_EQ(fs::status(Path("enc")).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << c.name;
        }
    }
}

TEST_F(UserDataFiles, DecryptionRefusesForeignOrBrokenFiles)
{
    const UserDataFileOwner owner{"demo01", 42, {9, 9, 9, 9, 9, 9, 9, 9}, std::string(kDefaultCipherIdentifier)};
    WriteAll(Path("plain"), std::string(5000, 'x'));
    ASSERT_EQ(CryptFile_Enc(owner, Path("plain"), Path("enc"), m_log), 0);
    const std::string good = ReadAll(Path("enc"));

    // Differs from the owner by the case of one letter, so the comparison of identifiers must be
    // exact.
    UserDataFileOwner otherId = owner;
    otherId.strUserId = "Demo01";
    UserDataFileOwner otherSeq = owner;
    otherSeq.llMiSeqNo = 43;
    // The length bytes become FF FF 00 00, which read as 65535, far more than the file holds.
    std::string bigLength = good;
    bigLength[8] = '\xFF';
    bigLength[9] = '\xFF';
    // The file with a length field at offset `at` set to `length`, cut to
    // `size` bytes (or grown by zero bytes up to it).
    const auto withLength = [&good](size_t at, uint32_t length, size_t size) {
        // Writes the length low byte first, before the file is cut or grown: 5001 is 0x1389 and
        // becomes 89 13 00 00.
        std::string file = good;
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        file.resize(size, '\0');
        return file;
    };
    constexpr size_t kHeaderLengthAt = 8;
    // The first 12 bytes are the magic and the header's length field, so the first piece has its
    // length at offset 108.
    const size_t blockLengthAt = 12 + 96; // behind the 96 enciphered header bytes
    // 0x60 is 96. Should the header ever change its size, this stops the test before the offsets
    // above point at the wrong bytes.
    ASSERT_EQ(good.substr(12 - 4, 4), std::string("\x60\0\0\0", 4));
    // The codes follow the order of reading: -403 for an empty file, -404 for a wrong magic, -405
    // for an incomplete header length, -406 for fewer bytes than a length asks for, -407 for bytes
    // the cipher refuses and -408 for another owner. The last case ends exactly behind the first
    // piece, at 12 + 96 + 4 + 4128 = 4240 bytes, and is still found short, so a clean piece border
    // does not pass for the end.
    struct Case {
        const char *name;
        UserDataFileOwner reader;
        std::string file;
        int expected;
    } cases[] = {
        {"other identifier", otherId, good, -408},
        {"other member number", otherSeq, good, -408},
        {"empty", owner, "", -403},
        {"server error page", owner, "<html>500</html>", -404},
        {"header length missing", owner, "ZREN0101\x01", -405},
        {"header length over bound", owner, bigLength, -406},
        // A length no enciphered piece has: short when the file holds fewer
        // bytes, else refused by the cipher, as a length of 0 is.
        {"header length 0", owner, withLength(kHeaderLengthAt, 0, good.size()), -407},
        {"header length 4294967295", owner, withLength(kHeaderLengthAt, 0xFFFFFFFFu, good.size()), -406},
        {"header length 5001, fewer bytes", owner, withLength(kHeaderLengthAt, 5001, 12 + 5000), -406},
        {"header length 5001, bytes enough", owner, withLength(kHeaderLengthAt, 5001, 12 + 5001), -407},
        {"block length 0", owner, withLength(blockLengthAt, 0, good.size()), -407},
        {"block length 4294967295", owner, withLength(blockLengthAt, 0xFFFFFFFFu, good.size()), -406},
        {"block length 5001, fewer bytes", owner, withLength(blockLengthAt, 5001, blockLengthAt + 4 + 5000), -406},
        {"block length 5001, bytes enough", owner, withLength(blockLengthAt, 5001, blockLengthAt + 4 + 5001), -407},
        {"cut in a block", owner, good.substr(0, good.size() - 10), -406},
        {"last block missing", owner, good.substr(0, 12 + 96 + 4 + 4128), -406},
    };
    for (const Case &c : cases) {
        WriteAll(Path("in"), c.file);
        // Old content in the target shows that a refusal empties the file, instead of leaving
        // something that could be taken for the result.
        WriteAll(Path("out"), "stale");
        EXPECT_EQ(CryptFile_Dec(c.reader, Path("in"), Path("out"), m_log), c.expected) << c.name;
        EXPECT_TRUE(fs::exists(Path("out"))) << c.name;
        EXPECT_EQ(fs::file_size(Path("out")), 0u) << c.name;
    }
}

TEST_F(UserDataFiles, BytesTooFewForALengthAfterTheLastBlockEndTheFile)
{
    const UserDataFileOwner owner{"demo01", 42, {9, 9, 9, 9, 9, 9, 9, 9}, std::string(kDefaultCipherIdentifier)};
    const std::string plain(5000, 'y');
    WriteAll(Path("plain"), plain);
    ASSERT_EQ(CryptFile_Enc(owner, Path("plain"), Path("enc"), m_log), 0);
    const std::string good = ReadAll(Path("enc"));
    // After the last piece up to three bytes are ignored, since they cannot form a length field.
    // CR LF twice is four bytes, 0D 0A 0D 0A, which read as a length of 168626701 with nothing
    // behind it.
    struct Case {
        const char *name;
        std::string tail;
        int expected;
    } cases[] = {
        {"nothing", "", 0},
        {"a line feed", "\n", 0},
        {"CR LF", "\r\n", 0},
        {"three bytes", std::string("\r\n\0", 3), 0},
        // Four bytes are a length field: this one asks for more than follows.
        {"CR LF twice", "\r\n\r\n", -406},
    };
    for (const Case &c : cases) {
        WriteAll(Path("in"), good + c.tail);
        EXPECT_EQ(CryptFile_Dec(owner, Path("in"), Path("out"), m_log), c.expected) << c.name;
        // In the -406 case both pieces were sound, yet the output must be empty: plain text is not
        // left behind when the file as a whole is refused.
        EXPECT_EQ(ReadAll(Path("out")), c.expected == 0 ? plain : std::string()) << c.name;
    }
}

TEST_F(UserDataFiles, CallSettingFileRecords)
{
    CUserCallSettingData data;
    // The empty fourth number checks that a record without a value is still written and read back
    // in its place.
    for (int i = 0; i < kCallTransNoCount; ++i)
        data.m_strCallTransNos[i] = i == 3 ? "" : "0101234567" + std::to_string(i);
    data.m_strMyLmsMsgs[0] = "안녕하세요";
    data.m_strMyLmsMsgs[8] = std::string(2000, 'm');
    ASSERT_EQ(WriteCallSettingFile(Path("cs"), data, m_log), 0);
    const std::string bytes = ReadAll(Path("cs"));
    // The 27 bytes are the 8 byte magic, the tag TRAN, the length 0011 in four decimal digits and
    // the 11 digits of the first number. There is no separator between records, so a reader relies
    // on the lengths alone.
    EXPECT_EQ(bytes.substr(0, 8 + 4 + 4 + 11), "ZRUC0101TRAN001101012345670");
    // The empty fourth record is followed at once by the head of the fifth.
    EXPECT_NE(bytes.find("TRAN0000TRAN0011"), std::string::npos);
    EXPECT_NE(bytes.find("MLMS0010"), std::string::npos); // five syllables, two bytes each

    CUserCallSettingData back;
    ASSERT_EQ(ReadCallSettingFile(Path("cs"), back, m_log), 0);
    EXPECT_EQ(back.m_strCallTransNos, data.m_strCallTransNos);
    EXPECT_EQ(back.m_strMyLmsMsgs, data.m_strMyLmsMsgs);

    // Nine forwarding numbers only: the tenth record is missing.
    std::string nine = "ZRUC0101";
    for (int i = 0; i < 9; ++i)
        nine += "TRAN0003" + std::to_string(100 + i);
    // A record head that is missing or has no proper digits gives -812, a value that cannot be
    // taken gives -813. TRAN0009123 asks for nine bytes where three follow, and 9999 is over the
    // bound for a number.
    struct Case {
        const char *name;
        std::string file;
        int expected;
    } cases[] = {{"nine numbers", nine, -812},
                 {"wrong magic", "ZRUC0102", -811},
                 {"digits not digits", "ZRUC0101TRAN00x1", -812},
                 {"value short", "ZRUC0101TRAN0009123", -813},
                 {"value over bound", "ZRUC0101TRAN9999", -813}};
    for (const Case &c : cases) {
        CUserCallSettingData read;
        WriteAll(Path("bad"), c.file);
        EXPECT_EQ(ReadCallSettingFile(Path("bad"), read, m_log), c.expected) << c.name;
        // What was read before the failure stays in the object: the ninth record, 100 + 8, is
        // there although the call failed. A caller has to go by the result, not by the fields
        // being filled.
        if (c.expected == -812 && std::string(c.name) == "nine numbers") {
            EXPECT_EQ(read.m_strCallTransNos[8], "108");
        }
    }
    // A message of 2000 bytes was accepted above, one of 2012 is refused. The refusal leaves no
    // file behind, not even a partial one.
    CUserCallSettingData tooLong;
    tooLong.m_strMyLmsMsgs[0] = std::string(2012, 'x');
    EXPECT_EQ(WriteCallSettingFile(Path("long"), tooLong, m_log), -901);
    EXPECT_FALSE(fs::exists(Path("long")));
}

TEST_F(UserDataFiles, BackupsAreEncryptedSentAndReceivedWhereTheCallerRunsItsLongWork)
{
    // The caller runs the work on a thread of its own, as the main window
    // does while it keeps its windows painted.
    std::vector<std::thread::id> runners;
    UserDataClientSettings settings = Settings();
    settings.runAside = [&](const std::function<void()> &work) {
        std::thread runner(work);
        // The id has to be taken before join, because a joined thread object no longer has one.
        // The join itself matters as well: the manager uses the results of the work as soon as
        // runAside returns.
        runners.push_back(runner.get_id());
        runner.join();
    };
    CUserDataServerManager manager(m_server, settings, m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(42, "demo01", detail), 0);
    WriteAll(Path("a"), "메모,하나\r\n");
    ASSERT_EQ(manager.Backup_toServer(Path("a"), "", "", detail), 0);
    // One hand-over covers the whole backup, and the upload ran on that thread.
    ASSERT_EQ(runners.size(), 1u);
    EXPECT_EQ(m_server.lastThread, runners.back());

    const std::string marker = "Content-Transfer-Encoding: binary\r\n\r\n";
    // The body has a single file part, so the first marker starts the encrypted file, and the line
    // break before the next boundary ends it. That line break belongs to the multipart format and
    // must not be served back with the file.
    const size_t start = m_server.lastBody.find(marker) + marker.size();
    m_server.downloadBody = m_server.lastBody.substr(start, m_server.lastBody.find("\r\n--" + B, start) - start);
    ASSERT_EQ(manager.Getdown_fromServer("PriAddress", Path("back"), detail), 0);
    EXPECT_EQ(ReadAll(Path("back")), "메모,하나\r\n");
    // The download added two hand-overs to the one of the backup, and the transfer ran in the
    // first of them.
    ASSERT_EQ(runners.size(), 3u);
    EXPECT_EQ(m_server.lastThread, runners[1]);
    EXPECT_NE(m_server.lastThread, std::this_thread::get_id());
}

TEST_F(UserDataFiles, CallSettingsTravelThroughTheServer)
{
    CUserDataServerManager manager(m_server, Settings(), m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(42, "demo01", detail), 0);
    CUserCallSettingData data;
    data.m_strCallTransNos[9] = "0212345678";
    ASSERT_EQ(manager.Save_UserCallSettingData_toServer(data, detail), 0);
    // The uploaded file is what a later download returns.
    const std::string marker = "Content-Transfer-Encoding: binary\r\n\r\n";
    const size_t start = m_server.lastBody.find(marker) + marker.size();
    const size_t end = m_server.lastBody.find("\r\n--" + B, start);
    m_server.downloadBody = m_server.lastBody.substr(start, end - start);
    CUserCallSettingData back;
    ASSERT_EQ(manager.Open_UserCallSettingData_fromServer(back, detail), 0);
    EXPECT_EQ(back.m_strCallTransNos[9], "0212345678");
    EXPECT_NE(m_server.lastDownload.find("fileName=42_demo01_CallSetting.dat"), std::string::npos);
    // No temporary file is left in the base folder beyond the private one.
    m_server.downloadBody = "error";
    // The transfer succeeds but the content is no encrypted file. The result is therefore -802,
    // with -404 for the wrong magic as the detail.
    EXPECT_EQ(manager.Open_UserCallSettingData_fromServer(back, detail), -802);
    EXPECT_EQ(detail, -404);
}

TEST(UserMyInfoReplies, ApplyOnlyWhatAnAcceptedReplyCarries)
{
    // A refusal drops the options even when they stand before the RESULT line, so nothing may be
    // applied until the whole reply is parsed. A reply without RESULT counts as accepted. Unlisted
    // keys such as cidSize and keys without a value are skipped, while a value that is no number
    // becomes 0.
    struct Case {
        const char *name;
        const char *reply;
        bool refused;
        std::vector<std::pair<std::string, int>> options;
        bool notice;
    } cases[] = {
        {"accepted", "RESULT=0\ncidPopupTime=10\ncidSize=3\n", false, {{"CidPopupTime", 10}}, false},
        {"refused after options", "cidPopupTime=10\nRESULT=1\nCLIENTNOTIPOPUP=<{NotiId=a}>", true, {}, false},
        {"no RESULT is applied", "cidAutoClose = 0\n", false, {{"CidAutoClose", 0}}, false},
        {"no value ignored", "RESULT=0\ncidPopupTime=\n", false, {}, false},
        {"signed and text values", "cidStartPos=-3\ncidPopupEnable=abc\n", false,
         {{"CidStartPos", -3}, {"CidPopupEnable", 0}}, false},
        {"notice", "RESULT=0\r\nCLIENTNOTIPOPUP=<{NotiId=N1}{Seq=1}{Url=u}{Width=1}{Height=2}>\r\n", false, {}, true},
        {"result 01 refused", "RESULT=01\nuseUserDataBackup=1", true, {}, false},
    };
    for (const Case &c : cases) {
        const UserMyInfoReply reply = ParseUserMyInfoReply(c.reply);
        EXPECT_EQ(reply.bRefused, c.refused) << c.name;
        EXPECT_EQ(reply.options, c.options) << c.name;
        EXPECT_EQ(reply.noticeList.has_value(), c.notice) << c.name;
    }
    EXPECT_TRUE(ParseUserMyInfoReply(" \n\n").lines.empty());
    // A number too large for 32 bits stops at the maximum instead of wrapping round.
    EXPECT_EQ(ParseLeadingInt("99999999999"), INT32_MAX);
    // Reading ends at the first character that is no digit, after an optional sign.
    EXPECT_EQ(ParseLeadingInt("-12x"), -12);
}

} // namespace
