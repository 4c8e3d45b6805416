/*
 * Exercises the address book calls of CQDBManager on a database file: groups, entries, new
 * numbers, searches, saved local options and the trees built from them. The fixture opens and
 * upgrades the file and logs in one user; the tests then store records made by small builders and
 * flatten what comes back into names, numbers or a one-line shape to compare. Rows of other users
 * and other books are stored beside the expected ones, so that a missing condition in a query
 * shows up as a wrong count or list. Failures are provoked in the engine itself, with triggers
 * that refuse a write or with renamed tables. The tree tests also compare the builders with a slow
 * reference made of one list query per group.
 */
#include "address_records.h"
#include "db_fixture.h"
#include "schema_upgrade.h"

#include <sqlite3.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Values of nAgType, which selects the book. The log checks below look for "nAgType=1", so
// kPersonal cannot change without them.
constexpr int kPersonal = 1;
constexpr int kShared = 2;
constexpr int kCompany = 3;

// The second argument is the group's own number and the third its parent's; in Entry the second is
// the group and the third the entry's own number. The user is left unset because the store calls
// take the logged-in one. Both times are fixed, so a test can tell a kept creation time from an
// overwritten one.
CAddressGroupTbData Group(int type, int64_t no, int64_t parent, const std::string& name, int expand = 0)
{
    CAddressGroupTbData g;
    g.m_nAgType = type;
    g.m_llAgNo = no;
    g.m_llAgParentNo = parent;
    g.m_strAgName = name;
    g.m_nExpandFlag = expand;
    g.m_strInsTime = "2024-03-01 09:00:00";
    g.m_strModTime = "2024-03-01 09:00:00";
    return g;
}

// The four numbers come in the order mobile, office, home, fax, which is also how the phone
// priorities 1 to 4 count them.
CAddressTbData Entry(int type, int64_t group, int64_t no, const std::string& name, const std::string& mobile = "",
                     const std::string& office = "", const std::string& home = "", const std::string& fax = "")
{
    CAddressTbData e;
    e.m_nAgType = type;
    e.m_llAgNo = group;
    e.m_llArNo = no;
    e.m_strArName = name;
    e.m_strMobilePhone = mobile;
    e.m_strOfficePhone = office;
    e.m_strHomePhone = home;
    e.m_strFaxPhone = fax;
    e.m_strInsTime = "2024-03-01 09:00:00";
    e.m_strModTime = "2024-03-01 09:00:00";
    return e;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
std::vector<std::string> Names(const CAddressTbDataList& list)
{
    std::vector<std::string> names;
    for (const auto& e : list.m_listData)
        names.push_back(e->m_strArName);
    return names;
}

// For lists in which several entries share a name and the order among them matters.
std::vector<int64_t> Numbers(const CAddressTbDataList& list)
{
    std::vector<int64_t> numbers;
    for (const auto& e : list.m_listData)
        numbers.push_back(e->m_llArNo);
    return numbers;
}

// name{entries}(children); a '*' after the name marks an expanded group; no
// braces for a node without entry list.
std::string Shape(const CAddressbookTreeInfo& node)
{
    // The "?" keeps a node without a group printable, so a broken tree gives a readable mismatch
    // instead of a crash.
    std::string s = node.m_pGroup ? node.m_pGroup->m_strAgName : "?";
    if (node.m_pGroup && node.m_pGroup->m_nExpandFlag)
        s += "*";
    // A null list and an empty one print differently: a groups-only tree gives "가(라)", the same
    // groups with empty lists give "가{}(라{})".
    if (node.m_pAddressList) {
        s += "{";
        bool first = true;
        for (const auto& e : node.m_pAddressList->m_listData) {
            s += (first ? "" : ",") + e->m_strArName;
            first = false;
        }
        s += "}";
    }
    if (!node.m_listChild.empty()) {
        s += "(";
        bool first = true;
        for (const auto& child : node.m_listChild) {
            s += (first ? "" : ",") + Shape(*child);
            first = false;
        }
        s += ")";
    }
    return s;
}

// Compares depth first and stops at the first difference. The innermost call writes where, and the
// callers pass it up unchanged; on equal trees it is not written at all.
bool SameTree(const CAddressbookTreeInfo& a, const CAddressbookTreeInfo& b, std::string& where)
{
    const std::string name = a.m_pGroup ? a.m_pGroup->m_strAgName : "?";
    // Comes first because the later steps rely on both groups being there. Two nodes that both
    // lack a group count as different too.
    if (!a.m_pGroup || !b.m_pGroup || !(*a.m_pGroup == *b.m_pGroup)) {
        where = "group " + name;
        return false;
    }
    if ((a.m_pAddressList == nullptr) != (b.m_pAddressList == nullptr)) {
        where = "entry list presence at " + name;
        return false;
    }
    if (a.m_pAddressList) {
        auto x = a.m_pAddressList->m_listData.begin();
        auto y = b.m_pAddressList->m_listData.begin();
        // Runs to the end of the shorter list, so a differing entry is named before a differing
        // length is reported. Entries left over in the longer list are caught by the count check
        // that follows.
        for (; x != a.m_pAddressList->m_listData.end() && y != b.m_pAddressList->m_listData.end(); ++x, ++y)
            if (!(**x == **y)) {
                where = "entry " + (*x)->m_strArName + " at " + name;
                return false;
            }
        if (a.m_pAddressList->GetCount() != b.m_pAddressList->GetCount()) {
            where = "entry count at " + name;
            return false;
        }
    }
    if (a.m_listChild.size() != b.m_listChild.size()) {
        where = "child count at " + name;
        return false;
    }
    // Tests the end of one list only; the size check above guarantees that y ends together with x.
    for (auto x = a.m_listChild.begin(), y = b.m_listChild.begin(); x != a.m_listChild.end(); ++x, ++y)
        if (!SameTree(**x, **y, where))
            return false;
    return true;
}

// The tree as one list query per group gives it: the plain reading of the
// builders' contract, to compare the builders against.
void ReferenceTree(CQDBManager& db, const CAddressGroupTbData& group, CAddressbookTreeInfo& node, bool groupsOnly)
{
    // The node gets a copy of its own, so the tree stays valid after the children list of the
    // calling level is gone.
    node.m_pGroup = std::make_unique<CAddressGroupTbData>(group);
    if (!groupsOnly) {
        node.m_pAddressList = std::make_unique<CAddressTbDataList>();
        db.Address_GetList(group.m_nAgType, group.m_llAgNo, *node.m_pAddressList);
    }
    CAddressGroupTbDataList children;
    // Recursion ends at groups without children. A ring of parents would never end it, so this may
    // be called only for books whose groups form a proper tree.
    db.AddressGroup_GetList(group.m_nAgType, group.m_llAgNo, children);
    for (const auto& child : children.m_listData) {
        auto childNode = std::make_unique<CAddressbookTreeInfo>();
        ReferenceTree(db, *child, *childNode, groupsOnly);
        node.m_listChild.push_back(std::move(childNode));
    }
}

// The search counterpart of ReferenceTree, with the result codes of the builder: DBRET_OK when the
// group or something below it matches, DBRET_NO_ROW when nothing matches here and there are no
// child groups, DBRET_EMPTY_TREE when there are child groups but none of them leads to a match.
int ReferenceSearchTree(CQDBManager& db, const CAddressGroupTbData& group, const std::string& text,
                        CAddressbookTreeInfo& node)
{
    node.m_pGroup = std::make_unique<CAddressGroupTbData>(group);
    node.m_pAddressList = std::make_unique<CAddressTbDataList>();
    db.Address_SearchList(group.m_nAgType, group.m_llAgNo, text, *node.m_pAddressList);
    CAddressGroupTbDataList children;
    db.AddressGroup_GetList(group.m_nAgType, group.m_llAgNo, children);
    if (node.m_pAddressList->IsEmpty() && children.IsEmpty())
        return DBRET_NO_ROW;
    for (const auto& child : children.m_listData) {
        auto childNode = std::make_unique<CAddressbookTreeInfo>();
        // Either kind of miss drops the branch; the difference between the two codes matters to
        // the caller of the topmost group only.
        if (ReferenceSearchTree(db, *child, text, *childNode) == DBRET_OK) {
            // The parent expands the child it keeps, so the group the search starts from is never
            // touched and keeps its stored flag.
            childNode->m_pGroup->m_nExpandFlag = 1;
            node.m_listChild.push_back(std::move(childNode));
        }
    }
    return node.m_pAddressList->IsEmpty() && node.m_listChild.empty() ? DBRET_EMPTY_TREE : DBRET_OK;
}

// The number of statements the engine runs while f runs.
int CountStatements(CQDBManager& db, const std::function<void()>& f)
{
    int count = 0;
    sqlite3* handle = db.Connection().handle();
    // The trace callback is called when a statement starts to run, so a prepared statement that is
    // run twice counts twice. The lambda must not capture, since the engine takes a plain function
    // pointer; the counter travels through the context argument.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void*) -> int {
            ++*static_cast<int*>(ctx);
            return 0;
        },
        &count);
    f();
    // The engine still holds the address of the local count, so the trace has to be taken off
    // before the function returns.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return count;
}

