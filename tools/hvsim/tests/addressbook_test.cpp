// The service's address books on the wire: the rights, the owners, the
// numbering, the events to every program of the company, the backup copy.
#include "DemoSeed.h"
#include "SimTestServer.h"

#include <gtest/gtest.h>

#include <string>

using namespace hvsim_test;

namespace {

// Two accounts logged in from two programs: a is the demo account, b is demo02, which SetUp adds
// first because it does not come with the database. The admin client never logs in, and Admin
// sends its requests without a client id.
class HvsimAddressbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        Json::Value second(Json::objectValue);
        second["user"] = "demo02";
        second["password"] = "demo1234!";
        ASSERT_EQ(admin.Admin("add-account", second).status, 200);
        ASSERT_EQ(a.LoginDemo(), 200);
        ASSERT_EQ(b.Login("demo02", "demo1234!"), 200);
        // Takes away what the logins queued, so that a test reads only the events its own calls
        // cause.
        a.Events(200);
        b.Events(200);
    }
    // The names of the address events that arrived, as "name mode seqno".
    static std::vector<std::string> Sync(const Json::Value &events)
    {
        std::vector<std::string> out;
        // rfind from position 0 matches only at the start of the name, so this keeps the events
        // whose name begins with SyncAddress and skips the others.
        for (const Json::Value &e : events)
            if (e["name"].asString().rfind("SyncAddress", 0) == 0) {
                // The own number follows the parent's: 5th for groups, 4th for entries.
                const int own = e["name"].asString() == "SyncAddressGroup" ? 4 : 3;
                // A deleted entry gives "SyncAddressData 2 100001": the mode is the first
                // argument, 0 for something new and 2 for a deletion in the tests below.
                out.push_back(e["name"].asString() + " " + std::to_string(e["args"][0].asInt()) + " " +
                              e["args"][own].asString());
            }
        return out;
    }

    // The order matters: the server needs the folder and the clients need the server's port.
    // Destruction runs backwards, so the folder is removed after the server has closed.
    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient a{server.Port(), kClientA};
    SimClient b{server.Port(), kClientB};
    SimClient admin{server.Port(), "00000000000000000000000000000000"};
};

TEST_F(HvsimAddressbook, ChangesReachEveryProgramOfTheCompany)
{
    const Answer group = a.Call("NewAddressGroup", Args({2, "영업", "0"}));
    EXPECT_EQ(group.Result().asString(), "1001");
    const Answer entry = b.Call("NewAddressData", NewAddressArgs(2, "1001", "홍"));
    EXPECT_EQ(entry.Result().asString(), "100001");
    EXPECT_EQ(b.Call("DelAddressData", Args({2, "1001", "100001"})).Result().asInt(), 200);
    // Deleting a group that does not exist is refused with 4401 and must send no event, which is
    // why the list below has three lines for four calls.
    EXPECT_EQ(b.Call("DelAddressGroup", Args({2, "77"})).Result().asInt(), 4401);

    const std::vector<std::string> expected{"SyncAddressGroup 0 1001", "SyncAddressData 0 100001",
                                            "SyncAddressData 2 100001"};
    // Both programs get the same list in the same order, so whoever makes a change also hears of
    // it.
    EXPECT_EQ(Sync(a.Events(500)), expected);
    EXPECT_EQ(Sync(b.Events(500)), expected);

    // The personal book is each account's own.
    EXPECT_EQ(a.Call("NewAddressData", NewAddressArgs(1, "0", "개인")).Result().asString(), "100001");
    // The personal entry above got 100001 although the shared book had already used that number,
    // so each book counts for itself. An empty list arrives as null, not as an empty array.
    EXPECT_TRUE(b.Call("GetAddressDataList", Args({1, "0"})).Result().isNull());
}

// A program that asks for the whole book again before it read the first
// resend gets the book once: what it had not read is the book as it was,
// and kept it would take the queue's room from the new resend. Another
// program's events stay.
TEST_F(HvsimAddressbook, ABookAskedForAgainBeforeTheFirstResendWasReadComesOnce)
{
    ASSERT_EQ(admin.Admin("seed-addresses", UserBody(hvsim::kDemoUser, {{"count", 3}})).status, 200);
    // The seeded entries took 100001 to 100003, so this one is the fourth. Its event is still
    // unread in a's queue when the resends are asked for.
    EXPECT_EQ(b.Call("NewAddressData", NewAddressArgs(2, "0", "새")).Result().asString(), "100004");
    EXPECT_EQ(a.Call("ReSyncAddress", Args({2})).Result().asInt(), 200);
    EXPECT_EQ(a.Call("ReSyncAddress", Args({2})).Result().asInt(), 200);
    const std::vector<std::string> book{"SyncAddressData 0 100001", "SyncAddressData 0 100002",
                                        "SyncAddressData 0 100003", "SyncAddressData 0 100004"};
    // If nothing were dropped, a would read nine events: one for the new entry and four for each
    // of the two resends.
    EXPECT_EQ(Sync(a.Events(500)), book);
    // The resend goes only to the program that asked. The seeded entries do not show up here
    // either, so seeding sends b no address events.
    EXPECT_EQ(Sync(b.Events(500)), std::vector<std::string>{"SyncAddressData 0 100004"});
}

