// Whole books with the service: the reload walks depth first and deletes
// nothing, the import numbers groups before it adds, the first-use copy runs
// once, the resend asks by the book's size and keeps the stored book.
#include "addressbook_test_util.h"

#include "TellaneMethods.h"

namespace {

using TV = TellaneValue;

// Each test lines up the service's answers in advance, runs one whole-book operation, then
// compares the stored tables, the requests the fake recorded and what the two fake windows were
// told. Script takes a method and an answer but no group number, so the answers for one method
// must stand in the order the code will ask for them.
class AddressReload : public AddressbookTest {
protected:
    void ScriptList(const TellaneMethod &method, std::vector<HVDObject> items)
    {
        // A level with nothing in it is answered with a default-constructed TellaneValue, not with
        // a list of length zero. The callers pass {} for such a level, so that form of answer is
        // the one these tests exercise.
        m_fake.Script(method, items.empty() ? TV() : TV::List(std::move(items)));
    }
    // The order in which the reload asked for the groups' contents.
    std::vector<std::string> Walk() const
    {
        std::vector<std::string> walk;
        // The group number is the second argument, sent as text, so an entry request for group 3
        // becomes "D3". Every other method is written as "G", and std::get throws if the argument
        // is not a string, so call this when the log holds list requests alone.
        for (const auto &call : m_fake.Calls())
            walk.push_back((call.method == "GetAddressDataList" ? "D" : "G") + std::get<std::string>(call.args[1]));
        return walk;
    }
};

TEST_F(AddressReload, DepthFirstKeepsLocalOptionsAndDeletesNothing)
{
    // Local rows: A expanded, a1 prefers its fax, x gone on the service.
    CAddressGroupTbData a = Group(2, 1, 0, "A옛이름");
    // The flag is the user's own setting. The answers below bring a new name for group 1, and the
    // reload must change the name without putting the flag back to 0.
    a.m_nExpandFlag = 1;
    ASSERT_EQ(m_prog.db.AddressGroup_Add(a), 0);
    CAddressTbData a1 = Entry(2, 1, 11, "a1");
    a1.m_strMobilePhone = "0101";
    a1.m_strFaxPhone = "0104";
    // The entry has a mobile and a fax number. A priority worked out from the numbers would be 1
    // for the mobile, so finding 4 afterwards shows that the stored choice was carried over.
    a1.m_nPhonePriority = 4;
    a1.m_strRelatedName = "지인";
    ASSERT_EQ(m_prog.db.Address_Add(a1), 0);
    // No answer below mentions number 99. The row must still be there after the reload, because a
    // plain reload adds and updates but does not remove.
    ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 99, "x")), 0);

    // Root entries, then A (a1, a2), then B with child C (c1).
    ScriptList(tellane_method::GetAddressDataList, {EntryItem(10, " 루트항목 ", "010-1111-2222")});
    // The child groups of the root decide what is asked next: the following pairs of answers
    // belong to group 1, then group 2, then group 3 found under 2. Swapping two answers of the
    // same method would put entries in the wrong group.
    ScriptList(tellane_method::GetAddressGroupList, {GroupItem(1, 0, "A"), GroupItem(2, 0, "B")});
    ScriptList(tellane_method::GetAddressDataList,
               {EntryItem(11, "a1", "0101", "", "0104"), EntryItem(12, "a2", "", "0202")});
    ScriptList(tellane_method::GetAddressGroupList, {});
    ScriptList(tellane_method::GetAddressDataList, {});
    // Group 2 has no entries of its own, yet its child groups are still asked for. Stopping at an
    // empty entry list would lose C and c1.
    ScriptList(tellane_method::GetAddressGroupList, {GroupItem(3, 2, "C")});
    ScriptList(tellane_method::GetAddressDataList, {EntryItem(13, "c1")});
    ScriptList(tellane_method::GetAddressGroupList, {});

    ASSERT_EQ(m_ab->Tellane_ReGetAddress(2), 0);
    // For every group the entries are asked for before the child groups, starting with the root as
    // group 0. Groups 1 and 3 answer with no children, which ends the walk below them.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"D0", "G0", "D1", "G1", "D2", "G2", "D3", "G3"}));
    // One element means the page was told to reload once for the whole walk, not once per group.
    EXPECT_EQ(m_abUi.reloads, std::vector<bool>{false});

    // The service's name came with spaces around it and the number with hyphens. Both are
    // normalised before they are stored: "010-1111-2222" becomes "01011112222".
    EXPECT_EQ(Stored(2, 10).m_strArName, "루트항목");
    EXPECT_EQ(Stored(2, 10).m_strMobilePhone, "01011112222");
    EXPECT_EQ(StoredGroup(2, 1).m_strAgName, "A");
    EXPECT_EQ(StoredGroup(2, 1).m_nExpandFlag, 1);
    EXPECT_EQ(StoredGroup(2, 3).m_llAgParentNo, 2);
    EXPECT_EQ(Stored(2, 11).m_nPhonePriority, 4);
    EXPECT_EQ(Stored(2, 11).m_strRelatedName, "지인");
    // There was no stored row for 12 or 13, so the priority follows from the numbers: 12 has just
    // the second number and gets 2, 13 has no number and gets 0.
    EXPECT_EQ(Stored(2, 12).m_nPhonePriority, 2);
    EXPECT_EQ(Stored(2, 13).m_nPhonePriority, 0);
    // The item for c1 was built without a group, so the 3 comes from the group whose contents were
    // being asked for.
    EXPECT_EQ(Stored(2, 13).m_llAgNo, 3);
    EXPECT_EQ(Stored(2, 99).m_strArName, "x");
}

