/*
 * Drives the simulator's upload, download and my-info pages with hand-built multipart bodies and
 * query strings, and compares the raw answers. UserPart, Head and Single put a body together
 * around one fixed boundary; the fixture posts it and reads the stored files back through the same
 * server. A second client sends the admin commands that inject faults or store single options.
 * Success or refusal is mostly told by a RESULT line in the body and not by the HTTP status. The
 * last test also looks at the folder and database on disk, across a restart.
 */
#include "SimTestServer.h"

#include "CppSQLite3.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace hvsim_test;

// Must come before kType, which is built from it. In a body each delimiter is this text after
// "--", and the last one has "--" behind it as well.
const std::string B = "KVS99WMOH246YJCK227QSulrsEUHS317";
const std::string kType = "multipart/form-data; boundary=" + B;
// The demo account's member number, as text since it exceeds 32 bits. It appears in form fields,
// query strings and stored file names.
const std::string kSeq = "4294977297";

// Leaves the body open: it ends with a line break, so the caller must go on with a Head or with
// the closing delimiter.
std::string UserPart(const std::string &user = "demo01", const std::string &seq = kSeq)
{
    return "--" + B + "\r\nContent-Disposition: form-data; name=\"userId\"\r\n\r\n" + user + "\r\n--" + B +
           "\r\nContent-Disposition: form-data; name=\"miSeqNo\"\r\n\r\n" + seq + "\r\n";
}

// Ends with the blank line that separates headers from content, so the file's bytes must follow
// directly, then a line break. For "CallSetting" the file name is
// 4294977297_demo01_CallSetting.dat.
std::string Head(const std::string &field, const std::string &kind)
{
    return "--" + B + "\r\nContent-Disposition: form-data; name=\"" + field + "\"; filename=\"" + kSeq + "_demo01_" +
           kind + ".dat\"\r\nContent-Type: audio/x-flac\r\nContent-Transfer-Encoding: binary\r\n\r\n";
}

// The line break after the bytes belongs to the delimiter and must not be stored with the file.
// The "submitted" part is empty, but an upload of this form is refused without it.
std::string Single(const std::string &bytes)
{
    return UserPart() + Head("filename", "CallSetting") + bytes + "\r\n--" + B +
           "\r\nContent-Disposition: form-data; name=\"submitted\"\r\n\r\n\r\n--" + B + "--\r\n";
}

class HvsimUserData : public ::testing::Test {
protected:
    std::string Upload(const std::string &body, const std::string &type = kType)
    {
        auto res = m_http.Post("/skylineweb/UserDataServer/fileUpload.jsp", body, type);
        // Status and body are joined so that one comparison covers both, as in "200 RESULT=0". An
        // empty httplib result means that no answer came.
        return res ? std::to_string(res->status) + " " + res->body : "no answer";
    }
    std::string Download(const std::string &kind, const std::string &user = "demo01")
    {
        // Everything travels in the query and the posted body is empty. The user appears twice, as
        // userId and inside the file name.
        auto res = m_http.Post("/skylineweb/UserDataServer/fileDownload.jsp?miSeqNo=" + kSeq + "&userId=" + user +
                                   "&fileName=" + kSeq + "_" + user + "_" + kind + ".dat",
                               "", "application/octet-stream");
        // Drops the status, so a file that is not there shows up only as an empty body.
        return res ? res->body : "no answer";
    }

    TempFolder m_folder;
    SimTestServer m_server{m_folder.Path()};
    httplib::Client m_http{"127.0.0.1", m_server.Port()};
    SimClient m_admin{m_server.Port(), kClientA};
};