// Common ground of the suites below: an open, upgraded database with the log on and kUser logged
// in. Each test runs on a new fixture object, so triggers, renamed tables and step hooks set by
// one test do not reach the next one's connection.
class AddressTablesTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        Open(m_db);
    }
    void Open(CQDBManager& db)
    {
        // The order matters: the upgrade needs an open file, and the side tables are created on
        // the upgraded layout.
        OpenDelivered(db);
        Fix_Halvick_Table(db);
        Create_MessageSideTables(db);
        // Several tests read the log file to check what was written, which needs the log to be on
        // before their calls.
        db.SetLogEnable(true);
        // A quote in the identifier must not matter anywhere.
        db.SetUserID(kUser);
    }
    // Runs f as another user and switches back.
    void AsOtherUser(const std::function<void()>& f)
    {
        // An ASSERT that fails inside f leaves only f, so the switch back to kUser still happens.
        m_db.SetUserID("other");
        f();
        m_db.SetUserID(kUser);
    }
    // Runs a CREATE TRIGGER statement whose RAISE(ABORT) makes later matching writes fail in the
    // engine. The trigger stays for the rest of the test, so rows that the test needs must be
    // stored before.
    void Fail(const std::string& trigger) { ASSERT_TRUE(m_db.ExecQuery(trigger)); }

    static constexpr const char* kUser = "o'neil";
    CQDBManager m_db;
};

// These add nothing to the fixture; they give the tests their suite names, by which a run can be
// filtered.
class AddressGroupTable : public AddressTablesTest {};
class AddressTable : public AddressTablesTest {};
class AddressLocalOption : public AddressTablesTest {};
class AddressbookTreeBuild : public AddressTablesTest {};

// ---- groups -------------------------------------------------------------------

TEST_F(AddressGroupTable, StoresAndReadsAGroupOfTheLoggedInUser)
{
    CAddressGroupTbData g = Group(kPersonal, 1001, 0, "O'Brien 친구들", 1);
    g.m_strInsTime = "2024-03-01 09:10:11.000";  // the fraction is not kept
    g.m_strModTime = "";                         // stored as NULL, read as ""
    ASSERT_EQ(m_db.AddressGroup_Add(g), DBRET_OK);

    CAddressGroupTbData read;
    ASSERT_EQ(m_db.AddressGroup_Get(kPersonal, 1001, &read), DBRET_OK);
    EXPECT_EQ(read.m_strUserID, kUser);
    EXPECT_EQ(read.m_nAgType, kPersonal);
    EXPECT_EQ(read.m_llAgNo, 1001);
    EXPECT_EQ(read.m_strAgName, "O'Brien 친구들");
    EXPECT_EQ(read.m_nExpandFlag, 1);
    EXPECT_EQ(read.m_strInsTime, "2024-03-01 09:10:11");
    EXPECT_EQ(read.m_strModTime, "");

    // Looking up a group that is not there succeeds and leaves the record as it was. The result
    // code therefore cannot tell a hit from a miss; a caller has to look at the record, here
    // filled with values that no stored group has.
    CAddressGroupTbData untouched = Group(9, 9, 9, "untouched");
    EXPECT_EQ(m_db.AddressGroup_Get(kShared, 1001, &untouched), DBRET_OK);
    EXPECT_EQ(untouched.m_strAgName, "untouched");
    AsOtherUser([&] { EXPECT_EQ(m_db.AddressGroup_Get(kPersonal, 1001, &untouched), DBRET_OK); });
    EXPECT_EQ(untouched.m_strAgName, "untouched");
}

// A group is identified by user, book and number together. For a positive number the second add
// gives DBRET_PK_DUPLICATE and the stored row stays.
TEST_F(AddressGroupTable, AddOfAStoredNumberIsRefusedOnlyForPositiveNumbers)
{
    ASSERT_EQ(m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "first")), DBRET_OK);
    EXPECT_EQ(m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "second")), DBRET_PK_DUPLICATE);
    CAddressGroupTbData read;
    m_db.AddressGroup_Get(kPersonal, 1001, &read);
    EXPECT_EQ(read.m_strAgName, "first");

    // The same number in another book or of another user is another group.
    EXPECT_EQ(m_db.AddressGroup_Add(Group(kShared, 1001, 0, "shared")), DBRET_OK);
    AsOtherUser([&] { EXPECT_EQ(m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "theirs")), DBRET_OK); });

    ASSERT_EQ(m_db.AddressGroup_Add(Group(kPersonal, 0, 0, "zero")), DBRET_OK);
    // Zero is outside the duplicate check. The test pins only that the duplicate code is not
    // given, not what the second add returns instead.
    EXPECT_NE(m_db.AddressGroup_Add(Group(kPersonal, 0, 0, "zero again")), DBRET_PK_DUPLICATE);
}

TEST_F(AddressGroupTable, CountsListsAndLatestChangePerParentAndBook)
{
    // Filled beforehand to show that an empty book sets the text to "" and does not just leave it
    // alone.
    std::string latest = "untouched";
    EXPECT_EQ(m_db.AddressGroup_GetLastModTime(kPersonal, latest), DBRET_OK);
    EXPECT_EQ(latest, "");

    // Lies below group 1001 and carries the newest change time, so the latest-change query at the
    // end has to look at the whole book and not just at its top level.
    CAddressGroupTbData later = Group(kPersonal, 1003, 1001, "다");
    later.m_strModTime = "2024-05-05 10:00:00";
    for (const auto& g : {Group(kPersonal, 1001, 0, "나"), Group(kPersonal, 1002, 0, "가"), later,
                          Group(kPersonal, 1004, 1001, "B"), Group(kShared, 1005, 0, "shared")})
        ASSERT_EQ(m_db.AddressGroup_Add(g), DBRET_OK);
    AsOtherUser([&] { m_db.AddressGroup_Add(Group(kPersonal, 1006, 0, "theirs")); });

    struct Case {
        int64_t parent;
        int count;
    };
    // Parent -1 counts the whole book: 1001 to 1004 make 4. Parent 0 counts the top level only,
    // 1001 and 1002. The shared group 1005 and the other user's 1006 appear in none of the counts.
    for (const Case& c : {Case{-1, 4}, Case{0, 2}, Case{1001, 2}, Case{1002, 0}}) {
        int count = -1;
        EXPECT_EQ(m_db.AddressGroup_GetCount(kPersonal, c.parent, &count), DBRET_OK);
        EXPECT_EQ(count, c.count) << "parent " << c.parent;
    }

    CAddressGroupTbDataList list;
    list.AddTail_Copy(&later);  // appended to, never emptied
    ASSERT_EQ(m_db.AddressGroup_GetList(kPersonal, 0, list), DBRET_OK);
    ASSERT_EQ(m_db.AddressGroup_GetList(kPersonal, 1001, list), DBRET_OK);
    std::vector<std::string> names;
    for (const auto& g : list.m_listData) {
        names.push_back(g->m_strAgName);
        // The front record is the seed, which was never stored and so has no user.
        if (g != list.m_listData.front()) {
            EXPECT_EQ(g->m_strUserID, kUser);
        }
    }
    // The seed comes first, then the two groups of parent 0 sorted by name, then the two of parent
    // 1001. Each call sorts its own rows only, and "B" comes before the Korean name.
    EXPECT_EQ(names, (std::vector<std::string>{"다", "가", "나", "B", "다"}));
    EXPECT_NE(ReadLogFile().find("CQDBManager::AddressGroup_GetList() nAgType=1, 경과시간(밀리초)="),
              std::string::npos);

    EXPECT_EQ(m_db.AddressGroup_GetLastModTime(kPersonal, latest), DBRET_OK);
    EXPECT_EQ(latest, "2024-05-05 10:00:00");
}

TEST_F(AddressGroupTable, ModifyKeepsCreationTimeAndDeleteLeavesTheContents)
{
    ASSERT_EQ(m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "old", 1)), DBRET_OK);
    ASSERT_EQ(m_db.AddressGroup_Add(Group(kPersonal, 1002, 1001, "child")), DBRET_OK);
    ASSERT_EQ(m_db.Address_Add(Entry(kPersonal, 1001, 5, "inside")), DBRET_OK);

    // Puts 1001 below its own child 1002. The call stores this without complaint, so rings can
    // exist in the table and the tree builders have to cope with them.
    CAddressGroupTbData mod = Group(kPersonal, 1001, 1002, "new", 0);
    // Must have no effect: a change keeps the creation time of the stored row, whatever the record
    // says.
    mod.m_strInsTime = "2030-01-01 00:00:00";
    mod.m_strModTime = "2024-04-04 04:04:04";
    ASSERT_EQ(m_db.AddressGroup_Mod(mod), DBRET_OK);
    CAddressGroupTbData read;
    m_db.AddressGroup_Get(kPersonal, 1001, &read);
    EXPECT_EQ(read.m_llAgParentNo, 1002);
    EXPECT_EQ(read.m_strAgName, "new");
    EXPECT_EQ(read.m_nExpandFlag, 0);
    EXPECT_EQ(read.m_strInsTime, "2024-03-01 09:00:00");
    EXPECT_EQ(read.m_strModTime, "2024-04-04 04:04:04");

    // Another user's delete matches no row and still succeeds, so both groups are left.
    AsOtherUser([&] { EXPECT_EQ(m_db.AddressGroup_Del(kPersonal, 1001), DBRET_OK); });
    EXPECT_EQ(RowCount(m_db, "AddressGroup"), 2);
    EXPECT_EQ(m_db.AddressGroup_Del(kPersonal, 1001), DBRET_OK);
    EXPECT_EQ(m_db.AddressGroup_Del(kPersonal, 1001), DBRET_OK);  // no row: still a success
    // The child group and the entry of the deleted group stay behind with a parent that no longer
    // exists. Whoever deletes a group has to deal with its contents separately.
    EXPECT_EQ(RowCount(m_db, "AddressGroup"), 1);
    EXPECT_EQ(RowCount(m_db, "Address"), 1);
}