// The page builds its tree of the refreshed book after the progress window
// has closed: the pointer shows the program busy until the tree stands, and
// no longer.
TEST_F(AddressReload, TheWaitCursorShowsUntilThePageHasBuiltTheRefreshedBook)
{
    ScriptList(tellane_method::GetAddressDataList, {EntryItem(10, "사내항목", "0101")});
    ScriptList(tellane_method::GetAddressGroupList, {});
    ASSERT_EQ(m_ab->Tellane_ReGetAddress(3), 0);
    EXPECT_EQ(Stored(3, 10).m_strArName, "사내항목");
    // This checks the moment of the reload, the next line the state after the call. A cursor taken
    // down before the page builds its tree would give false here, and one left up would leave a
    // count above 0 there.
    EXPECT_EQ(m_abUi.reloadsUnderWaitCursor, std::vector<bool>{true});
    EXPECT_EQ(m_abUi.waitCursorShows, 0) << "the wait cursor stays after the refresh";
}

TEST_F(AddressReload, TheBackupCopyIsStoredAsThePersonalBook)
{
    ScriptList(tellane_method::GetAddressDataList, {});
    ScriptList(tellane_method::GetAddressGroupList, {GroupItem(4, 0, "백업")});
    ScriptList(tellane_method::GetAddressDataList, {EntryItem(40, "백업항목", "0109")});
    ScriptList(tellane_method::GetAddressGroupList, {});
    // Book 6 is what is asked for, but the rows must land in book 1 with their group numbers
    // unchanged.
    m_ab->AddrMng_ReGet_UserAddressbook(6, 0);
    EXPECT_EQ(StoredGroup(1, 4).m_strAgName, "백업");
    EXPECT_EQ(Stored(1, 40).m_llAgNo, 4);
    // Stored gives back a row with number 0 when there is none, so this says that nothing was
    // written under the book that was asked for.
    EXPECT_EQ(Stored(6, 40).m_llArNo, 0);
}