TEST_F(HvsimUserData, UploadsAreCheckedByteByByte)
{
    // The length is given because of the NUL. The line break followed by "-" looks like the start
    // of a delimiter, so a parser that stops at either would return fewer than these six bytes.
    const std::string bin("Z\0\r\n-x", 6);
    // The field name decides the form. "filename" is a single upload and needs the "submitted"
    // part. "filename1" and "filename3" belong to a backup, which must not have that part and may
    // skip numbers, but must keep them in rising order.
    struct Case {
        const char *name;
        std::string body;
        std::string type;
        std::string answer;
    } cases[] = {
        {"single upload", Single(bin), kType, "200 RESULT=0\n"},
        {"backup with the middle part missing",
         UserPart() + Head("filename1", "PriAddress") + "AAA\r\n" + Head("filename3", "TodoMemo") + "TTT\r\n--" + B +
             "--\r\n",
         kType, "200 RESULT=0\n"},
        {"backup with no file", UserPart() + "--" + B + "--\r\n", kType, "200 RESULT=0\n"},
        {"other boundary in the header", Single(bin), "multipart/form-data; boundary=x", "200 RESULT=1\n"},
        {"unknown member number", UserPart("demo01", "1") + "--" + B + "--\r\n", kType, "200 RESULT=1\n"},
        {"single without its submitted part",
         UserPart() + Head("filename", "CallSetting") + bin + "\r\n--" + B + "--\r\n", kType, "200 RESULT=1\n"},
        {"backup with a submitted part",
         UserPart() + Head("filename1", "PriAddress") + "AAA\r\n--" + B +
             "\r\nContent-Disposition: form-data; name=\"submitted\"\r\n\r\n\r\n--" + B + "--\r\n",
         kType, "200 RESULT=1\n"},
        {"parts out of order",
         UserPart() + Head("filename3", "TodoMemo") + "T\r\n" + Head("filename1", "PriAddress") + "A\r\n--" + B +
             "--\r\n",
         kType, "200 RESULT=1\n"},
    };
    for (const Case &c : cases) {
        const std::string answer = Upload(c.body, c.type);
        // Compares only as much as the expected text holds, so an answer may carry more after its
        // RESULT line.
        EXPECT_EQ(answer.substr(0, c.answer.size()), c.answer) << c.name << ": " << answer;
    }
    EXPECT_EQ(Download("CallSetting"), bin);
    // Still "AAA", though the later upload with its parts out of order carried "A" and "T": a
    // refused upload stores nothing, not even the parts that were readable.
    EXPECT_EQ(Download("PriAddress"), "AAA");
    EXPECT_EQ(Download("TodoMemo"), "TTT");
    // This kind was never uploaded; the answer is an empty body.
    EXPECT_EQ(Download("PriCallMemo"), "");
    // Another account's name gets nothing.
    EXPECT_EQ(Download("PriAddress", "other01"), "");
}

TEST_F(HvsimUserData, FaultsActOnTheNextRequestOnly)
{
    // A command without the "fault" field is refused and must not arm anything.
    ASSERT_EQ(m_admin.Admin("userdata-fault", Json::Value(Json::objectValue)).status, 400);
    Json::Value fail(Json::objectValue);
    fail["fault"] = "fail";
    ASSERT_EQ(m_admin.Admin("userdata-fault", fail).status, 200);
    // The first upload uses up the fault, so the same body sent again succeeds and stores the "x"
    // that is downloaded below.
    EXPECT_EQ(Upload(Single("x")).substr(0, 3), "500");
    EXPECT_EQ(Upload(Single("x")), "200 RESULT=0\n");
    fail["fault"] = "malformed";
    ASSERT_EQ(m_admin.Admin("userdata-fault", fail).status, 200);
    // The malformed answer replaces the file once; the next download shows that the stored bytes
    // were not touched.
    EXPECT_EQ(Download("CallSetting").substr(0, 9), "RESULT=01");
    EXPECT_EQ(Download("CallSetting"), "x");
}

TEST_F(HvsimUserData, MyInfoIsKeptPerAccountAndCanDropTheBackups)
{
    // One file is stored by each form, because the flag tested below treats them differently.
    Upload(UserPart() + Head("filename1", "PriAddress") + "A\r\n--" + B + "--\r\n");
    Upload(Single("cs"));
    // Ends at the last parameter's equals sign, so that each request adds its own 0 or 1.
    const std::string set = "/skylineweb/UserDataServer/setUserMyInfo.jsp?miSeqNo=" + kSeq +
                            "&userId=demo01&cidAutoClose=1&cidPopupEnable=2&cidPopupTime=10&cidSize=3&"
                            "cidDisplayMode=1&cidStartPos=-1&useUserDataBackup=0&checkUserDataFlag=";
    auto res = m_http.Get(set + "0");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "RESULT=0\n");
    res = m_http.Get("/skylineweb/UserDataServer/getUserMyInfo.jsp?miSeqNo=" + kSeq + "&userId=demo01");
    ASSERT_TRUE(res);
    // The line break is part of the search, so that a value such as 100 would not match.
    EXPECT_NE(res->body.find("cidPopupTime=10\n"), std::string::npos) << res->body;
    EXPECT_NE(res->body.find("cidStartPos=-1\n"), std::string::npos) << res->body;
    EXPECT_EQ(Download("PriAddress"), "A");

    // The same options with the flag at 1 drop the file that came as a backup, while the one from
    // the single upload stays.
    res = m_http.Get(set + "1");
    ASSERT_TRUE(res);
    EXPECT_EQ(Download("PriAddress"), "");
    EXPECT_EQ(Download("CallSetting"), "cs");

    // A member number that does not belong to the user gives RESULT=2 here, where an upload gives
    // RESULT=1.
    res = m_http.Get("/skylineweb/UserDataServer/getUserMyInfo.jsp?miSeqNo=1&userId=demo01");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "RESULT=2\n");
}