TEST_F(HvsimAddressbook, RightsRefusalsAndNoLogin)
{
    Json::Value rights(Json::objectValue);
    rights["user"] = hvsim::kDemoUser;
    rights["bits"] = 0;
    ASSERT_EQ(admin.Admin("set-addressbook-auth", rights).status, 200);
    EXPECT_EQ(a.Call("GetAddressbookAuth").Result().asInt(), 0);
    // The two calls report a missing right differently: this one as negative text in the result,
    // where a new number would be, the next one as a positive lastResult.
    EXPECT_EQ(a.Call("NewAddressData", NewAddressArgs(2, "0", "x")).Result().asString(), "-301");
    EXPECT_EQ(a.Call("AddressRemoteBackup", Args({6})).LastResult(), 301);

    Json::Value refuse(Json::objectValue);
    refuse["user"] = "demo02";
    // One refusal is used up by one request: the first call below answers "0" and the second
    // succeeds. It gets 100001, so the refused call took no number.
    refuse["count"] = 1;
    ASSERT_EQ(admin.Admin("refuse-address-requests", refuse).status, 200);
    EXPECT_EQ(b.Call("NewAddressData", NewAddressArgs(2, "0", "x")).Result().asString(), "0");
    EXPECT_EQ(b.Call("NewAddressData", NewAddressArgs(2, "0", "x")).Result().asString(), "100001");

    // A client id that never logged in is answered with lastResult 2000.
    SimClient nobody(server.Port(), "11111111111111111111111111111111");
    EXPECT_EQ(nobody.Call("GetAddressGroupList", Args({2, "0"})).LastResult(), 2000);
}

TEST_F(HvsimAddressbook, AMoveToAnotherTeamIsWhatTheAccountReportsNext)
{
    EXPECT_EQ(a.Call("GetEnv", Args({"AUTH", "CG_SEQNO"})).Result().asString(), "1001");
    Json::Value team = UserBody(hvsim::kDemoUser, {{"code", 1002}, {"name", "영업2팀"}});
    ASSERT_EQ(admin.Admin("set-team", team).status, 200);
    // The new team shows in the same session, without another login.
    EXPECT_EQ(a.Call("GetEnv", Args({"AUTH", "CG_SEQNO"})).Result().asString(), "1002");
    EXPECT_EQ(a.Call("GetEnv", Args({"AUTH", "TEAM"})).Result().asString(), "영업2팀");

    const struct {
        Json::Value body;
        int status;
    } refused[] = {
        {UserBody(hvsim::kDemoUser, {{"code", 0}, {"name", "x"}}), 400},
        {UserBody(hvsim::kDemoUser, {{"code", 1003}, {"name", ""}}), 400},
        {UserBody("nobody", {{"code", 1003}, {"name", "x"}}), 404},
    };
    // Zero as the code and an empty name are malformed (400), while an unknown account is not
    // found (404). The body is printed to show which row failed.
    for (const auto &r : refused)
        EXPECT_EQ(admin.Admin("set-team", r.body).status, r.status) << r.body.toStyledString();
    // A refused change must leave the team as it was, with neither "x" nor the empty name stored.
    EXPECT_EQ(a.Call("GetEnv", Args({"AUTH", "TEAM"})).Result().asString(), "영업2팀");
}

TEST_F(HvsimAddressbook, BackupCopyIsReadDefensively)
{
    // Before the first backup there is nothing to describe, which is reported as 300.
    EXPECT_EQ(a.Call("AddressRemoteBackupInfo", Args({6})).LastResult(), 300);
    // The smallest useful document: one entry, with the phone, group and link sections present but
    // empty.
    const std::string good = "<contact><address_data><item><ad_seqno>4</ad_seqno><ad_name>가</ad_name></item>"
                             "</address_data><address_phone/><address_group/><address_link/></contact>";
    EXPECT_EQ(a.Call("AddressXmlImport", Args({6, good})).Result().asInt(), 200);
    // Importing fills the book and this call makes the copy from it, so the order of the two
    // cannot be swapped; the count of 1 below is the imported entry.
    EXPECT_EQ(a.Call("AddressRemoteBackup", Args({6})).Result().asInt(), 200);
    const Answer info = a.Call("AddressRemoteBackupInfo", Args({6}));
    ASSERT_EQ(info.LastResult(), 200);
    EXPECT_EQ(info.Result()["props"]["count"].asInt(), 1);

    // One document for each kind of refusal: an external entity, elements nested where a number
    // belongs, an attribute, a memo of 5000 characters, a number that is not one, and text that is
    // no XML.
    const std::string hostile[] = {
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><contact>&e;</contact>",
        "<contact><address_data><item><ad_seqno><a><b>1</b></a></ad_seqno></item></address_data></contact>",
        "<contact a=\"1\"/>",
        "<contact><address_data><item><ad_memo>" + std::string(5000, 'x') +
            "</ad_memo></item></address_data></contact>",
        "<contact><address_data><item><ad_seqno>x</ad_seqno></item></address_data></contact>",
        "not xml",
    };
    for (const std::string &xml : hostile) {
        const Answer refused = a.Call("AddressXmlImport", Args({6, xml}));
        // Only the first 40 characters are printed, so the long memo does not flood the output of
        // a failed test.
        EXPECT_EQ(refused.Result().asInt(), 401) << xml.substr(0, 40);
    }
    // The stored copy is still the good one and restores.
    const Answer recovered = a.Call("AddressRemoteRecover", Args({6, info.Result()}));
    EXPECT_EQ(recovered.LastResult(), 200);
    const Answer list = a.Call("GetAddressDataList", Args({6, "0"}));
    // Exactly one entry, with the name from the good document, shows that none of the refused
    // documents left anything behind.
    ASSERT_EQ(list.Result().size(), 1u);
    EXPECT_EQ(list.Result()[0]["props"]["ad_name"].asString(), "가");
}

} // namespace
