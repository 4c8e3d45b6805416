// The login-log request: its body, its address and its parts.
#include "LoginLogRequest.h"
#include "Registry.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Reads a body back independently of the code that built it. A failure is recorded with EXPECT
// because gtest's ASSERT macros return without a value and cannot be used in a function that
// returns one.
Json::Value Parse(const std::string &text)
{
    Json::CharReaderBuilder builder;
    // Without this setting, JsonCpp ignores whatever follows the first complete value.
    builder["failIfExtra"] = true;
    // Without this setting, a repeated member would silently replace the earlier one, and a value
    // that slipped in a second "relogin" could go unnoticed.
    builder["rejectDupKeys"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors << "\n" << text;
    return value;
}

// The base request that the cases copy and then change. Its key is 40 characters long, which the
// log test expects to see as "(len=40)", so changing the key's length changes that test as well.
LoginLogRequest Sample()
{
    LoginLogRequest r;
    r.strUserID = "kim.lee";
    r.strUserPhones = "0212345678;01012345678;";
    r.strClientVersion = "100000001";
    r.bRelogin = true;
    r.strAuthKey = "A3BBFE4CAC7CBE489DDC6B3121793441BE9A758C";
    r.nIsNotiTest = 0;
    r.nLoginNotiReq = 1;
    return r;
}

// The text is compared byte for byte, which pins the member order and the spacing, including the
// blank before the colon of "loginNotiReq".
TEST(LoginLogRequest, BodyIsTheDesignedTextWithEveryValueEscaped)
{
    struct Case {
        LoginLogRequest request;
        std::string body;
    };
    // Empty phones and version must still be sent as empty strings rather than left out. The three
    // flags are the reverse of those in Sample(), so each is seen with both of its values.
    LoginLogRequest noLines = Sample();
    noLines.strUserPhones.clear();
    noLines.strClientVersion.clear();
    noLines.bRelogin = false;
    noLines.nIsNotiTest = 1;
    noLines.nLoginNotiReq = 0;
    LoginLogRequest hostile = Sample();
    hostile.strUserID = "a\"b\\c";
    // Unescaped, this value would close its own string and add a "relogin" of 9. Escaped, it stays
    // one string and "relogin" still reads as 1.
    hostile.strUserPhones = "\", \"relogin\": 9, \"x\": \"";
    hostile.strClientVersion = "1\n2\t\x01";
    hostile.strAuthKey = "홍길동";
    const Case cases[] = {
        {Sample(), "{\"progId\": \"Halvick\", \"userId\": \"kim.lee\", \"userPhones\": \"0212345678;01012345678;\", "
                   "\"cliVer\": \"100000001\", \"relogin\": 1, \"openApiAuthKey\": "
                   "\"A3BBFE4CAC7CBE489DDC6B3121793441BE9A758C\", \"isNotiTest\": 0, \"loginNotiReq\" : 1}"},
        {noLines, "{\"progId\": \"Halvick\", \"userId\": \"kim.lee\", \"userPhones\": \"\", \"cliVer\": \"\", "
                  "\"relogin\": 0, \"openApiAuthKey\": \"A3BBFE4CAC7CBE489DDC6B3121793441BE9A758C\", "
                  "\"isNotiTest\": 1, \"loginNotiReq\" : 0}"},
        {hostile, "{\"progId\": \"Halvick\", \"userId\": \"a\\\"b\\\\c\", "
                  "\"userPhones\": \"\\\", \\\"relogin\\\": 9, \\\"x\\\": \\\"\", "
                  "\"cliVer\": \"1\\n2\\t\\u0001\", \"relogin\": 1, \"openApiAuthKey\": \"홍길동\", "
                  "\"isNotiTest\": 0, \"loginNotiReq\" : 1}"},
    };
    for (const Case &c : cases) {
        const std::string text = MakeLoginLogJson(c.request);
        EXPECT_EQ(text, c.body);
        // Whatever the values hold, the body stays one JSON object of the
        // eight members with the values as they were given.
        const Json::Value body = Parse(text);
        // A value that broke out of its string would change this count or make the strict Parse()
        // fail. "isNotiTest" and "loginNotiReq" are not read back below, so only the text
        // comparison above covers their values.
        EXPECT_EQ(body.size(), 8u);
        EXPECT_EQ(body["userId"].asString(), c.request.strUserID);
        EXPECT_EQ(body["userPhones"].asString(), c.request.strUserPhones);
        EXPECT_EQ(body["cliVer"].asString(), c.request.strClientVersion);
        EXPECT_EQ(body["relogin"].asInt(), c.request.bRelogin ? 1 : 0);
        EXPECT_EQ(body["openApiAuthKey"].asString(), c.request.strAuthKey);
    }
}

// The identifier keeps its first two characters, so "kim.lee" becomes "ki~", and the key is
// replaced by its length. The phones and the version are logged in full.
TEST(LoginLogRequest, LogFormMasksTheIdentifierAndShowsTheKeyAsItsLength)
{
    EXPECT_EQ(MakeLoginLogJsonForLog(Sample()),
              "{\"progId\": \"Halvick\", \"userId\": \"ki~\", \"userPhones\": \"0212345678;01012345678;\", "
              "\"cliVer\": \"100000001\", \"relogin\": 1, \"openApiAuthKey\": \"(len=40)\", \"isNotiTest\": 0, "
              "\"loginNotiReq\" : 1}");
}

// Each number is followed by a semicolon, the last one too, while an empty list gives an empty
// string and no lone semicolon.
TEST(LoginLogRequest, PhoneList)
{
    EXPECT_EQ(MakeUserPhoneList({}), "");
    EXPECT_EQ(MakeUserPhoneList({"0212345678"}), "0212345678;");
    EXPECT_EQ(MakeUserPhoneList({"0212345678", "01012345678"}), "0212345678;01012345678;");
}

TEST(LoginLogRequest, Address)
{
    const std::string path = "/rUvoDer/loginLog/loginLog.jsp";
    struct Case {
        const char *address;
        std::string url; // "" when refused
    };
    const Case cases[] = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080" + path},
        {"ver.example.com", "http://ver.example.com" + path},
        {" ver.example.com:80 ", "http://ver.example.com:80" + path},
        {"http://ver.example.com:8080/", "http://ver.example.com:8080" + path},
        {"HTTPS://ver.example.com", "https://ver.example.com" + path},
        {"https://ver.example.com:8443", "https://ver.example.com:8443" + path},
        {"[::1]:9000", "http://[::1]:9000" + path},
        {"", ""},
        {"ftp://ver.example.com", ""},
        {"file:///etc/passwd", ""},
        {"user:pw@ver.example.com", ""},
        {"ver.example.com/other", ""},
        {"ver.example.com:0", ""},
        {"ver.example.com:65536", ""},
        {"ver.example.com:8o", ""},
        {"ver.example.com:", ""},
        {":8080", ""},
        {"ver example.com", ""},
        {"ver.example.com?x=1", ""},
        {"-bad.example.com", ""},
    };
    // A refusal is an empty string, so one comparison serves both kinds of case.
    for (const Case &c : cases)
        EXPECT_EQ(MakeLoginLogUrl(c.address), c.url) << c.address;
}

} // namespace