TEST_F(AddressGroupTable, DeleteAllEmptiesOneBookOfOneUser)
{
    m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "a"));
    m_db.AddressGroup_Add(Group(kPersonal, 1002, 0, "b"));
    m_db.AddressGroup_Add(Group(kShared, 1001, 0, "shared"));
    AsOtherUser([&] { m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "theirs")); });
    EXPECT_EQ(m_db.AddressGroup_DelAll(kPersonal), DBRET_OK);
    // Four rows were stored. The two of kUser's personal book go; the shared group and the other
    // user's stay.
    EXPECT_EQ(RowCount(m_db, "AddressGroup"), 2);
}

// ---- entries ------------------------------------------------------------------

TEST_F(AddressTable, StoresEveryFieldAndReadsItBackUnderTheLoggedInUser)
{
    // Nearly every field gets a value of its own, and the four numbers differ from one another, so
    // two columns swapped between writing and reading cannot go unnoticed.
    CAddressTbData e = Entry(kShared, 1001, 77, "홍길동", "010-1111-2222", "02-333-4444", "031-555-6666", "02-777");
    e.m_strUserID = "someone else";  // the stored user is always the logged-in one
    e.m_strCompany = "한빛 'Corp'";
    e.m_strTeam = "영업팀";
    e.m_strTitle = "과장";
    e.m_strBusiness = "유통";
    e.m_strZipCode = "04524";
    e.m_strAddress = "서울시 중구";
    e.m_strEMail = "hong@example.com";
    e.m_strMemo = "memo\nline 2";
    e.m_strBirthday = "1980-01-02";
    e.m_nBirthdayType = 2;
    e.m_strRelatedName = "related";
    e.m_strHowKnow = "how";
    e.m_strRecommender = "rec";
    e.m_strFavority = "fav";
    e.m_nPhonePriority = 3;
    e.m_strInsTime = "2024-02-02 02:02:02.000";
    e.m_strModTime = "";
    ASSERT_EQ(m_db.Address_Add(e), DBRET_OK);

    CAddressTbData read;
    ASSERT_EQ(m_db.Address_Get(kShared, 77, &read), DBRET_OK);
    // The stored record may differ from the given one in exactly two places: the user, and the
    // fraction of a second cut from the creation time. The empty change time comes back empty.
    CAddressTbData expected = e;
    expected.m_strUserID = kUser;
    expected.m_strInsTime = "2024-02-02 02:02:02";
    EXPECT_EQ(read, expected) << read.GetLogText();

    // As with groups, a miss is a success that leaves the record alone.
    CAddressTbData untouched = Entry(9, 9, 9, "untouched");
    EXPECT_EQ(m_db.Address_Get(kPersonal, 77, &untouched), DBRET_OK);
    AsOtherUser([&] { EXPECT_EQ(m_db.Address_Get(kShared, 77, &untouched), DBRET_OK); });
    EXPECT_EQ(untouched.m_strArName, "untouched");
}

// The refused add must not overwrite: the first name is still there. The same number is free in
// another book and for another user.
TEST_F(AddressTable, AddOfAStoredNumberIsRefusedAndLeavesTheRow)
{
    ASSERT_EQ(m_db.Address_Add(Entry(kPersonal, 0, 10, "first")), DBRET_OK);
    EXPECT_EQ(m_db.Address_Add(Entry(kPersonal, 0, 10, "second")), DBRET_PK_DUPLICATE);
    CAddressTbData read;
    m_db.Address_Get(kPersonal, 10, &read);
    EXPECT_EQ(read.m_strArName, "first");
    EXPECT_EQ(m_db.Address_Add(Entry(kCompany, 0, 10, "company")), DBRET_OK);
    AsOtherUser([&] { EXPECT_EQ(m_db.Address_Add(Entry(kPersonal, 0, 10, "theirs")), DBRET_OK); });
}

TEST_F(AddressTable, CountsAndListsPerBookAndGroup)
{
    for (const auto& e :
         {Entry(kPersonal, 1001, 1, "나"), Entry(kPersonal, 1001, 2, "가"), Entry(kPersonal, 1001, 3, "Zed"),
          Entry(kPersonal, 0, 4, "root"), Entry(kShared, 1001, 5, "shared")})
        ASSERT_EQ(m_db.Address_Add(e), DBRET_OK);
    AsOtherUser([&] { m_db.Address_Add(Entry(kPersonal, 1001, 6, "theirs")); });

    struct Case {
        int64_t group;
        int count;
    };
    // As for groups, -1 means the whole book: entries 1 to 4. Group 0 holds just the entry at the
    // root, and group 1002, which has no entries, gives 0 and not an error.
    for (const Case& c : {Case{-1, 4}, Case{1001, 3}, Case{0, 1}, Case{1002, 0}}) {
        int count = -1;
        EXPECT_EQ(m_db.Address_GetCount(kPersonal, c.group, &count), DBRET_OK);
        EXPECT_EQ(count, c.count) << "group " << c.group;
    }

    CAddressTbDataList list;
    ASSERT_EQ(m_db.Address_GetList(kPersonal, 1001, list), DBRET_OK);
    // Stored as 1, 2, 3 and listed as 3, 2, 1, so the order comes from the names and not from the
    // numbers or the order of storing.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Zed", "가", "나"}));
    for (const auto& e : list.m_listData)
        EXPECT_EQ(e->m_strUserID, kUser);
    EXPECT_NE(ReadLogFile().find("CQDBManager::Address_GetList() nAgType=1, 경과시간(밀리초)="), std::string::npos);
}

TEST_F(AddressTable, ModifyMovesBetweenGroupsAndKeepsCreationTime)
{
    ASSERT_EQ(m_db.Address_Add(Entry(kPersonal, 1001, 10, "before", "010")), DBRET_OK);
    CAddressTbData mod = Entry(kPersonal, 1002, 10, "after", "", "02");
    mod.m_strInsTime = "2030-01-01 00:00:00";
    mod.m_strModTime = "2024-06-06 06:06:06";
    mod.m_nPhonePriority = 2;
    // Writes the whole record except the creation time. The empty mobile number replaces the
    // stored "010", so a caller that wants to change one field has to read the entry first and
    // pass it back complete.
    ASSERT_EQ(m_db.Address_Mod(mod), DBRET_OK);
    CAddressTbData read;
    m_db.Address_Get(kPersonal, 10, &read);
    EXPECT_EQ(read.m_llAgNo, 1002);
    EXPECT_EQ(read.m_strArName, "after");
    EXPECT_EQ(read.m_strMobilePhone, "");
    EXPECT_EQ(read.m_strOfficePhone, "02");
    EXPECT_EQ(read.m_nPhonePriority, 2);
    EXPECT_EQ(read.m_strInsTime, "2024-03-01 09:00:00");
    EXPECT_EQ(read.m_strModTime, "2024-06-06 06:06:06");
    std::string latest;
    EXPECT_EQ(m_db.Address_GetLastModTime(kPersonal, latest), DBRET_OK);
    EXPECT_EQ(latest, "2024-06-06 06:06:06");
}

// Entry number 1 exists three times: in two books of kUser and for the other user. Of the 4 rows,
// Del removes one and DelAll the one left in the personal book.
TEST_F(AddressTable, DeletesStayInsideOneBookOfOneUser)
{
    m_db.Address_Add(Entry(kPersonal, 0, 1, "a"));
    m_db.Address_Add(Entry(kPersonal, 0, 2, "b"));
    m_db.Address_Add(Entry(kShared, 0, 1, "shared"));
    AsOtherUser([&] { m_db.Address_Add(Entry(kPersonal, 0, 1, "theirs")); });
    EXPECT_EQ(m_db.Address_Del(kPersonal, 1), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "Address"), 3);
    EXPECT_EQ(m_db.Address_DelAll(kPersonal), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "Address"), 2);
}

