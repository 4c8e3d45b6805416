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

Json::Value Parse(const std::string &text)
{
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors << "\n" << text;
    return value;
}

LoginLogRequest Sample()
{
    LoginLogRequest r;
    r.strUserID = "kim.lee";
    r.strUserPhones = "0212345678;01012345678;";
    r.strClientVersion = "100000001";
    r.bRelogin = true;
    r.strAuthKey = "A3F19C0B7E2D4856B1C9E07F3A6D2B8C5E4F1A09";
    r.nIsNotiTest = 0;
    r.nLoginNotiReq = 1;
    return r;
}

TEST(LoginLogRequest, BodyHasTheDesignedMembersAndKinds)
{
    const std::string text = MakeLoginLogJson(Sample());
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    const Json::Value body = Parse(text);
    ASSERT_TRUE(body.isObject());
    const std::vector<std::string> names{"cliVer", "isNotiTest", "loginNotiReq", "openApiAuthKey",
                                         "progId", "relogin",    "userId",       "userPhones"};
    EXPECT_EQ(body.getMemberNames(), names);
    EXPECT_EQ(body["progId"], "Halvick");
    EXPECT_EQ(body["userId"], "kim.lee");
    EXPECT_EQ(body["userPhones"], "0212345678;01012345678;");
    EXPECT_EQ(body["cliVer"], "100000001");
    EXPECT_TRUE(body["relogin"].isInt());
    EXPECT_EQ(body["relogin"].asInt(), 1);
    EXPECT_EQ(body["openApiAuthKey"], "A3F19C0B7E2D4856B1C9E07F3A6D2B8C5E4F1A09");
    EXPECT_TRUE(body["isNotiTest"].isInt());
    EXPECT_EQ(body["isNotiTest"].asInt(), 0);
    EXPECT_TRUE(body["loginNotiReq"].isInt());
    EXPECT_EQ(body["loginNotiReq"].asInt(), 1);
}

TEST(LoginLogRequest, TextsThatWouldBreakAHandBuiltBodyStayIntact)
{
    // Quotes, backslashes, control characters and Korean survive as values.
    const std::string hostile[] = {"a\"b", "back\\slash", "line\nbreak", "홍길동", "\", \"relogin\": 9, \"x\": \""};
    for (const std::string &value : hostile) {
        SCOPED_TRACE(value);
        LoginLogRequest r = Sample();
        r.strUserID = value;
        r.strUserPhones = value;
        r.bRelogin = false;
        const Json::Value body = Parse(MakeLoginLogJson(r));
        EXPECT_EQ(body["userId"].asString(), value);
        EXPECT_EQ(body["userPhones"].asString(), value);
        EXPECT_EQ(body["relogin"].asInt(), 0);
        EXPECT_EQ(body.size(), 8u);
    }
}

TEST(LoginLogRequest, LogFormMasksIdentifierAndKey)
{
    const std::string text = MakeLoginLogJsonForLog(Sample());
    EXPECT_EQ(text.find("kim.lee"), std::string::npos);
    EXPECT_EQ(text.find("A3F19C0B7E2D"), std::string::npos);
    const Json::Value body = Parse(text);
    EXPECT_EQ(body["userId"], "ki~");
    EXPECT_EQ(body["openApiAuthKey"], "A3~");
    EXPECT_EQ(body["userPhones"], "0212345678;01012345678;");
}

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
    for (const Case &c : cases)
        EXPECT_EQ(MakeLoginLogUrl(c.address), c.url) << c.address;
}

} // namespace
