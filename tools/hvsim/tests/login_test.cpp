// Login, kick-out, logout and password changes as a client sees them.
#include "AccountStates.h"
#include "Accounts.h"
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace hvsim_test;

namespace {

// Forty hex digits, so it passes the check of the key's form, which answers 1505, and is refused
// as a key that does not belong here, with 1504.
constexpr const char *kOtherKey = "0000000000000000000000000000000000000001";

// The body that names the demo account to the admin commands. Some tests add a member to it, such
// as state or password, before they send it.
Json::Value DemoUser()
{
    Json::Value body(Json::objectValue);
    body["user"] = hvsim::kDemoUser;
    return body;
}

// Two clients with different client keys stand for two programs that compete for the same demo
// account. Each test has its own server, so locks, sessions and changed passwords do not reach the
// next test.
class HvsimLogin : public ::testing::Test {
protected:
    // Back to the seeded state with no login, no queued events.
    void Fresh()
    {
        // The reset comes first and the events are taken afterwards, so whatever an earlier case
        // or the reset itself left queued is gone before the next case counts events.
        ASSERT_EQ(a.Admin("reset").status, 200);
        a.Events();
        b.Events();
    }
    // Asks for the phone list, a call that answers 200 only to a logged-in client, and so shows
    // the session as the server sees it and not as the last login answer claimed it.
    bool HasSession(SimClient &client) { return client.Call("GetUserPhoneList").LastResult() == 200; }
    // What a successful login raises, in this order. The tests compare it as a whole array, so a
    // missing, extra or swapped event fails.
    static Json::Value LoggedInEvents() { return Args({Event("Login", 5, 200), Event("Connect", 1, 1)}); }

    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient a{server.Port(), kClientA};
    SimClient b{server.Port(), kClientB};
};

TEST_F(HvsimLogin, DemoAccountLogsInAndTheServiceConfirmsThroughEvents)
{
    const Answer r = a.Call("Login", Args({1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword}));
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.Result(), 200);
    EXPECT_EQ(r.LastResult(), 200);
    EXPECT_EQ(WithoutSeq(a.Events()), LoggedInEvents());
    EXPECT_TRUE(HasSession(a));
    EXPECT_EQ(b.Events().size(), 0u) << "events belong to one client";
}

TEST_F(HvsimLogin, RefusedLoginsAnswerTheirResultAndLeaveNoSession)
{
    struct Case {
        const char *what;
        // Left empty when the reset state is all the row needs; the loop tests for that, because
        // calling an empty std::function throws.
        std::function<void()> setup;
        int serverType;
        std::string key;
        std::string user;
        std::string password;
        int expected;
    };
    const std::string key = hvsim::kDefaultServiceKey;
    const std::string user = hvsim::kDemoUser;
    const std::string pw = hvsim::kDemoPassword;
    // Each row departs from a good login in one point, so the result belongs to that point. The
    // last two rows send correct values throughout and are refused for what their setup did on the
    // server.
    const Case cases[] = {
        {"unknown identifier", {}, 1, key, "nobody", pw, 401},
        {"wrong password", {}, 1, key, user, "wrong", 413},
        {"server type other than 1", {}, 2, key, user, pw, 1001},
        {"key that is not 40 hex digits", {}, 1, "XYZ", user, pw, 1505},
        {"another program's key", {}, 1, kOtherKey, user, pw, 1504},
        {"blocked key", [&] { a.Admin("block-key", DemoUser()); }, 1, key, user, pw, 1504},
        {"logged in at another client", [&] { ASSERT_EQ(b.LoginDemo(), 200); }, 1, key, user, pw, 301},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Needed between rows: without the reset, the key blocked for the sixth row would still be
        // blocked in the seventh, which expects 301.
        Fresh();
        if (c.setup)
            c.setup();
        const Answer r = a.Call("Login", Args({c.serverType, c.key, c.user, c.password}));
        // A refused login is still an answered request. The HTTP status stays 200 and the refusal
        // is in the two results.
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.Result(), c.expected);
        EXPECT_EQ(r.LastResult(), c.expected);
        EXPECT_EQ(a.Events().size(), 0u) << "a refused login raises no Login event";
        // In the last row the other client does hold a session; this one must not share it.
        EXPECT_FALSE(HasSession(a));
    }
}