// A whole book's delete inside a transaction (a restore, a download again)
// goes in blocks, each a step of its own, so that the connection's step hook
// keeps the windows painted through a book of thousands of entries; outside
// a transaction it stays one statement, which a failure cannot leave half
// done.
TEST_F(AddressTable, AWholeBooksDeleteInsideATransactionStepsInBlocks)
{
    constexpr int kEntries = 3000;
    {
        // One transaction around the 3000 adds spares a commit for each of them. It ends before
        // the hook is set, so these steps are not counted.
        CDbTransaction tx(m_db, "test");
        for (int i = 1; i <= kEntries; ++i)
            ASSERT_EQ(m_db.Address_Add(Entry(kPersonal, 0, i, "a")), DBRET_OK);
        m_db.Address_Add(Entry(kShared, 0, 1, "shared"));
        ASSERT_TRUE(tx.Commit());
    }
    int nSteps = 0;
    m_db.Connection().setStepHook([&] { ++nSteps; });
    {
        // The open transaction is what makes DelAll work in blocks; without it the count below
        // would measure the single statement.
        CDbTransaction tx(m_db, "test");
        EXPECT_EQ(m_db.Address_DelAll(kPersonal), DBRET_OK);
        ASSERT_TRUE(tx.Commit());
    }
    // The hook refers to the local nSteps, and the connection outlives it, so it must be taken off
    // before the test ends.
    m_db.Connection().setStepHook(nullptr);
    EXPECT_EQ(RowCount(m_db, "Address"), 1);
    // 3000 / 500 = 6 steps at least. It is a lower bound, so smaller blocks and further steps pass
    // as well.
    EXPECT_GE(nSteps, kEntries / 500);
}

// ---- new numbers ---------------------------------------------------------------

// Both tables number the same way; each case runs for groups and entries.
struct Numbering {
    // The table name only labels failure messages and tells which of the two ran. The three calls:
    // store puts a row under a given number, next only asks for the next number, addNew stores a
    // row under a new number and hands that number back.
    const char* table;
    std::function<int(CQDBManager&, int, int64_t)> store;
    std::function<int(CQDBManager&, int, int64_t*)> next;
    std::function<int(CQDBManager&, int, int64_t*)> addNew;
};

// The lambdas hide that groups and entries take different records, so the numbering tests are
// written once. Each takes the connection as an argument, because one test goes on with a second
// one.
std::vector<Numbering> BothNumberings()
{
    return {
        {"AddressGroup",
         [](CQDBManager& db, int type, int64_t no) { return db.AddressGroup_Add(Group(type, no, 0, "g")); },
         [](CQDBManager& db, int type, int64_t* no) { return db.AddressGroup_GetNewAgNo(type, no); },
         [](CQDBManager& db, int type, int64_t* no) {
             // Starts at -5, a number none of the cases expects, so the tests can see whether the
             // call put a number into the record. It is handed back on failure too, where it must
             // still be -5.
             CAddressGroupTbData g = Group(type, -5, 0, "new");
             const int ret = db.AddressGroup_AddNew(g);
             *no = g.m_llAgNo;
             return ret;
         }},
        {"Address", [](CQDBManager& db, int type, int64_t no) { return db.Address_Add(Entry(type, 0, no, "e")); },
         [](CQDBManager& db, int type, int64_t* no) { return db.Address_GetNewArNo(type, no); },
         [](CQDBManager& db, int type, int64_t* no) {
             // The same starting number as for groups, for the same check.
             CAddressTbData e = Entry(type, 0, -5, "new");
             const int ret = db.Address_AddNew(e);
             *no = e.m_llArNo;
             return ret;
         }},
    };
}

TEST_F(AddressTable, NewNumberIsTheHighestStoredPlusOneAnEmptyOrZeroBookStartsAt1001)
{
    struct Case {
        std::vector<int64_t> stored;
        int64_t expected;
    };
    // The rule is highest plus one, with one exception: no rows, or a highest number of 0, gives
    // 1001. So {0, -4} gives 1001, {5} gives 6 and is not lifted to 1001, {-7, -3} gives -2, and
    // {-1} gives 0. The last case is stored out of order to show that the highest counts, not the
    // latest.
    const Case cases[] = {
        {{}, 1001},          {{0}, 1001},  {{0, -4}, 1001}, {{1001}, 1002}, {{5000}, 5001}, {{5}, 6},
        {{-7}, -6},          {{-7, -3}, -2}, {{-1}, 0},     {{1001, 3000, 1500}, 3001},
    };
    for (const Numbering& n : BothNumberings()) {
        int type = 0;
        for (const Case& c : cases) {
            // The type is any integer to the tables, so the cases run in books 1 to 10 and need no
            // cleaning up in between.
            ++type;  // each case in a book of its own
            for (int64_t no : c.stored)
                ASSERT_EQ(n.store(m_db, type, no), DBRET_OK);
            int64_t next = -1;
            // Asking does not reserve anything: the add that follows gets the very number that was
            // just reported. Code that needs the number for a new row should therefore use addNew.
            EXPECT_EQ(n.next(m_db, type, &next), DBRET_OK);
            EXPECT_EQ(next, c.expected) << n.table << " case " << type;
            int64_t added = -1;
            EXPECT_EQ(n.addNew(m_db, type, &added), DBRET_OK);
            EXPECT_EQ(added, c.expected) << n.table << " case " << type;
        }
    }
}

// Numbers are counted per user and book, and they come from the stored rows, not from a counter
// kept in memory. The second connection below proves the latter.
TEST_F(AddressTable, NumbersOfOneUserAndBookDoNotDependOnOthersOrOnEarlierRuns)
{
    for (const Numbering& n : BothNumberings()) {
        int64_t no = 0;
        ASSERT_EQ(n.addNew(m_db, kPersonal, &no), DBRET_OK);
        EXPECT_EQ(no, 1001) << n.table;
        // Another book and another user start on their own.
        ASSERT_EQ(n.addNew(m_db, kShared, &no), DBRET_OK);
        EXPECT_EQ(no, 1001) << n.table;
        // The other user's personal book starts at 1001 although kUser already has that number in
        // his.
        AsOtherUser([&] {
            ASSERT_EQ(n.addNew(m_db, kPersonal, &no), DBRET_OK);
            EXPECT_EQ(no, 1001) << n.table;
        });
        // Two adds in a row never share a number.
        ASSERT_EQ(n.addNew(m_db, kPersonal, &no), DBRET_OK);
        EXPECT_EQ(no, 1002) << n.table;
    }
    // Another connection (as after a restart) goes on from what is stored.
    m_db.CloseDB();
    // The first connection is closed before this one opens the file. Open runs the upgrade and the
    // side table creation again, which must leave the stored rows alone.
    CQDBManager again;
    Open(again);
    for (const Numbering& n : BothNumberings()) {
        int64_t no = 0;
        ASSERT_EQ(n.addNew(again, kPersonal, &no), DBRET_OK);
        EXPECT_EQ(no, 1003) << n.table;
    }
    // Per table: 1001, 1002 and 1003 in the personal book, 1001 in the shared one and 1001 of the
    // other user.
    EXPECT_EQ(RowCount(again, "AddressGroup"), 5);
    EXPECT_EQ(RowCount(again, "Address"), 5);
}