// An option stored by the admin command is what the next login reads.
TEST_F(HvsimUserData, AnAdminCommandStoresOneMyInfoOption)
{
    const auto myInfo = [&] {
        auto res = m_http.Get("/skylineweb/UserDataServer/getUserMyInfo.jsp?miSeqNo=" + kSeq + "&userId=demo01");
        return res ? res->body : "no answer";
    };
    // An option that was never stored is left out of the answer, not sent with a default.
    EXPECT_EQ(myInfo().find("useUserDataBackup="), std::string::npos);
    // The refusals cover a name that is not an option, a number sent as text, and an unknown user,
    // which gives 404 and not 400.
    struct Case {
        const char *user;
        const char *name;
        Json::Value value;
        int status;
    } cases[] = {
        {"demo01", "useUserDataBackup", 1, 200},
        {"demo01", "cidPopupTime", 7, 200},
        {"demo01", "serviceKey", 1, 400},
        {"demo01", "useUserDataBackup", "1", 400},
        {"nobody01", "useUserDataBackup", 1, 404},
    };
    for (const Case &c : cases) {
        Json::Value body(Json::objectValue);
        body["user"] = c.user;
        body["name"] = c.name;
        body["value"] = c.value;
        EXPECT_EQ(m_admin.Admin("userdata-myinfo", body).status, c.status) << c.user << " " << c.name;
    }
    // The whole answer is compared, so the refused commands must have left nothing behind. The
    // options do not come in the order in which they were stored.
    EXPECT_EQ(myInfo(), "RESULT=0\ncidPopupTime=7\nuseUserDataBackup=1\n");
}

} // namespace

// The files' bytes are kept in a folder beside the database: a file replaced
// or deleted leaves nothing there, nor does an upload cut short once the
// simulator starts again; a database of an earlier simulator, which kept the
// bytes in its rows, still answers them.
TEST(HvsimUserDataFolder, KeepsOnlyTheStoredFilesAndReadsTheRowsOfAnEarlierSimulator)
{
    TempFolder folder;
    const std::filesystem::path files = folder.Path() / "hvsim.db.userdata";
    // Counts every entry, unfinished ".part" files included. The iterator throws if the folder
    // does not exist, so it is called only once a server has run here.
    const auto count = [&files] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(files))
            ++n;
        return n;
    };
    {
        // The scope ends this server before the test changes its folder and database by hand.
        SimTestServer server{folder.Path()};
        httplib::Client http{"127.0.0.1", server.Port()};
        const auto upload = [&](const std::string &body) {
            auto res = http.Post("/skylineweb/UserDataServer/fileUpload.jsp", body, kType);
            return res ? res->body : "no answer";
        };
        ASSERT_EQ(upload(UserPart() + Head("filename1", "PriAddress") + "A1\r\n" + Head("filename3", "TodoMemo") +
                         "T1\r\n--" + B + "--\r\n"),
                  "RESULT=0\n");
        EXPECT_EQ(count(), 2u);
        ASSERT_EQ(upload(UserPart() + Head("filename1", "PriAddress") + "A2\r\n--" + B + "--\r\n"), "RESULT=0\n");
        EXPECT_EQ(count(), 2u) << "the replaced file is gone";
        ASSERT_TRUE(http.Get("/skylineweb/UserDataServer/setUserMyInfo.jsp?miSeqNo=" + kSeq +
                             "&userId=demo01&cidAutoClose=1&cidPopupEnable=2&cidPopupTime=10&cidSize=3&"
                             "cidDisplayMode=1&cidStartPos=-1&useUserDataBackup=0&checkUserDataFlag=1"));
        EXPECT_EQ(count(), 0u) << "the deleted backups are gone";
        // The one file that the second server should find in the folder.
        ASSERT_EQ(upload(Single("cs")), "RESULT=0\n");
    }
    // An upload cut short by the simulator's end, and the row of an earlier
    // simulator's database.
    std::ofstream(files / "0123456789abcdef0123456789abcdef.part") << "half";
    {
        // Has its own scope so that the database is closed again before the second server opens
        // it.
        CppSQLite3DB db;
        db.open((folder.Path() / "hvsim.db").string(), CppSQLite3DB::OpenMode::ReadWrite);
        // The bytes go into the row alone, with no file in the folder to match them.
        db.execDML("INSERT INTO userdata_files (user_id, name, bytes) VALUES ('demo01', '" + kSeq +
                   "_demo01_PriCallMemo.dat', 'kept in the row')");
    }
    // Starting on the prepared folder is the step under test: the leftover ".part" file has to be
    // cleared by this start.
    SimTestServer server{folder.Path()};
    httplib::Client http{"127.0.0.1", server.Port()};
    const auto download = [&](const std::string &kind) {
        auto res = http.Post("/skylineweb/UserDataServer/fileDownload.jsp?miSeqNo=" + kSeq +
                                 "&userId=demo01&fileName=" + kSeq + "_demo01_" + kind + ".dat",
                             "", "application/octet-stream");
        return res ? res->body : "no answer";
    };
    EXPECT_EQ(download("CallSetting"), "cs");
    EXPECT_EQ(download("PriCallMemo"), "kept in the row");
    // Only CallSetting is left. The count is taken after both downloads, so it also shows that
    // answering from the row wrote no file.
    EXPECT_EQ(count(), 1u) << "the staged file of the cut upload is gone";
}