TEST_F(HvsimLogin, EveryAccountStateRefusesWithItsResult)
{
    Json::Value body = DemoUser();
    // Runs over the server's own table of states, so a state added there is tested here without a
    // new row.
    for (const hvsim::AccountState &s : hvsim::AllAccountStates()) {
        SCOPED_TRACE(std::string(s.name));
        body["state"] = std::string(s.name);
        ASSERT_EQ(a.Admin("set-account-state", body).status, 200);
        // In the table 0 marks a state that does not refuse, while a login that succeeds answers
        // 200.
        const int expected = s.loginResult == 0 ? 200 : s.loginResult;
        EXPECT_EQ(a.LoginDemo(), expected);
        EXPECT_EQ(HasSession(a), expected == 200);
        // Ends the session of a state that let the login through. Otherwise the next state's login
        // would be a second one from the same client and answer 1000.
        a.Call("Logout");
    }
}

TEST_F(HvsimLogin, FiveWrongPasswordsInARowLockTheAccountUntilAPasswordIsSet)
{
    // Attempts one to four answer 413. The fifth already answers 402, so the attempt that reaches
    // the limit reports the lock itself.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(a.Login(hvsim::kDemoUser, "wrong"), 413) << "attempt " << i;
    EXPECT_EQ(a.Login(hvsim::kDemoUser, "wrong"), 402);
    EXPECT_EQ(a.LoginDemo(), 402) << "the right password does not open a locked account";

    Json::Value body = DemoUser();
    // The same password as before: setting it is what opens the account, not a different value.
    body["password"] = hvsim::kDemoPassword;
    ASSERT_EQ(a.Admin("set-password", body).status, 200);
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimLogin, ARightPasswordClearsTheCountOfWrongOnes)
{
    // Four are one short of the lock. Had the good login in between not cleared the count, the
    // first wrong password of the second round would be the fifth and answer 402 instead of 413.
    for (int i = 0; i < 4; ++i)
        a.Login(hvsim::kDemoUser, "wrong");
    ASSERT_EQ(a.LoginDemo(), 200);
    a.Call("Logout");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.Login(hvsim::kDemoUser, "wrong"), 413);
}

TEST_F(HvsimLogin, ASecondLoginFromTheSameClientIsRefused)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    // A second login from the same client gives 1000, where one from another client gives 301. The
    // refusal leaves the first session in place.
    EXPECT_EQ(a.LoginDemo(), 1000);
    EXPECT_TRUE(HasSession(a));
}

TEST_F(HvsimLogin, KickOutEndsTheOtherClientsLoginAndLetsThisOneLogIn)
{
    ASSERT_EQ(b.LoginDemo(), 200);
    // Takes the events of b's own login, so that only the kick-out's event is left to compare
    // below.
    b.Events();
    // The refused login has to come first: LoginKickOut names no account and acts on the login
    // just refused. The next test shows that without one it answers 400.
    ASSERT_EQ(a.LoginDemo(), 301);

    const Answer kick = a.Call("LoginKickOut");
    EXPECT_EQ(kick.Result(), 200);
    EXPECT_EQ(WithoutSeq(b.Events()), Args({Event("Login", 5, 400)}));
    EXPECT_FALSE(HasSession(b));

    EXPECT_EQ(a.LoginDemo(), 200) << "the program logs in again after the kick-out";
    // The kick-out only frees the account; the session comes from the new login. Neither the
    // refusal nor the kick-out left an event for this client.
    EXPECT_EQ(WithoutSeq(a.Events()), LoggedInEvents());
}

TEST_F(HvsimLogin, KickOutWithoutARefusedLoginHasNothingToDo)
{
    ASSERT_EQ(b.LoginDemo(), 200);
    const Answer kick = a.Call("LoginKickOut");
    EXPECT_EQ(kick.Result(), 400);
    EXPECT_TRUE(HasSession(b));
}

TEST_F(HvsimLogin, LogoutEndsTheSessionAndTheServiceConfirmsIt)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    a.Events();
    const Answer r = a.Call("Logout");
    // Logout returns no value, so its outcome can be read from LastResult alone.
    EXPECT_TRUE(r.Result().isNull());
    EXPECT_EQ(r.LastResult(), 200);
    EXPECT_EQ(WithoutSeq(a.Events()), Args({Event("Login", 5, 300)}));
    EXPECT_FALSE(HasSession(a));

    a.Call("Logout");
    EXPECT_EQ(a.Events().size(), 0u) << "a logout without a login raises nothing";
    EXPECT_EQ(b.LoginDemo(), 200) << "the account is free for another client";
}