TEST_F(AddressTable, NewNumberFailuresLeaveNothingBehind)
{
    for (const Numbering& n : BothNumberings()) {
        // No number above the highest stored one.
        ASSERT_EQ(n.store(m_db, kCompany, std::numeric_limits<int64_t>::max()), DBRET_OK);
        // With the largest 64-bit number stored, plus one would overflow, so the call must refuse.
        int64_t no = -1;
        EXPECT_EQ(n.next(m_db, kCompany, &no), DBRET_NO_NEW_NUMBER) << n.table;
        // The two calls treat their output differently on failure: asking sets it to 0, while
        // adding leaves the number in the record as it was.
        EXPECT_EQ(no, 0);
        EXPECT_EQ(n.addNew(m_db, kCompany, &no), DBRET_NO_NEW_NUMBER) << n.table;
        EXPECT_EQ(no, -5) << "the record keeps its number";
        // addNew works in a transaction of its own here. Left open after a failure, it would
        // swallow whatever the program writes next.
        EXPECT_FALSE(m_db.InTransaction());
    }
    EXPECT_EQ(RowCount(m_db, "AddressGroup"), 1);
    EXPECT_EQ(RowCount(m_db, "Address"), 1);

    // With these triggers the number is found and the insert fails, so this checks the second half
    // of addNew. The test with the renamed tables covers the first half.
    Fail("CREATE TRIGGER no_group BEFORE INSERT ON AddressGroup BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Fail("CREATE TRIGGER no_entry BEFORE INSERT ON Address BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (const Numbering& n : BothNumberings()) {
        int64_t no = -1;
        EXPECT_EQ(n.addNew(m_db, kPersonal, &no), DBRET_SQL_ERROR) << n.table;
        EXPECT_EQ(no, -5);
        EXPECT_FALSE(m_db.InTransaction());
    }
}

// Without its table the number query itself fails. That must give the error code and 0, not 1001
// as for an empty book, since a caller would take that for a usable number.
TEST_F(AddressTable, NewNumberQueryFailureGivesMinus100AndNumberZero)
{
    ASSERT_TRUE(m_db.ExecQuery("ALTER TABLE AddressGroup RENAME TO AddressGroup_gone"));
    ASSERT_TRUE(m_db.ExecQuery("ALTER TABLE Address RENAME TO Address_gone"));
    for (const Numbering& n : BothNumberings()) {
        int64_t no = -1;
        EXPECT_EQ(n.next(m_db, kPersonal, &no), DBRET_SQL_ERROR) << n.table;
        EXPECT_EQ(no, 0);
        EXPECT_EQ(n.addNew(m_db, kPersonal, &no), DBRET_SQL_ERROR) << n.table;
    }
}

TEST_F(AddressTable, NewNumberJoinsTheCallersTransaction)
{
    {
        // addNew must not commit inside the caller's transaction. The block ends without Commit,
        // so the outer transaction is rolled back and both rows vanish with it; a row left over
        // would mean that addNew had committed on its own.
        CDbTransaction outer(m_db, "test");
        int64_t no = 0;
        for (const Numbering& n : BothNumberings())
            ASSERT_EQ(n.addNew(m_db, kPersonal, &no), DBRET_OK);
        // Not committed: the caller gave up.
    }
    EXPECT_EQ(RowCount(m_db, "AddressGroup"), 0);
    EXPECT_EQ(RowCount(m_db, "Address"), 0);
}

// ---- searches -------------------------------------------------------------------

class AddressSearch : public AddressTablesTest {
protected:
    void SetUp() override
    {
        // First the base, which opens the database and logs the user in; the adds below need both.
        AddressTablesTest::SetUp();
        // Group 7 of the personal book is the one searched. Its entries carry their search words
        // in different columns, so a hit tells which column was read. The same family name also
        // stands in another group, another book and another user's book, where it must not be
        // found.
        CAddressTbData kim = Entry(kPersonal, 7, 1, "김철수", "010-1234-5678");
        kim.m_strCompany = "한빛상사";
        CAddressTbData park = Entry(kPersonal, 7, 2, "박영희", "", "02-555-0000");
        park.m_strTeam = "영업_1팀";
        CAddressTbData juice = Entry(kPersonal, 7, 3, "100% 주스");
        // Title and memo hold words the cases look for, so a search that read these columns would
        // return this entry as well.
        juice.m_strTitle = "과장";  // not searched
        juice.m_strMemo = "김";     // not searched
        for (const auto& e :
             {kim, park, juice, Entry(kPersonal, 7, 4, "Lee Anna", "", "", "031-777-8888"),
              Entry(kPersonal, 7, 5, "A_B"), Entry(kPersonal, 8, 6, "김민수"), Entry(kShared, 7, 7, "김공유")})
            ASSERT_EQ(m_db.Address_Add(e), DBRET_OK);
        AsOtherUser([&] { m_db.Address_Add(Entry(kPersonal, 7, 8, "김남의")); });
    }
};

TEST_F(AddressSearch, GroupSearchTakesTheTextLiterallyInSevenColumns)
{
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // Each text is looked for anywhere in a column, and the user's wildcards are escaped:
    // unescaped, "_" or "%" would match all five entries. "_" finds "A_B" by name and the second
    // entry by its department "영업_1팀". Empty text matches the whole group, sorted by name with
    // digits and Latin letters before Korean.
    const Case cases[] = {
        {"김", {"김철수"}},  // Korean, only this group, book and user
        {"철", {"김철수"}},
        {"한빛", {"김철수"}},      // company
        {"5678", {"김철수"}},      // mobile as stored
        {"0000", {"박영희"}},      // office
        {"영업_1", {"박영희"}},    // department
        {"_", {"A_B", "박영희"}},  // an underscore is only an underscore
        {"%", {"100% 주스"}},      // a percent sign is only a percent sign
        {"0%", {"100% 주스"}},
        {"lee", {"Lee Anna"}},  // ASCII letters without regard to case
        {"ANNA", {"Lee Anna"}},
        {"777-8888", {"Lee Anna"}},  // home
        {"과장", {}},                // title is not searched
        {"\\", {}},
        {"", {"100% 주스", "A_B", "Lee Anna", "김철수", "박영희"}},
    };
    for (const Case& c : cases) {
        CAddressTbDataList list;
        ASSERT_EQ(m_db.Address_SearchList(kPersonal, 7, c.text, list), DBRET_OK);
        EXPECT_EQ(Names(list), c.names) << "text: " << c.text;
    }
}

TEST_F(AddressSearch, TypedLookupsMatchExactlyAndInTheAskedOrder)
{
    using F = CQDBManager::AddressFilter;
    using O = CQDBManager::AddressOrder;
    // Numbers 20 and up join the seven entries of the set-up. "0101" is stored once each as a
    // mobile, home and fax number, and "0202" as an office number, so together the lookups reach
    // all four phone columns.
    m_db.Address_Add(Entry(kPersonal, 0, 20, "홍길동", "0101"));
    m_db.Address_Add(Entry(kPersonal, 0, 21, "홍길동", "", "0202"));
    m_db.Address_Add(Entry(kShared, 0, 30, "Park", "", "", "0101"));
    m_db.Address_Add(Entry(kCompany, 0, 40, "Choi", "", "", "", "0101"));
    AsOtherUser([&] { m_db.Address_Add(Entry(kPersonal, 0, 50, "theirs", "0101")); });

    struct Case {
        F filter;
        std::string value;
        O order;
        std::vector<int64_t> numbers;
    };
    // Unlike the group search, these compare for equality and cover all books of the user. With
    // BookAsc_NumberDesc the books come in order 1, 2, 3 with the highest number first in each: 21
    // down to 1, then 30 and 7, then 40. An empty phone or name finds nobody, though many entries
    // have empty numbers; F::All ignores the value. The text with quotes is compared as it is and
    // matches nothing.
    const Case cases[] = {
        {F::Phone, "0101", O::BookAsc_NumberDesc, {20, 30, 40}},  // any of the four numbers
        {F::Phone, "010", O::BookAsc_NumberDesc, {}},             // equality, not containment
        {F::Phone, "", O::BookAsc_NumberDesc, {}},                // no number names nobody
        {F::Phone, "0101' OR '1'='1", O::None, {}},
        {F::Name, "홍길동", O::BookAsc_NumberDesc, {21, 20}},
        {F::Name, "홍%", O::None, {}},
        {F::Name, "", O::None, {}},
        {F::All, "ignored", O::BookAsc_NumberDesc, {21, 20, 6, 5, 4, 3, 2, 1, 30, 7, 40}},
        {F::All, "", O::BookDesc_NumberDesc, {40, 30, 7, 21, 20, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        CAddressTbDataList list;
        ASSERT_EQ(m_db.Address_Search_ByQuery(c.filter, c.value, c.order, list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.numbers) << "value: " << c.value;
        for (const auto& e : list.m_listData)
            EXPECT_EQ(e->m_strUserID, kUser);
    }

    CAddressTbDataList all;
    const CAddressTbData seed = Entry(kCompany, 0, 99, "seed");
    all.AddTail_Copy(&seed);
    ASSERT_EQ(m_db.Address_Search_ByQuery(F::All, "", O::None, all), DBRET_OK);
    ASSERT_EQ(m_db.Address_Search_ByQuery(F::Phone, "0202", O::None, all), DBRET_OK);
    // The seed, the user's 11 entries and the one match for "0202" a second time: results are
    // appended without removing duplicates.
    EXPECT_EQ(all.GetCount(), 13);  // appended, never emptied
    EXPECT_EQ(all.m_listData.front()->m_strArName, "seed");
    EXPECT_EQ(all.m_listData.back()->m_llArNo, 21);
}

// ---- local options ---------------------------------------------------------------

TEST_F(AddressLocalOption, SurvivesADownloadOfTheBookAgain)
{
    m_db.AddressGroup_Add(Group(kShared, 1001, 0, "open", 1));
    m_db.AddressGroup_Add(Group(kShared, 1002, 0, "closed", 0));
    // Gets priority 2, the office number, so the option to be restored differs from what the entry
    // has after the download.
    CAddressTbData mobileFirst = Entry(kShared, 0, 10, "a", "010", "02");
    mobileFirst.m_nPhonePriority = 2;
    m_db.Address_Add(mobileFirst);
    // The order of the whole procedure is fixed: copy the options, delete and store the book
    // again, then reapply. A copy made after the delete would be empty.
    ASSERT_EQ(m_db.AddressGroup_Backup_LocalOption(kShared), DBRET_OK);
    ASSERT_EQ(m_db.Address_Backup_LocalOption(kShared), DBRET_OK);

    // The book comes again from the service without the local settings,
    // with one group and one entry more.
    m_db.AddressGroup_DelAll(kShared);
    m_db.Address_DelAll(kShared);
    for (const auto& g :
         {Group(kShared, 1001, 0, "open"), Group(kShared, 1002, 0, "closed", 1), Group(kShared, 1003, 0, "new", 1)})
        m_db.AddressGroup_Add(g);
    m_db.Address_Add(Entry(kShared, 0, 10, "a", "010", "02"));
    // Not in the copy, so reapplying must leave its priority alone.
    CAddressTbData fresh = Entry(kShared, 0, 11, "fresh", "010");
    fresh.m_nPhonePriority = 4;
    m_db.Address_Add(fresh);

    ASSERT_EQ(m_db.AddressGroup_Reapply_LocalOption(kShared), DBRET_OK);
    ASSERT_EQ(m_db.Address_Reapply_LocalOption(kShared), DBRET_OK);
    CAddressGroupTbData g;
    // Group 1001 came back closed and is opened again, 1002 came back open and is closed again,
    // and 1003 has no saved option and keeps the one it arrived with.
    for (auto [no, flag] : {std::pair{1001, 1}, {1002, 0}, {1003, 1}}) {
        m_db.AddressGroup_Get(kShared, no, &g);
        EXPECT_EQ(g.m_nExpandFlag, flag) << no;
    }
    CAddressTbData e;
    m_db.Address_Get(kShared, 10, &e);
    EXPECT_EQ(e.m_nPhonePriority, 2);
    m_db.Address_Get(kShared, 11, &e);
    EXPECT_EQ(e.m_nPhonePriority, 4);
    // Reapplying updates existing rows only. A group that the service no longer sends would not
    // return through its saved option.
    EXPECT_EQ(RowCount(m_db, "AddressGroup"), 3);                     // nothing added back
    EXPECT_EQ(RowCount(m_db, "AddressGroup_Backup_LocalOption"), 2);  // the copy stays
    EXPECT_NE(ReadLogFile().find("BeginTransaction() strWhere=CQDBManager::AddressGroup_Reapply_LocalOption()"),
              std::string::npos);

    // The copy outlives the reapply, so removing it is a step of its own for the caller.
    EXPECT_EQ(m_db.AddressGroup_Del_Backup_LocalOption(kShared), DBRET_OK);
    EXPECT_EQ(m_db.Address_Del_Backup_LocalOption(kShared), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "AddressGroup_Backup_LocalOption"), 0);
    EXPECT_EQ(RowCount(m_db, "Address_Backup_LocalOption"), 0);
}

TEST_F(AddressLocalOption, AnInvalidSavedPreferenceFallsBackToTheFirstNumberPresent)
{
    struct Case {
        int saved;
        const char* mobile;
        const char* office;
        const char* home;
        const char* fax;
        int expected;
    };
    // A saved 2 or 4 is put back even if that number is empty. The invalid 0, 7 and -1 are
    // replaced by the first number present in the order mobile, office, home, fax: with only home
    // and no others that is 3, with office and home it is 2. If the entry has no number at all,
    // the saved value stays as it is, so 0 remains 0 and -1 remains -1.
    const Case cases[] = {
        {0, "", "", "031", "", 3},   {0, "", "", "", "", 0},      {2, "010", "", "", "", 2},
        {0, "010", "02", "", "", 1}, {0, "", "02", "031", "", 2}, {0, "", "", "", "0505", 4},
        {7, "010", "", "", "", 1},   {-1, "", "", "", "", -1},    {4, "", "", "", "", 4},
    };
    int64_t no = 0;
    for (const Case& c : cases) {
        CAddressTbData e = Entry(kPersonal, 0, ++no, "e", c.mobile, c.office, c.home, c.fax);
        e.m_nPhonePriority = c.saved;
        ASSERT_EQ(m_db.Address_Add(e), DBRET_OK);
    }
    ASSERT_EQ(m_db.Address_Backup_LocalOption(kPersonal), DBRET_OK);
    // Overwrites every priority with 9, which no case expects, so a correct value afterwards can
    // only come from the reapply.
    ASSERT_TRUE(m_db.ExecQuery("UPDATE Address SET nPhonePriority = 9"));
    ASSERT_EQ(m_db.Address_Reapply_LocalOption(kPersonal), DBRET_OK);
    // Counts from 1 again to meet the entries under the numbers they were stored with.
    no = 0;
    for (const Case& c : cases) {
        CAddressTbData e;
        m_db.Address_Get(kPersonal, ++no, &e);
        EXPECT_EQ(e.m_nPhonePriority, c.expected) << "case " << no;
    }
}

TEST_F(AddressLocalOption, BackupsAndReapplyStayInsideOneBookOfOneUser)
{
    m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "mine", 1));
    m_db.AddressGroup_Add(Group(kShared, 1001, 0, "shared", 1));
    // The same book and group number under another user; both copies end up in one table and must
    // be kept apart by user.
    AsOtherUser([&] {
        m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "theirs", 1));
        ASSERT_EQ(m_db.AddressGroup_Backup_LocalOption(kPersonal), DBRET_OK);
    });
    ASSERT_EQ(m_db.AddressGroup_Backup_LocalOption(kPersonal), DBRET_OK);
    ASSERT_EQ(m_db.AddressGroup_Backup_LocalOption(kPersonal), DBRET_OK);  // replaces, does not add
    // One row of the other user and one of kUser. The second backup replaced kUser's first and
    // left the other's alone.
    EXPECT_EQ(RowCount(m_db, "AddressGroup_Backup_LocalOption"), 2);

    // Plain SQL without a user or book condition, so all three groups are closed before one book
    // is reapplied.
    ASSERT_TRUE(m_db.ExecQuery("UPDATE AddressGroup SET nExpandFlag = 0"));
    ASSERT_EQ(m_db.AddressGroup_Reapply_LocalOption(kPersonal), DBRET_OK);
    int expanded = -1;
    m_db.GetCount_ByQuery("SELECT COUNT(*) FROM AddressGroup WHERE nExpandFlag = 1", &expanded);
    EXPECT_EQ(expanded, 1);  // only the logged-in user's personal group

    ASSERT_EQ(m_db.AddressGroup_Del_Backup_LocalOption(kPersonal), DBRET_OK);
    // The other user's copy is still there.
    EXPECT_EQ(RowCount(m_db, "AddressGroup_Backup_LocalOption"), 1);
}

