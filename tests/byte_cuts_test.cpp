// Every place that cuts a text to a number of bytes, or splits it at a byte
// position, where the text may hold Korean: each counts the bytes of code
// page 949 (a syllable two) and never splits a character, whichever part of
// the program it is in. One row a place and input, with what the place
// gives; the inputs are long enough that the cut falls inside a syllable.
#include "Advertisement.h"
#include "CAddressbookTreeEditor.h"
#include "CImportInProgress.h"
#include "HVDTypes.h"
#include "HttpServer.h"
#include "SimTestServer.h"
#include "TellaneMmsListStore.h"
#include "TellanePictureStore.h"
#include "TellaneWire.h"
#include "VersionServer.h"
#include "XmlStream.h"
#include "addressbook_labels.h"
#include "chat_rows.h"
#include "cid_popup_data.h"
#include "db_fixture.h"
#include "text_util.h"
#include "tree_editor_fake_host.h"
#include "web_text.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Times(const std::string &text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

std::string Request(const std::string &method, const std::string &path, const std::string &body,
                    const std::string &contentLength = "")
{
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Tellane-Client: " + hvsim_test::kClientA +
           "\r\nContent-Type: application/json\r\nContent-Length: " +
           (contentLength.empty() ? std::to_string(body.size()) : contentLength) + "\r\n\r\n" + body;
}

Json::Value BodyOf(const std::string &answer)
{
    const size_t at = answer.find("\r\n\r\n");
    Json::Value body;
    Json::Reader().parse(at == std::string::npos ? std::string() : answer.substr(at + 4), body);
    return body;
}

class AcceptAll : public IXmlStreamHandler {
public:
    bool StartElement(std::string_view, const std::vector<XmlAttribute> &) override { return true; }
    bool EndElement(std::string_view) override { return true; }
    bool Text(std::string_view) override { return true; }
};

class ByteCutsTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_sim = std::make_unique<hvsim::HvSimServer>(
            hvsim::SimulatorOptions{(m_dir / "hvsim.db").string(), false, "/opt/test/hvsim"}, true,
            hvsim::ServerLimits{}, [this](std::string_view line) { m_simLines.emplace_back(line); });
        m_sim->Stop();
    }

    // The simulator's log line of one request served from its bytes.
    std::string SimLine(const std::string &request)
    {
        m_simLines.clear();
        m_sim->ServeRequestBytes(request);
        return m_simLines.empty() ? std::string("(no line)") : m_simLines.back();
    }
    // The text of the newest request the version server kept.
    std::string LastVersionRequest()
    {
        const Json::Value requests =
            BodyOf(m_sim->ServeRequestBytes(Request("POST", "/admin/version-requests", "{}")))["requests"];
        return requests.empty() ? std::string("(none)") : requests[requests.size() - 1]["text"].asString();
    }

    CQDBManager m_db;
    std::unique_ptr<hvsim::HvSimServer> m_sim;
    std::vector<std::string> m_simLines;
};