TEST_F(AddressReload, ImportNumbersGroupsFirstThenAddsThenOverwrites)
{
    // Each request takes 200 ms on the test's clock, which makes the expected waits below
    // predictable.
    callMs = 200;
    ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 50, "덮을것")), 0);
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("701"));
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("702"));
    m_fake.Script(tellane_method::NewAddressData, TV::Text("801"));
    m_fake.Script(tellane_method::NewAddressData, TV::Text("802"));
    CAddressGroupTbData g = Group(2, 1, 0, "G");
    // The parent 1 is G's provisional number from the imported data, not one the service knows. It
    // can be replaced once G has been answered, so a parent has to stand before its children in
    // the list.
    CAddressGroupTbData h = Group(2, 2, 1, "H");
    CAddressTbData x = Entry(2, 1, 0, "X");
    CAddressTbData y = Entry(2, 1, 0, "Y");
    CAddressTbData over = Entry(2, 0, 50, "덮어씀");
    CAddressbookService::GroupList groups{&g, &h};
    // X and Y have number 0 because the service will number them, while the overwritten entry
    // keeps its number 50 and therefore needs a row that already exists.
    CAddressbookService::EntryList adds{&x, &y};
    CAddressbookService::EntryList overwrites{&over};
    int nPrivate = -1, nPublic = -1;
    // The result counts everything that went through: two groups, two added entries and one
    // overwritten entry. The two counters split the same total by personal and shared book.
    EXPECT_EQ(m_ab->Import_Addressbook(groups, adds, overwrites, &nPrivate, &nPublic), 5);
    EXPECT_EQ(nPublic, 5);
    EXPECT_EQ(nPrivate, 0);
    const auto groupCalls = m_fake.CallsOf(tellane_method::NewAddressGroup);
    ASSERT_EQ(groupCalls.size(), 2u);
    // The group request carries 20 for shared book 2, whereas the entry request carries 2 for the
    // same book. The two must not be interchanged.
    EXPECT_EQ(std::get<int16_t>(groupCalls[0].args[0]), 20);
    // H was given parent 1 and is sent with 701, the number the service answered for G. The
    // entries below are moved from group 1 to 701 in the same way.
    EXPECT_EQ(std::get<std::string>(groupCalls[1].args[2]), "701");
    EXPECT_EQ(Stored(2, 801).m_llAgNo, 701);
    EXPECT_EQ(Stored(2, 802).m_llAgNo, 701);
    EXPECT_EQ(Stored(2, 50).m_strArName, "덮어씀");
    // Requests in order: both groups, both adds, then the overwrite.
    std::vector<std::string> order;
    for (const auto &call : m_fake.Calls())
        order.push_back(call.method);
    EXPECT_EQ(order, (std::vector<std::string>{"NewAddressGroup", "NewAddressGroup", "NewAddressData", "NewAddressData",
                                               "EditAddressData"}));
    // The pace is 700 ms and a request takes 200, leaving 500 to wait. All five requests are
    // paced, the groups and the last one included.
    EXPECT_EQ(sleeps, (std::vector<int>{500, 500, 500, 500, 500}));
    EXPECT_EQ(m_abUi.progressTotal, 5);
    EXPECT_EQ(m_ui.journal.back(), "Progress_End");
}

TEST_F(AddressReload, ImportStopsAtAFailedSecondGroupConsistently)
{
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("701"));
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("-5"));
    CAddressGroupTbData g = Group(2, 1, 0, "G");
    CAddressGroupTbData h = Group(2, 2, 1, "H");
    // X belongs to provisional group 2, which gets no real number once H is refused, so there is
    // no group on the service it could be sent to.
    CAddressTbData x = Entry(2, 2, 0, "X");
    CAddressbookService::GroupList groups{&g, &h};
    CAddressbookService::EntryList adds{&x};
    CAddressbookService::EntryList overwrites;
    int nPrivate = 0, nPublic = 0;
    // The result is the number of items done before the stop, here group G alone, and not an error
    // code. The failure itself is reported through the message.
    EXPECT_EQ(m_ab->Import_Addressbook(groups, adds, overwrites, &nPrivate, &nPublic), 1);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    // The message gives the program's own code first and the service's answer to the group request
    // in brackets.
    EXPECT_EQ(m_ui.boxes[0].text,
              "주소록 가져오기 수행중 에러가 발생했습니다.\n주소록 그룹 추가 실패.\n\n에러번호 = -201 (-5)");
    // The first group is on the service and here; nothing else went anywhere.
    EXPECT_EQ(StoredGroup(2, 701).m_strAgName, "G");
    int nGroups = 0, nEntries = 0;
    m_prog.db.AddressGroup_GetCount(2, -1, &nGroups);
    m_prog.db.Address_GetCount(2, -1, &nEntries);
    EXPECT_EQ(nGroups, 1);
    EXPECT_EQ(nEntries, 0);
    EXPECT_EQ(CountOf(tellane_method::NewAddressData), 0);
    // The progress window has to be closed on the failure path as well.
    EXPECT_EQ(m_ui.journal.back(), "Progress_End");
}