// A backup deletes the earlier copy and then inserts the new one. If the insert fails, the delete
// has to be undone, or the only saved options would be lost.
TEST_F(AddressLocalOption, AFailedBackupKeepsTheEarlierCopy)
{
    m_db.AddressGroup_Add(Group(kPersonal, 1001, 0, "g", 1));
    CAddressTbData e = Entry(kPersonal, 0, 10, "e", "010");
    e.m_nPhonePriority = 1;
    m_db.Address_Add(e);
    ASSERT_EQ(m_db.AddressGroup_Backup_LocalOption(kPersonal), DBRET_OK);
    ASSERT_EQ(m_db.Address_Backup_LocalOption(kPersonal), DBRET_OK);

    Fail("CREATE TRIGGER no_g BEFORE INSERT ON AddressGroup_Backup_LocalOption BEGIN SELECT RAISE(ABORT, 'x'); END");
    Fail("CREATE TRIGGER no_e BEFORE INSERT ON Address_Backup_LocalOption BEGIN SELECT RAISE(ABORT, 'x'); END");
    // The code tells which step failed: STEP2 is the insert, after the old copy was already
    // deleted inside the transaction.
    EXPECT_EQ(m_db.AddressGroup_Backup_LocalOption(kPersonal), DBRET_SQL_ERROR_STEP2);
    EXPECT_EQ(m_db.Address_Backup_LocalOption(kPersonal), DBRET_SQL_ERROR_STEP2);
    EXPECT_FALSE(m_db.InTransaction());
    EXPECT_EQ(RowCount(m_db, "AddressGroup_Backup_LocalOption"), 1);
    EXPECT_EQ(RowCount(m_db, "Address_Backup_LocalOption"), 1);

    // This trigger runs once per deleted row, so it can fail the delete only because the rollback
    // above kept the old row.
    Fail("CREATE TRIGGER no_del BEFORE DELETE ON Address_Backup_LocalOption BEGIN SELECT RAISE(ABORT, 'x'); END");
    // The failure of the first step gives the plain error code, not STEP2.
    EXPECT_EQ(m_db.Address_Backup_LocalOption(kPersonal), DBRET_SQL_ERROR);
    EXPECT_EQ(RowCount(m_db, "Address_Backup_LocalOption"), 1);
}

