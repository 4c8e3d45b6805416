// The service side of the control's own my-information window: it opens for
// a logged-in client, and the main number, the thank-you templates and the
// lines' forwarding numbers it stores are what the program reads next.
#include "DemoSeed.h"
#include "SimTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hvsim_test;

namespace {

// Each line has two numbers, its own and its operator number. The calls below accept either one,
// and the tests give both kinds.
constexpr const char *kOffice = "0212345678";
constexpr const char *kOfficeHv = "07045671001";
constexpr const char *kMobile = "01012345678";
constexpr const char *kMobileHv = "07045671002";

class HvsimMyInfo : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may take the login for
    // granted.
    void SetUp() override { ASSERT_EQ(client.LoginDemo(), 200); }

    // Asks the service again on each call, so it shows what was stored and not what was sent. A
    // number without a line gives a null value, which does not equal the values the tests expect.
    Json::Value LineProps(const std::string &number)
    {
        // Kept in a variable so that the answer outlives the loop over its lines.
        const Answer lines = client.Call("GetUserPhoneList");
        for (const Json::Value &line : lines.Result())
            if (line["props"]["strUserPhone"].asString() == number)
                return line["props"];
        return Json::Value();
    }
    // Joins subject and body with "/", so a single comparison covers the number of templates,
    // their order and which body belongs to which subject.
    std::vector<std::string> Templates()
    {
        std::vector<std::string> out;
        const Answer templates = client.Call("GetSmsThankList");
        for (const Json::Value &t : templates.Result())
            out.push_back(t["props"]["subject"].asString() + "/" + t["props"]["body"].asString());
        return out;
    }
    // The call takes six texts, a subject and a body for each of three slots. resize fills up with
    // empty texts: {"a", "b"} becomes "a", "b" and four empty ones, which leaves two slots unused.
    static Json::Value ThankArgs(std::vector<std::string> texts)
    {
        texts.resize(6);
        Json::Value args(Json::arrayValue);
        for (const std::string &t : texts)
            args.append(t);
        return args;
    }

    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient client{server.Port(), kClientA};
    SimClient other{server.Port(), kClientB}; // never logged in
    SimClient admin{server.Port(), kClientB};
};

TEST_F(HvsimMyInfo, TheWindowOpensOnlyForALoggedInClient)
{
    const Answer opened = client.Call("ShowMyInfo", Args({36897, 0}));
    EXPECT_EQ(opened.LastResult(), 200);
    EXPECT_EQ(opened.Result(), 0) << "the flags are the window's, not the service's";
    EXPECT_EQ(other.Call("ShowMyInfo", Args({36915, 0})).LastResult(), 2000);
    // Every store needs the login too.
    EXPECT_EQ(other.Call("SetMainNum", Args({kOffice})).LastResult(), 2000);
    // Here and in the next call the values would be acceptable, so 2000 can only mean the missing
    // login.
    EXPECT_EQ(other.Call("SetSmsThankList", ThankArgs({"a", "b"})).LastResult(), 2000);
    EXPECT_EQ(other.Call("SetForwardPhone", Args({kOffice, "01011112222"})).LastResult(), 2000);
}