TEST_F(AddressReload, FirstUseCopyRunsOncePerUser)
{
    ScriptList(tellane_method::GetAddressGroupList, {GroupItem(1, 0, "친구")});
    HVDObject sharedKind = GroupItem(2, 1, "하위");
    // The child claims to belong to book 2. The checks below find it in book 1, so the copy files
    // every group it is given here as personal, whatever kind the item states.
    sharedKind.SetNumber("ag_type", 2);
    ScriptList(tellane_method::GetAddressDataList, {EntryItem(5, "철수", "010-1234-5678")});
    ScriptList(tellane_method::GetAddressGroupList, {sharedKind});
    ScriptList(tellane_method::GetAddressDataList, {EntryItem(6, "팩스만", "", "", "0299")});
    ScriptList(tellane_method::GetAddressGroupList, {});
    ScriptList(tellane_method::GetAddressDataList, {});
    m_ab->Migration_FirstUse();
    EXPECT_EQ(StoredGroup(1, 2).m_llAgParentNo, 1);
    EXPECT_EQ(Stored(1, 5).m_strMobilePhone, "01012345678");
    EXPECT_EQ(Stored(1, 5).m_nPhonePriority, 1);
    // Entry 6 has a fax number and nothing else, which gives 4. Entry 5 has a mobile and gets 1.
    EXPECT_EQ(Stored(1, 6).m_nPhonePriority, 4);
    int nFlag = 0;
    // The mark is stored under the user's id, so another user on the same database still gets a
    // copy.
    m_prog.db.SysConfig_GetInt(m_ui.userId, "MIGRATION", "TODO_MIGRATION", &nFlag);
    EXPECT_EQ(nFlag, 1);

    // The log is emptied first so that the next check sees the second call alone. The stored mark
    // must stop it before it sends a request.
    m_fake.ClearCalls();
    m_ab->Migration_FirstUse();
    EXPECT_TRUE(m_fake.Calls().empty());
}

TEST_F(AddressReload, FirstUseCopyOfAnUnreachableServiceIsTriedAgain)
{
    m_fake.ScriptLinkDown(tellane_method::GetAddressGroupList);
    m_ab->Migration_FirstUse();
    int nFlag = 0;
    m_prog.db.SysConfig_GetInt(m_ui.userId, "MIGRATION", "TODO_MIGRATION", &nFlag);
    // A mark written here would block later attempts, because the mark alone makes the next call
    // return without asking. A lost link must therefore leave it unset.
    EXPECT_EQ(nFlag, 0);
}