TEST_F(AddressLocalOption, AFailedReapplyChangesNothing)
{
    for (int64_t no : {1001, 1002, 1003})
        m_db.AddressGroup_Add(Group(kPersonal, no, 0, "g", 1));
    for (int64_t no : {1, 2, 3}) {
        CAddressTbData e = Entry(kPersonal, 0, no, "e", "010", "02");
        e.m_nPhonePriority = 2;
        m_db.Address_Add(e);
    }
    ASSERT_EQ(m_db.AddressGroup_Backup_LocalOption(kPersonal), DBRET_OK);
    ASSERT_EQ(m_db.Address_Backup_LocalOption(kPersonal), DBRET_OK);
    // Gives all rows values unlike the saved ones. It must run before the triggers are created, as
    // they would refuse these updates too.
    ASSERT_TRUE(m_db.ExecQuery("UPDATE AddressGroup SET nExpandFlag = 0"));
    ASSERT_TRUE(m_db.ExecQuery("UPDATE Address SET nPhonePriority = 1"));

    // The update of the second row fails, after the first one went through.
    Fail("CREATE TRIGGER bad_g BEFORE UPDATE ON AddressGroup WHEN NEW.nAgNo = 1002 BEGIN SELECT RAISE(ABORT, 'x'); "
         "END");
    // Entry 1 passes and entry 2 is refused, so there is a change to undo. A trigger that refused
    // every row would leave nothing to check.
    Fail("CREATE TRIGGER bad_e BEFORE UPDATE ON Address WHEN NEW.nArNo = 2 BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_EQ(m_db.AddressGroup_Reapply_LocalOption(kPersonal), DBRET_SQL_ERROR);
    EXPECT_EQ(m_db.Address_Reapply_LocalOption(kPersonal), DBRET_SQL_ERROR);
    EXPECT_FALSE(m_db.InTransaction());
    int changed = -1;
    // Counts rows that carry a restored value. Anything above 0 would mean that the first row's
    // update outlived the failure.
    m_db.GetCount_ByQuery("SELECT COUNT(*) FROM AddressGroup WHERE nExpandFlag <> 0", &changed);
    EXPECT_EQ(changed, 0);
    m_db.GetCount_ByQuery("SELECT COUNT(*) FROM Address WHERE nPhonePriority <> 1", &changed);
    EXPECT_EQ(changed, 0);
}

// ---- trees ------------------------------------------------------------------------

class AddressbookTreeSample : public AddressbookTreeBuild {
protected:
    // 나(1001){e1}: 가(1003){e3, e2}: 다(1005){}
    // 가(1002){}: 라(1004){매칭}
    // root entries: 루트항목; an orphan entry in group 9999 reaches no tree.
    void SetUp() override
    {
        AddressbookTreeBuild::SetUp();
        // Two groups are named "가", one at the top and one below 1001, so a builder that mixed up
        // groups by name would be noticed. The shared group and the other user's 2001 must appear
        // in no personal tree.
        for (const auto& g :
             {Group(kPersonal, 1001, 0, "나", 1), Group(kPersonal, 1002, 0, "가"), Group(kPersonal, 1003, 1001, "가"),
              Group(kPersonal, 1004, 1002, "라"), Group(kPersonal, 1005, 1003, "다"), Group(kShared, 1006, 0, "공유")})
            ASSERT_EQ(m_db.AddressGroup_Add(g), DBRET_OK);
        // In group 1003 the entry with the lower number has the later name, so numbers and names
        // give opposite orders and the expected trees show which one counts. The number "010-9"
        // stands in a reachable group, in the orphan and in the shared book, of which a personal
        // search may find the first only.
        for (const auto& e : {Entry(kPersonal, 1001, 1, "e1", "010-1"), Entry(kPersonal, 1003, 2, "e3"),
                              Entry(kPersonal, 1003, 3, "e2", "", "02-2"), Entry(kPersonal, 1004, 4, "매칭", "010-9"),
                              Entry(kPersonal, 0, 5, "루트항목", "010-5"), Entry(kPersonal, 9999, 6, "orphan", "010-9"),
                              Entry(kShared, 0, 7, "공유항목", "010-9")})
            ASSERT_EQ(m_db.Address_Add(e), DBRET_OK);
        AsOtherUser([&] { m_db.AddressGroup_Add(Group(kPersonal, 2001, 0, "남의")); });
    }
};

TEST_F(AddressbookTreeSample, TheBookNestsGroupsAndEntriesInNameOrder)
{
    CAddressbookTreeInfo root;
    ASSERT_EQ(m_db.Addressbook_GetRoot(kPersonal, "개인주소록", &root, false), DBRET_OK);
    EXPECT_EQ(Shape(root), "개인주소록{루트항목}(가{}(라{매칭}),나*{e1}(가{e2,e3}(다{})))");
    // The root is no stored row. The builder makes it up with number 0, the asked book, the given
    // title and no user.
    EXPECT_EQ(root.m_pGroup->m_llAgNo, 0);
    EXPECT_EQ(root.m_pGroup->m_nAgType, kPersonal);
    EXPECT_EQ(root.m_pGroup->m_strUserID, "");
    // The five personal groups plus the root itself. Of the six personal entries the orphan is
    // missing, which leaves 5.
    EXPECT_EQ(root.GetGroupCount(), 6);
    EXPECT_EQ(root.GetAddressCount(), 5);

    CAddressbookTreeInfo groups;
    ASSERT_EQ(m_db.Addressbook_GetRoot(kPersonal, "개인주소록", &groups, true), DBRET_OK);
    EXPECT_EQ(Shape(groups), "개인주소록(가(라),나*(가(다)))");
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const CAddressbookTreeInfo&)> noLists = [&](const CAddressbookTreeInfo& n) {
        EXPECT_EQ(n.m_pAddressList, nullptr);
        for (const auto& c : n.m_listChild)
            noLists(*c);
    };
    noLists(groups);

    CAddressGroupTbData group;
    // The sub-tree starts from a stored group record, whose name and flag appear in the start
    // node.
    ASSERT_EQ(m_db.AddressGroup_Get(kPersonal, 1001, &group), DBRET_OK);
    CAddressbookTreeInfo sub;
    ASSERT_EQ(m_db.Addressbook_GetSubTree(&group, &sub, false), DBRET_OK);
    EXPECT_EQ(Shape(sub), "나*{e1}(가{e2,e3}(다{}))");
    EXPECT_EQ(sub.GetAddressCount(), 3);
}

TEST_F(AddressbookTreeSample, SearchKeepsOnlyTheWayToMatchesAndExpandsIt)
{
    struct Case {
        int type;
        std::string text;
        int result;
        std::string shape;
    };
    // A group without a match of its own stays, with an empty list, if the way to a match leads
    // through it. For "010" the root keeps its own entry, 가(1002) leads to 라, and 나 keeps e1,
    // while 가(1003) is dropped because e2 has "02-2" only. A book with groups or entries but no
    // match gives DBRET_EMPTY_TREE, a book with neither gives DBRET_NO_ROW.
    const Case cases[] = {
        {kPersonal, "매칭", DBRET_OK, "R{}(가*{}(라*{매칭}))"},
        {kPersonal, "010-9", DBRET_OK, "R{}(가*{}(라*{매칭}))"},  // the orphan is not reached
        {kPersonal, "02-", DBRET_OK, "R{}(나*{}(가*{e2}))"},
        {kPersonal, "010", DBRET_OK, "R{루트항목}(가*{}(라*{매칭}),나*{e1})"},
        {kPersonal, "루트", DBRET_OK, "R{루트항목}"},
        {kPersonal, "가", DBRET_EMPTY_TREE, "R{}"},  // group names are not searched
        {kPersonal, "%", DBRET_EMPTY_TREE, "R{}"},
        {kShared, "없음", DBRET_EMPTY_TREE, "R{}"},
        {kCompany, "", DBRET_NO_ROW, "R{}"},  // no group and no entry at all
    };
    for (const Case& c : cases) {
        CAddressbookTreeInfo root;
        EXPECT_EQ(m_db.Addressbook_GetRoot_BySearch(c.type, c.text, "R", &root), c.result) << c.text;
        EXPECT_EQ(Shape(root), c.shape) << c.text;
    }

    CAddressGroupTbData group;
    m_db.AddressGroup_Get(kPersonal, 1002, &group);
    CAddressbookTreeInfo sub;
    EXPECT_EQ(m_db.Addressbook_GetSubTree_BySearch(&group, "매칭", &sub), DBRET_OK);
    EXPECT_EQ(Shape(sub), "가{}(라*{매칭})");  // the start keeps its own flag
    // Group 1005 has neither entries nor child groups, so the result is DBRET_NO_ROW although "e2"
    // exists elsewhere in the book.
    m_db.AddressGroup_Get(kPersonal, 1005, &group);
    CAddressbookTreeInfo leaf;
    EXPECT_EQ(m_db.Addressbook_GetSubTree_BySearch(&group, "e2", &leaf), DBRET_NO_ROW);
}

TEST_F(AddressbookTreeSample, AFailedReadIsReportedWithWhatCouldBeRead)
{
    // Takes away the entries but not the groups, so just one of the two reads of a tree fails.
    ASSERT_TRUE(m_db.ExecQuery("ALTER TABLE Address RENAME TO Address_gone"));
    CAddressbookTreeInfo root;
    EXPECT_EQ(m_db.Addressbook_GetRoot(kPersonal, "R", &root, false), DBRET_SQL_ERROR);
    // The error does not empty the tree: all groups are there with empty entry lists. A caller has
    // to check the result, since the tree alone looks like a book without entries.
    EXPECT_EQ(Shape(root), "R{}(가{}(라{}),나*{}(가{}(다{})))");
    CAddressbookTreeInfo groups;
    // A groups-only tree does not need the entry table and succeeds without it.
    EXPECT_EQ(m_db.Addressbook_GetRoot(kPersonal, "R", &groups, true), DBRET_OK);
    CAddressbookTreeInfo search;
    EXPECT_EQ(m_db.Addressbook_GetRoot_BySearch(kPersonal, "x", "R", &search), DBRET_SQL_ERROR);
    // A missing target or start group gives DBRET_FAILED, unlike the error code of a failed query.
    EXPECT_EQ(m_db.Addressbook_GetRoot(kPersonal, "R", nullptr, false), DBRET_FAILED);
    EXPECT_EQ(m_db.Addressbook_GetSubTree(nullptr, &groups, false), DBRET_FAILED);
}