TEST_F(HvsimLogin, ADemandedPasswordChangeLogsInWith411UntilPostponed)
{
    ASSERT_EQ(a.Admin("demand-password-change", DemoUser()).status, 200);

    // Unlike the other codes besides 200, 411 means logged in: the events and the session are
    // those of a 200, and the code only adds the demand.
    EXPECT_EQ(a.LoginDemo(), 411);
    EXPECT_EQ(WithoutSeq(a.Events()), LoggedInEvents()) << "the login itself is confirmed";
    EXPECT_TRUE(HasSession(a));
    a.Call("Logout");
    EXPECT_EQ(a.LoginDemo(), 411) << "the demand stays until it is answered";

    // Postponing answers the demand, so the next login gives 200 with the password unchanged.
    EXPECT_EQ(a.Call("ChangePasswdLater").Result(), 200);
    a.Call("Logout");
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimLogin, PasswordChangeChecksTheOldPasswordAndTheRules)
{
    struct Case {
        const char *oldPassword;
        const char *newPassword;
        int expected;
    };
    // The first row pairs a wrong old password with a new one that the next test shows to be
    // accepted, so its 300 can come only from the old one. The other rows share the result 409, so
    // each new password is built to break a single rule: "Sh0rt#x" has letters, a digit and a
    // special character, but only seven characters.
    const Case refused[] = {
        {"not-the-password", "Good#Pass82", 300},     {hvsim::kDemoPassword, hvsim::kDemoPassword, 409}, // unchanged
        {hvsim::kDemoPassword, "Sh0rt#x", 409},                                                          // under 8
        {hvsim::kDemoPassword, "NoDigits#Here", 409}, {hvsim::kDemoPassword, "NoSpecial82", 409},
        {hvsim::kDemoPassword, "#2468!%&", 409},   // no letter
        {hvsim::kDemoPassword, "Gabc#952x", 409},  // "abc" runs up
        {hvsim::kDemoPassword, "Gx#9876q", 409},   // "987" runs down
        {hvsim::kDemoPassword, "Gx#9aaa52", 409},  // "aaa" repeats
        {hvsim::kDemoPassword, "MyDemo01#x", 409}, // holds the identifier
        {hvsim::kDemoPassword, "Gx#95 2q7", 409},  // a blank
    };
    // Both passwords would do, so 2000 shows that the missing login is what refuses the change.
    ASSERT_EQ(a.Call("ChangePasswdRequest", Args({hvsim::kDemoPassword, "Good#Pass82"})).Result(), 2000)
        << "no login, no change";
    ASSERT_EQ(a.LoginDemo(), 200);
    for (const Case &c : refused) {
        SCOPED_TRACE(c.newPassword);
        const Answer r = a.Call("ChangePasswdRequest", Args({c.oldPassword, c.newPassword}));
        EXPECT_EQ(r.Result(), c.expected);
        EXPECT_EQ(r.LastResult(), c.expected);
    }
}

TEST_F(HvsimLogin, AChangedPasswordIsAnnouncedAndReplacesTheOldOne)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    a.Events();
    EXPECT_EQ(a.Call("ChangePasswdRequest", Args({hvsim::kDemoPassword, "Good#Pass82"})).Result(), 200);
    // The event carries the new password itself, so a program can take over a change from it.
    EXPECT_EQ(WithoutSeq(a.Events()), Args({Event("ChangePasswd", 16, "Good#Pass82")}));
    a.Call("Logout");
    EXPECT_EQ(a.LoginDemo(), 413);
    EXPECT_EQ(a.Login(hvsim::kDemoUser, "Good#Pass82"), 200);
}

TEST(HvsimPasswordRules, LineNumbersAndTheIdentifierAreRefusedAnywhereInThePassword)
{
    struct Case {
        const char *password;
        bool ok;
    };
    const Case cases[] = {
        {"Zx#70295q", false}, // holds the line number
        {"Zx#7029q5", true},
        {"q#corp9x", true},  // only the part before "@" counts
        {"q#kimx9z", false}, // holds "kim", compared without case
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(hvsim::PasswordMeetsRules(c.password, "Kim@corp.example", {"70295"}), c.ok);
    }
}

} // namespace