TEST_F(AddressReload, ResendAsksByTheBooksSize)
{
    // The cases sit on both sides of each limit: up to 200 rows gives the first question, 201 to
    // 500 the second, and 501 or more the third.
    struct Case {
        int rows;
        const char *start;
    } cases[] = {
        {200, "현재 화면의 공유주소록을"},
        {201, "주소록 건 수가 많아"},
        {500, "주소록 건 수가 많아"},
        {501, "주소록 건 수가 매우 많아"},
    };
    for (const Case &c : cases) {
        m_prog.db.Address_DelAll(2);
        {
            // All rows of a case go into one transaction, since SQLite would otherwise commit each
            // of up to 501 inserts separately.
            CDbTransaction tx(m_prog.db, "fill");
            for (int i = 1; i <= c.rows; ++i)
                m_prog.db.Address_Add(Entry(2, 0, i, "n"));
            ASSERT_TRUE(tx.Commit());
        }
        m_ui.boxes.clear();
        m_fake.ClearCalls();
        // Declining is not an error: the call returns 0, the same value as for an accepted
        // request. Callers cannot tell the two apart by the result.
        EXPECT_EQ(m_ab->Tellane_ReSyncAddress(2, true), 0); // answered No
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].text.rfind(c.start, 0), 0u) << c.rows;
        EXPECT_EQ(CountOf(tellane_method::ReSyncAddress), 0);
    }

    // With false the question is skipped. The 500 returned is the service's refusal number and has
    // nothing to do with the row count, which is still 501 from the last case.
    m_fake.Script(tellane_method::ReSyncAddress, TV::Number(500));
    EXPECT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 500);
    int nCount = 0;
    m_prog.db.Address_GetCount(2, -1, &nCount);
    EXPECT_EQ(nCount, 501);

    m_ui.answers.push_back(IServiceUi::MsgBoxAnswer::Yes);
    EXPECT_EQ(m_ab->Tellane_ReSyncAddress(2, true), 0);
    // The stored book stays until the service's copy has come whole.
    m_prog.db.Address_GetCount(2, -1, &nCount);
    EXPECT_EQ(nCount, 501);
    // Of the six calls in this test, four declined, one refused and one accepted, a single one
    // made the page reload.
    EXPECT_EQ(m_abUi.reloads, std::vector<bool>{false});
}

TEST_F(AddressReload, SubtreeCopyReportsWhereItFailed)
{
    ASSERT_EQ(m_prog.db.Address_Add(Entry(1, 3, 30, "복사")), 0);
    CAddressbookTreeInfo node;
    node.m_pGroup = std::make_unique<CAddressGroupTbData>(Group(1, 3, 0, "원본"));
    node.m_pAddressList = std::make_unique<CAddressTbDataList>();
    CAddressTbData e = Entry(1, 3, 30, "복사");
    node.m_pAddressList->AddTail_Copy(&e);
    auto child = std::make_unique<CAddressbookTreeInfo>();
    child->m_pGroup = std::make_unique<CAddressGroupTbData>(Group(1, 4, 3, "하위"));
    // The parent node owns its children, so the child is moved in and must not be used through the
    // local pointer afterwards.
    node.m_listChild.push_back(std::move(child));

    // The result names the step that failed and the detail gives the reason. In the third case the
    // child group is refused, so the child's own result, kAddrLocalNumberFailed, becomes the
    // parent's detail, while the same refusal at the top is the result itself with kAddrRefused as
    // detail.
    struct Case {
        std::vector<std::string> groupAnswers;
        std::string entryAnswer;
        int result;
        int detail;
    } cases[] = {
        {{"-3"}, "", kAddrLocalNumberFailed, kAddrRefused},
        {{"601"}, "-9", kAddrEntryCopyFailed, kAddrRefused},
        {{"601", "0"}, "901", kAddrChildFailed, kAddrLocalNumberFailed},
        {{"601", "602"}, "902", kAddrOk, 0},
    };
    for (const Case &c : cases) {
        for (const std::string &a : c.groupAnswers)
            m_fake.Script(tellane_method::NewAddressGroup, TV::Text(a));
        // An empty entry answer marks a case that stops before it reaches the entry. Scripting one
        // anyway would leave an unused answer for the next case to pick up.
        if (!c.entryAnswer.empty())
            m_fake.Script(tellane_method::NewAddressData, TV::Text(c.entryAnswer));
        int64_t llNew = 0;
        int nDetail = 0;
        EXPECT_EQ(m_ab->Tellane_NewAddressbook(true, 2, 0, &node, &llNew, &nDetail), c.result);
        EXPECT_EQ(nDetail, c.detail);
    }
    // The source numbers 3 and 4 are gone: the entry hangs under 601, the copied group, and the
    // child group 602 has 601 as its parent.
    EXPECT_EQ(Stored(2, 902).m_llAgNo, 601);
    EXPECT_EQ(StoredGroup(2, 602).m_llAgParentNo, 601);
}

} // namespace