TEST_F(HvsimMyInfo, TheMainNumberIsKeptAsTheOperatorNumberOfItsLine)
{
    struct Case {
        const char *number;
        int result;
        const char *mainNum;
        int officeMain, mobileMain;
    };
    // The rows build on each other. The first moves the main number to the mobile line and the
    // second back to the office, so the two refused rows must still find the office there.
    const Case cases[] = {
        {kMobile, 200, kMobileHv, 0, 1},      // by the line's own number
        {kOfficeHv, 200, kOfficeHv, 1, 0},    // by its operator number
        {"0299998888", 404, kOfficeHv, 1, 0}, // no such line: nothing changes
        {"", 404, kOfficeHv, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const Answer a = client.Call("SetMainNum", Args({c.number}));
        EXPECT_EQ(a.LastResult(), c.result);
        EXPECT_EQ(a.Result(), c.result);
        // The stored value is the operator number even when the line's own number was given:
        // kMobile is read back as kMobileHv.
        EXPECT_EQ(client.Call("GetEnv", Args({"CONF", "MAIN_NUM"})).Result(), c.mainNum);
        // The flags of both lines are read, because setting one line has to clear the other.
        EXPECT_EQ(LineProps(kOffice)["nIsMainCallerPhone"], c.officeMain);
        EXPECT_EQ(LineProps(kMobile)["nIsMainCallerPhone"], c.mobileMain);
    }
}

TEST_F(HvsimMyInfo, TemplatesAreReplacedWholeOrNotAtAll)
{
    // The account starts with three templates. The list below fills two slots, so a store that
    // only overwrote slots would leave an old template behind.
    ASSERT_EQ(Templates().size(), 3u);
    // Unused slots go; the others keep their order.
    EXPECT_EQ(client.Call("SetSmsThankList", ThankArgs({"", "", "감사", "고맙습니다", "안내", "곧 연락드립니다"}))
                  .LastResult(),
              200);
    EXPECT_EQ(Templates(), (std::vector<std::string>{"감사/고맙습니다", "안내/곧 연락드립니다"}));

    struct Case {
        const char *label;
        std::vector<std::string> texts;
    };
    // In the second row the first slot is good and the next has only a blank as subject, which
    // counts as none, so the whole list is refused. The last two rows go one byte over their
    // limits: 41 for a subject, 1000 + 1001 = 2001 for a body.
    const Case refused[] = {
        {"subject without body", {"감사", "", "", "", "", ""}},
        {"body without subject", {"ok", "ok", " ", "본문", "", ""}},
        {"subject over 40 bytes", {std::string(41, 'a'), "본문"}},
        {"body over 2000 bytes", {"제목", std::string(1000, 'a') + std::string(1001, 'b')}},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(client.Call("SetSmsThankList", ThankArgs(c.texts)).LastResult(), 400);
        EXPECT_EQ(Templates(), (std::vector<std::string>{"감사/고맙습니다", "안내/곧 연락드립니다"}));
    }

    // Six empty texts are a valid list and clear the templates, unlike a slot that is half filled.
    EXPECT_EQ(client.Call("SetSmsThankList", ThankArgs({})).LastResult(), 200);
    EXPECT_TRUE(client.Call("GetSmsThankList").Result().empty());

    // An account never holds more than the three slots a client can write back.
    Json::Value body = UserBody("kim", {{"password", "Kim#Pass82"}});
    Json::Value t(Json::objectValue);
    t["subject"] = "s";
    t["body"] = "b";
    body["templates"] = Args({t, t, t, t});
    EXPECT_EQ(admin.Admin("add-account", body).status, 400);
    body["templates"] = Args({t, t, t});
    // The same name is accepted now, so the refused command had not created the account.
    EXPECT_EQ(admin.Admin("add-account", body).status, 200);
}

TEST_F(HvsimMyInfo, AForwardingNumberIsStoredWithTheLinesStateKept)
{
    struct Case {
        const char *label;
        const char *line;
        const char *forward;
        int result;
        const char *officeForward;
        const char *mobileForward;
    };
    // The rows run in order on one account, and the last two columns give both lines after each
    // step. The mobile line starts out forwarding to the office number, so its number can be
    // replaced but not cleared, which answers 4111. The office line is not forwarding and may be
    // cleared.
    const Case cases[] = {
        {"a number for the office", kOffice, "01098765432", 200, "01098765432", kOffice},
        {"by the operator number", kMobileHv, "0311112222", 200, "01098765432", "0311112222"},
        {"cleared on a normal line", kOfficeHv, "", 200, "", "0311112222"},
        {"cleared while it forwards", kMobile, "", 4111, "", "0311112222"},
        {"too short", kOffice, "02123456", 4111, "", "0311112222"},
        {"not digits", kOffice, "010-1234-5678", 4111, "", "0311112222"},
        {"not a line of the account", "0299998888", "01098765432", 404, "", "0311112222"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(client.Call("SetForwardPhone", Args({c.line, c.forward})).LastResult(), c.result);
        EXPECT_EQ(LineProps(kOffice)["strForwardPhone"], c.officeForward);
        EXPECT_EQ(LineProps(kMobile)["strForwardPhone"], c.mobileForward);
    }
    // Storing a number, clearing it or being refused has left the states alone: 0 for the office,
    // 2 for the forwarding mobile line.
    EXPECT_EQ(LineProps(kOffice)["nUserPhoneState"], 0);
    EXPECT_EQ(LineProps(kMobile)["nUserPhoneState"], 2);

    // The call settings' armed fault cuts the next request off.
    ASSERT_EQ(admin.Admin("fail-next-settings", UserBody(hvsim::kDemoUser, {})).status, 200);
    // The armed fault hits one request, which answers 1600 and stores nothing. The same request
    // sent again goes through.
    EXPECT_EQ(client.Call("SetForwardPhone", Args({kOffice, "01098765432"})).LastResult(), 1600);
    EXPECT_EQ(LineProps(kOffice)["strForwardPhone"], "");
    EXPECT_EQ(client.Call("SetForwardPhone", Args({kOffice, "01098765432"})).LastResult(), 200);
}

} // namespace