// A ring would send a plain recursion round forever. The builders leave out the group that closes
// it, log it and return DBRET_FAILED, but still fill the tree with everything else.
TEST_F(AddressbookTreeBuild, AGroupThatIsItsOwnAncestorIsLeftOutAndReported)
{
    struct Case {
        const char* what;
        std::vector<CAddressGroupTbData> groups;
        int64_t start;  // 0: the whole book
        std::string shape;
        std::string logged;  // the group named in the ERROR line
    };
    // A ring that cannot be reached from the root is reported too, although the tree is complete
    // without it. In the last case the walk starts at 1002, takes in its child 1003 and meets 1002
    // again as a child of 1003; that second meeting is left out and logged as 1002 with parent
    // 1003. Groups stored under number 0 collide with the made-up root and are left out the same
    // way.
    const Case cases[] = {
        {"self-parented, out of reach",
         {Group(kPersonal, 1001, 0, "ok"), Group(kPersonal, 1002, 1002, "self")},
         0,
         "R{}(ok{x1001})",
         "llAgNo=1002, llAgParentNo=1002"},
        {"two groups in a ring, out of reach",
         {Group(kPersonal, 1001, 0, "ok"), Group(kPersonal, 1002, 1003, "a"), Group(kPersonal, 1003, 1002, "b")},
         0,
         "R{}(ok{x1001})",
         "llAgNo=1003, llAgParentNo=1002"},
        {"a stored group numbered like the root",
         {Group(kPersonal, 0, 0, "zero"), Group(kPersonal, 1001, 0, "ok")},
         0,
         "R{}(ok{x1001})",
         "llAgNo=0, llAgParentNo=0"},
        {"a ring through the root's number",
         {Group(kPersonal, 0, 1001, "zero"), Group(kPersonal, 1001, 0, "ok")},
         0,
         "R{}(ok{x1001})",
         "llAgNo=0, llAgParentNo=1001"},
        {"sub-tree of a self-parented group",
         {Group(kPersonal, 1002, 1002, "self")},
         1002,
         "self{x1002}",
         "llAgNo=1002, llAgParentNo=1002"},
        {"sub-tree of a group in a ring",
         {Group(kPersonal, 1002, 1003, "a"), Group(kPersonal, 1003, 1002, "b")},
         1002,
         "a{x1002}(b{x1003})",
         "llAgNo=1002, llAgParentNo=1003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the personal book, so the groups and entries of the previous one have to
        // go first.
        m_db.AddressGroup_DelAll(kPersonal);
        m_db.Address_DelAll(kPersonal);
        for (const auto& g : c.groups) {
            ASSERT_EQ(m_db.AddressGroup_Add(g), DBRET_OK);
            // Every group gets one entry named after it, which shows in the shape whose entries
            // were taken. The entry number is one higher than the group's, so group 0 gets entry
            // 1, and all the phone numbers contain the "010" that the search looks for.
            ASSERT_EQ(m_db.Address_Add(Entry(kPersonal, g.m_llAgNo, g.m_llAgNo + 1, "x" + std::to_string(g.m_llAgNo),
                                             "010-" + std::to_string(g.m_llAgNo))),
                      DBRET_OK);
        }
        // The log grows across the cases; only what is written after this point belongs to the
        // current one.
        const size_t logBefore = ReadLogFile().size();
        CAddressbookTreeInfo tree;
        CAddressbookTreeInfo search;
        if (c.start == 0) {
            EXPECT_EQ(m_db.Addressbook_GetRoot(kPersonal, "R", &tree, false), DBRET_FAILED);
            EXPECT_EQ(m_db.Addressbook_GetRoot_BySearch(kPersonal, "010", "R", &search), DBRET_FAILED);
        } else {
            CAddressGroupTbData start;
            ASSERT_EQ(m_db.AddressGroup_Get(kPersonal, c.start, &start), DBRET_OK);
            EXPECT_EQ(m_db.Addressbook_GetSubTree(&start, &tree, false), DBRET_FAILED);
            EXPECT_EQ(m_db.Addressbook_GetSubTree_BySearch(&start, "010", &search), DBRET_FAILED);
        }
        // Entries of a stored group 0 sit at the root like the root's own.
        std::string shape = Shape(tree);
        // The entry x0 has group number 0, which is the root's number as well, so it shows up in
        // the root's list. Taking it out lets the cases with a stored group 0 use the same
        // expected shape as the others: "R{x0}(ok{x1001})" becomes "R{}(ok{x1001})".
        const std::string zero = "{x0}";
        if (shape.find(zero) != std::string::npos)
            shape.replace(shape.find(zero), zero.size(), "{}");
        EXPECT_EQ(shape, c.shape);
        const std::string log = ReadLogFile().substr(logBefore);
        // Looks for the message and the group's numbers apart from each other, so the text between
        // them may change.
        EXPECT_NE(log.find("ERROR. group is its own ancestor"), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

TEST_F(AddressbookTreeBuild, BuildsLikeTheListQueriesDoWithAFewStatementsPerBook)
{
    // A book of many groups with shared names and entries with shared names,
    // beside the books of two other users.
    std::mt19937 random(20240301);
    const char* names[] = {"가족", "친구", "회사", "Alpha", "alpha", "동호회"};
    // 3 users with 3 books of 60 groups and 300 entries make 3240 inserts; one transaction spares
    // a commit for each.
    ASSERT_TRUE(m_db.ExecQuery("begin transaction;"));
    for (const char* user : {"first", kUser, "third"}) {
        m_db.SetUserID(user);
        for (int book : {kPersonal, kShared, kCompany}) {
            // Parents are drawn from the root and the groups stored so far, so a group never gets
            // a later one as parent and no ring can arise. ReferenceTree depends on that.
            std::vector<int64_t> groups{0};
            for (int i = 0; i < 60; ++i) {
                const int64_t no = 1001 + i;
                const int64_t parent = groups[random() % groups.size()];
                // The arguments of one call may draw from the generator in any order, so the data
                // can differ between compilers despite the fixed seed. Expectations here must come
                // from the reference, not from shapes written down once.
                ASSERT_EQ(m_db.AddressGroup_Add(Group(book, no, parent, names[random() % 6], random() % 2)), DBRET_OK);
                groups.push_back(no);
            }
            for (int i = 0; i < 300; ++i) {
                // Every 50th entry, 6 per book, goes to a group that does not exist and must be
                // missing from both trees.
                const int64_t group = i % 50 == 0 ? 9999 : groups[random() % groups.size()];
                // Six names for 300 entries give many ties, so the builder must order equal names
                // just as the list query does.
                ASSERT_EQ(m_db.Address_Add(Entry(book, group, i + 1, std::string(names[random() % 6]) + "사람",
                                                 "010-" + std::to_string(random() % 1000))),
                          DBRET_OK);
            }
        }
    }
    ASSERT_TRUE(m_db.ExecQuery("commit transaction;"));
    m_db.SetUserID(kUser);

    for (int book : {kPersonal, kShared, kCompany}) {
        for (bool groupsOnly : {false, true}) {
            CAddressbookTreeInfo built;
            const int statements = CountStatements(
                m_db, [&] { EXPECT_EQ(m_db.Addressbook_GetRoot(book, "R", &built, groupsOnly), DBRET_OK); });
            // At most one statement for the groups and one for the entries, however many groups
            // there are. The reference needs two for each of the 61 nodes.
            EXPECT_LE(statements, 2);
            CAddressbookTreeInfo expected;
            CAddressGroupTbData root;
            root.m_nAgType = book;
            root.m_strAgName = "R";
            // Runs outside the counted part, so its many queries do not add to the number of
            // statements.
            ReferenceTree(m_db, root, expected, groupsOnly);
            std::string where;
            EXPECT_TRUE(SameTree(built, expected, where)) << "book " << book << ": " << where;
            // The 60 stored groups and the root. No group may be lost, as each has a way up to the
            // root.
            EXPECT_EQ(built.GetGroupCount(), 61);
        }
        for (const std::string text : {"1", "친구", "alpha", "99"}) {
            CAddressbookTreeInfo built;
            int result = 0;
            const int statements =
                CountStatements(m_db, [&] { result = m_db.Addressbook_GetRoot_BySearch(book, text, "R", &built); });
            // The book's two, and for a text the index could serve, the look
            // for the index and for its candidates.
            EXPECT_LE(statements, 4);
            // The reference starts from a root record made here with the same book and title as
            // the built one, since SameTree compares the root's fields too.
            CAddressbookTreeInfo expected;
            CAddressGroupTbData root;
            root.m_nAgType = book;
            root.m_strAgName = "R";
            // The code has to agree as well as the tree: a text without matches must give the same
            // kind of miss in both.
            EXPECT_EQ(result, ReferenceSearchTree(m_db, root, text, expected));
            std::string where;
            EXPECT_TRUE(SameTree(built, expected, where)) << "book " << book << " text " << text << ": " << where;
        }
    }
}

}  // namespace