TEST_F(ByteCutsTest, EveryPlaceCutsWholeCharactersCountedInCodePage949)
{
    const std::string ga = "가";
    std::vector<std::string> pictureLog;
    CTellanePictureStore pictures(
        (m_dir / "pictures").string(),
        MakeTellaneLogHook([&](TellaneLogLevel, const std::string &line) { pictureLog.push_back(line); }));
    const std::string versionCheck =
        R"({"progId":"Halvick","cliVer":"100000001","isVerTest":0,"isNotiTest":0,"isMetaTest":0,"startNotiReq":0})";

    struct Case {
        const char *place;
        std::string input;
        std::function<std::string(const std::string &)> run;
        std::string expected;
    };
    const Case cases[] = {
        // The display form of a number: its split points count CP949 bytes;
        // a character across one goes to the part after it.
        {"FormatPhoneNumber", "발신번호 표시 제한", FormatPhoneNumber, "발신-번호 표시 제한"},
        {"FormatPhoneNumber", "010가나다라마", FormatPhoneNumber, "010-가나-다라마"},
        {"FormatPhoneNumber", "02가나다", FormatPhoneNumber, "02-가-나다"},
        {"FormatPhoneNumber", "00가나다", FormatPhoneNumber, "00가-나다"},
        {"FormatPhoneNumber", "01012345678", FormatPhoneNumber, "010-1234-5678"},

        // The native popup's time box and a conversation row's time: the
        // last bytes of the time text.
        {"CidTimeBoxText", "2026-03-02(월) 09:59:00", CidTimeBoxText, "09:59:00"},
        {"CidTimeBoxText", "오늘 오후 세시", CidTimeBoxText, "후 세시"},
        {"ChatRowTime", "2026-03-02 09:59:00", ChatRowTime, " 09:59:00"},
        {"ChatRowTime", "오늘 오후 세시", ChatRowTime, "오후 세시"},

        // The advertisement page's address: 199 bytes in all.
        {"AdvertisementAddress", "http://ad.example/광고/" + Times(ga, 90),
         [](const std::string &url) { return AdvertisementAddress(url, "demo01", "0212345678"); },
         "http://ad.example/광고/" + Times(ga, 88)},

        // The file name an import in progress keeps for its notice: 200 bytes.
        {"CImportInProgress file name", "/home/u/a" + Times(ga, 110) + ".csv",
         [&](const std::string &path) {
             const CImportInProgress record(m_db, ImportKind::TodoMemo, path, {0, 1}, "2026-12-13 09:00:00");
             const std::optional<InterruptedImport> cut = CImportInProgress::Take(m_db);
             return cut ? cut->strFileName : std::string("(none)");
         },
         "a" + Times(ga, 99)},

        // The control's log lines: a picture's service path (200 bytes) and
        // a kept list's property name (64 bytes).
        {"TellaneServicePathForLog (a refused picture)", "/mms/a" + Times(ga, 100),
         [&](const std::string &servicePath) {
             pictureLog.clear();
             pictures.LocalPath(servicePath, {});
             return pictureLog.empty() ? std::string("(no line)") : pictureLog.back();
         },
         "GetMmsData: picture /mms/a" + Times(ga, 97) +
             "... refused: the path names no file of the service's pictures; it shows as missing"},
        {"ParseKeptMmsList property name", "ab" + Times(ga, 40),
         [](const std::string &name) {
             Json::Value props(Json::objectValue);
             props[name] = Json::Value(Json::arrayValue);
             Json::Value item(Json::objectValue);
             item["type"] = std::string(HVDMmsData::kTypeName);
             item["props"] = props;
             Json::Value kept(Json::objectValue);
             kept["no"] = "1";
             kept["attachments"].append(item);
             std::string error;
             ParseKeptMmsList(Json::writeString(Json::StreamWriterBuilder(), kept), "1", error);
             return error;
         },
         "attachment 1's property \"ab" + Times(ga, 31) + "\" is neither a text nor a number"},

        // The address-book tree's log line of a group's name and count, which
        // a line of a fixed size used to cut.
        {"CAddressbookTreeEditor log line", "a" + Times(ga, 400),
         [](const std::string &name) {
             auto root = MakeGroup(1, 0, 0, "개인주소록");
             const CAddressbookTreeInfo *group = AddGroup(*root, 10, name);
             CAddressbookTreeModel model;
             model.Init(root.get(), nullptr, nullptr, 1, 0);
             AddressTreeFakeHost host;
             host.subtrees[10] = group;
             CAddressbookTreeEditor editor(model, host);
             editor.OnDoubleClick(model.FindItem(1, 1, 10));
             return host.logs.empty() ? std::string("(no line)") : host.logs.back();
         },
         "CAddressbookTree::OnNMDblclk() strAgNameCount=" + GroupLabel("a" + Times(ga, 400), 0)},

        // A spreadsheet part's end tag that closes nothing: 100 bytes of it.
        {"XmlStreamParser end tag", "bc" + Times(ga, 60),
         [](const std::string &name) {
             AcceptAll handler;
             XmlStreamParser parser(handler);
             parser.Feed("<a></" + name + ">");
             return parser.Error();
         },
         "</bc" + Times(ga, 49) + "> closes no open element"},

        // The simulator's request log and what it keeps of requests.
        {"hvsim MaskQuoted", "no account \"홍길동\"", hvsim::RequestLog::MaskQuoted, "no account \"홍~\""},
        {"hvsim MaskQuoted", "no account \"홍\"", hvsim::RequestLog::MaskQuoted, "no account \"(2)\""},
        {"hvsim path of no route", "a" + Times(ga, 60),
         [&](const std::string &segment) { return SimLine(Request("GET", "/" + UrlEncode(segment), "", "0")); },
         "GET /a" + Times(ga, 49) + " -> 404 no such path: GET /a" + Times(ga, 49)},
        {"hvsim path of a refused request", "a" + Times(ga, 60),
         [&](const std::string &segment) { return SimLine(Request("GET", "/" + UrlEncode(segment), "x")); },
         "GET /a" + Times(ga, 49) + " -> 400 a GET carries no body"},
        {"hvsim path of an unread body", "a" + Times(ga, 60),
         [&](const std::string &command) {
             return SimLine(Request("POST", "/admin/" + UrlEncode(command), "{", "100"));
         },
         "POST /admin/a" + Times(ga, 46) + " -> 400 the body could not be read"},
        {"hvsim admin command", "a" + Times(ga, 40),
         [&](const std::string &command) { return SimLine(Request("POST", "/admin/" + UrlEncode(command), "{}")); },
         "admin a" + Times(ga, 31) + " -> 404 unknown admin command \"a~\""},
        {"hvsim call method", "a" + Times(ga, 40),
         [&](const std::string &method) {
             const std::string line =
                 SimLine(Request("POST", tellane_wire::kCallPath, R"({"method":")" + method + R"(","args":[]})"));
             return line.substr(0, line.find(" client="));
         },
         "call a" + Times(ga, 31)},
        {"hvsim version check answer", "a" + Times(ga, 100),
         [&](const std::string &progMeta) {
             Json::Value setting(Json::objectValue);
             setting["checkResult"] = 0;
             setting["progMeta"] = progMeta;
             m_sim->ServeRequestBytes(
                 Request("POST", "/admin/set-version", Json::writeString(Json::StreamWriterBuilder(), setting)));
             return SimLine(Request("POST", hvsim::kVersionCheckPath, versionCheck));
         },
         R"(checkVersion -> 200 {"checkResult":0,"progMeta":"a)" + Times(ga, 85)},
        {"hvsim patch query in the log", "a" + Times(ga, 120),
         [&](const std::string &value) {
             const std::string line =
                 SimLine(Request("GET", std::string(hvsim::kPatchPath) + "?x=" + UrlEncode(value), "", "0"));
             return line.substr(0, line.find(" -> "));
         },
         "patch x=a" + Times(ga, 98)},
        {"hvsim patch query kept", "a" + Times(ga, 600),
         [&](const std::string &value) {
             m_sim->ServeRequestBytes(
                 Request("GET", std::string(hvsim::kPatchPath) + "?x=" + UrlEncode(value), "", "0"));
             return LastVersionRequest();
         },
         "x=a" + Times(ga, 498)},
        {"hvsim version check kept", "ab" + Times(ga, 3000),
         [&](const std::string &body) {
             m_sim->ServeRequestBytes(Request("POST", hvsim::kVersionCheckPath, body));
             return LastVersionRequest();
         },
         "ab" + Times(ga, 2047)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.run(c.input), c.expected) << c.place << ": " << c.input;
}

} // namespace
