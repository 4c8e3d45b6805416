// The address-book requests against the scripted control: where a change
// goes first, the retry and pacing rule, the move by re-creation, the
// cancellable delete, provisional group numbers and the size limit.
#include "addressbook_test_util.h"

#include "AddressbookTiming.h"
#include "TellaneMethods.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using TV = TellaneValue;

// The wait is the pace minus the time the request took, provided that time lies between 0 and the
// pace. A request that took longer, or a clock that went backwards, gives the full pace instead:
// 900 ms against 700 waits 700, not 0. The minute and hour cases show that plain differences of
// milliseconds are used: 60200 - 59900 = 300, leaving 400.
TEST(AddressPacing, WaitFollowsTheRequestsTime)
{
    struct Case {
        int64_t before, after;
        int pace, wait;
    } cases[] = {
        {0, 300, 700, 400},         // a quick add waits the rest
        {0, 900, 700, 700},         // a slow one waits the whole pace
        {0, 700, 700, 0},           // exactly the pace: no wait
        {5000, 4000, 700, 700},     // the clock went back
        {59900, 60200, 700, 400},   // across a minute
        {3599900, 3600000, 100, 0}, // a delete that took its pace
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddressPacingWaitMs(c.before, c.after, c.pace), c.wait) << c.before << "->" << c.after;
}

// In most tests callMs sets how long a request takes and sleeps records the waits asked for, so no
// real time passes and each wait can be compared exactly. The last test uses the program's own
// facade instead, where the waits do last.
class AddressRequests : public AddressbookTest {};

TEST_F(AddressRequests, SharedAddGoesToTheServiceFirstThenTheLocalTable)
{
    callMs = 300;
    // The answer "0" is a passing refusal, which is tried again. Four of them use up all attempts
    // but the last.
    for (int i = 0; i < 4; ++i)
        m_fake.Script(tellane_method::NewAddressData, TV::Text("0"));
    // The number is larger than 4294967295, so a key narrowed to 32 bits anywhere on the way would
    // fail the checks below.
    m_fake.Script(tellane_method::NewAddressData, TV::Text("5000000001"));
    CAddressTbData e = Entry(2, 0, 0, "김철수");
    e.m_strMobilePhone = "01011112222";
    int nResult = -1;
    ASSERT_EQ(m_ab->AddrMng_Address_Add(&e, &nResult), kAddrOk);
    // On success this is the number of entries added, while the new key is written into the
    // caller's entry.
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(e.m_llArNo, 5000000001LL); // 64-bit key as the service gave it
    EXPECT_EQ(Stored(2, 5000000001LL).m_strArName, "김철수");
    // Four waits of 2000 ms, then the pace after a 300 ms request.
    EXPECT_EQ(sleeps, (std::vector<int>{2000, 2000, 2000, 2000, 400}));
    const auto calls = m_fake.CallsOf(tellane_method::NewAddressData);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(std::get<int16_t>(calls[0].args[0]), 2);
    EXPECT_EQ(std::get<std::string>(calls[0].args[3]), "01011112222");
}

TEST_F(AddressRequests, RefusalsEndTheAddWithoutALocalRow)
{
    struct Case {
        std::vector<std::string> answers;
        int sends;
        int result;
        // Five sends have just four waits between them, because nothing follows the fifth attempt.
        // The "-1" in the first case is retried like "0", while "-7" ends the add at the first
        // answer.
        std::vector<int> sleeps;
    } cases[] = {
        {{"0", "0", "-1", "0", "0"}, 5, 0, {2000, 2000, 2000, 2000}}, // gives up at the fifth
        {{"-7"}, 1, -7, {}},                                          // refused at once
        {{""}, 1, 0, {}},                                             // no answer: refused at once
    };
    for (const Case &c : cases) {
        m_fake.ClearCalls();
        sleeps.clear();
        for (const std::string &a : c.answers)
            m_fake.Script(tellane_method::NewAddressData, TV::Text(a));
        CAddressTbData e = Entry(2, 0, 0, "거절");
        // The 99 is a value no case expects, so a result left unwritten would show.
        int nResult = 99;
        EXPECT_EQ(m_ab->AddrMng_Address_Add(&e, &nResult), kAddrRefused);
        EXPECT_EQ(nResult, c.result);
        EXPECT_EQ(CountOf(tellane_method::NewAddressData), c.sends);
        EXPECT_EQ(sleeps, c.sleeps);
        // After a refusal the caller's entry holds the service's answer in its key, for example
        // -7. The key is usable just when the call returned kAddrOk.
        EXPECT_EQ(e.m_llArNo, c.result);
        int nCount = -1;
        m_prog.db.Address_GetCount(2, -1, &nCount);
        EXPECT_EQ(nCount, 0);
    }
}

TEST_F(AddressRequests, PacingOfModifyAndDelete)
{
    ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 11, "갑")), 0);
    ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 12, "을")), 0);
    // The request takes longer than either pace, so both operations wait their pace in full: 700
    // ms for the change and 100 ms for each delete.
    callMs = 900;
    CAddressTbData e = Entry(2, 0, 11, "갑수정");
    int nResult = 0;
    ASSERT_EQ(m_ab->AddrMng_Address_Mod(&e, &nResult), kAddrOk);
    EXPECT_EQ(Stored(2, 11).m_strArName, "갑수정");
    EXPECT_EQ(CountOf(tellane_method::EditAddressData), 1);
    EXPECT_EQ(sleeps, std::vector<int>{700});

    sleeps.clear();
    // The names are left blank because the book and the number are enough to identify a row for
    // deletion.
    CAddressTbData a = Entry(2, 0, 11, "");
    CAddressTbData b = Entry(2, 0, 12, "");
    int nPrivate = 0, nPublic = 0;
    // It starts as true so that the check below proves the call writes it even when nobody
    // cancelled.
    bool bCancelled = true;
    ASSERT_EQ(m_ab->AddrMng_Address_Del({&a, &b}, &nPrivate, &nPublic, &nResult, &bCancelled), kAddrOk);
    EXPECT_FALSE(bCancelled);
    EXPECT_EQ(nResult, 2);
    // There is one wait for each deleted entry, the last one included.
    EXPECT_EQ(sleeps, (std::vector<int>{100, 100}));
    EXPECT_EQ(Stored(2, 12).m_llArNo, 0);
}

TEST_F(AddressRequests, AMovedEntryIsRecreatedAndAFailedDeleteIsAFailure)
{
    ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 5, 21, "이동")), 0);
    m_fake.Script(tellane_method::NewAddressData, TV::Text("22"));
    // The stored row is in group 5 and the caller's entry says 7. That difference turns the change
    // into an add in the new group followed by a delete in the old one, with no edit request.
    CAddressTbData e = Entry(2, 7, 21, "이동");
    int nResult = 0;
    ASSERT_EQ(m_ab->AddrMng_Address_Mod(&e, &nResult), kAddrOk);
    // The move gives the entry a new number, so anything that still holds 21 must be brought up to
    // date from the caller's entry.
    EXPECT_EQ(e.m_llArNo, 22);
    EXPECT_EQ(CountOf(tellane_method::EditAddressData), 0);
    const auto del = m_fake.CallsOf(tellane_method::DelAddressData);
    ASSERT_EQ(del.size(), 1u);
    // The caller's entry knows just group 7, so the 5 in the delete request has to come from the
    // stored row. Writing the new group locally before this point would lose it.
    EXPECT_EQ(std::get<std::string>(del[0].args[1]), "5");
    EXPECT_EQ(std::get<std::string>(del[0].args[2]), "21");

    // The old entry could not be deleted: it stays on the service beside the
    // new one, so the move must not be reported as done.
    m_fake.ClearCalls();
    m_fake.Script(tellane_method::NewAddressData, TV::Text("23"));
    // The add succeeds with 23 and the delete of the old entry is then refused with 500, so the
    // failure falls between the two halves of the move.
    m_fake.Script(tellane_method::DelAddressData, TV::Number(500));
    CAddressTbData f = Entry(2, 9, 21, "이동");
    EXPECT_EQ(m_ab->AddrMng_Address_Mod(&f, &nResult), kAddrRefused);
    EXPECT_EQ(nResult, 500);
    // The entry keeps 21 although the service had already given 23, and the stored row stays in
    // group 5. The caller is left with what it had before the attempt.
    EXPECT_EQ(f.m_llArNo, 21);
    EXPECT_EQ(Stored(2, 21).m_llAgNo, 5);
}

TEST_F(AddressRequests, CancelledBulkDeleteKeepsWhatWasDone)
{
    // The vector has its full size from the start and does not grow, because list keeps pointers
    // to its elements.
    std::vector<CAddressbookTree_Item_Data> items(10);
    CAddressbookService::ItemList list;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 100 + i, "삭제" + std::to_string(i))), 0);
        items[i].m_nAgType = 2;
        items[i].m_nItemKind = 2;
        items[i].m_llItemNo = 100 + i;
        list.push_back(&items[i]);
    }
    // The condition becomes true once three delete requests have gone out, so the cancel takes
    // effect before the fourth.
    m_abUi.cancelWhen = [this] { return CountOf(tellane_method::DelAddressData) >= 3; };
    int nResult = 0;
    bool bCancelled = false;
    ASSERT_EQ(m_ab->Tellane_DelAddressData_Bulk(list, &nResult, &bCancelled), kAddrOk);
    // A cancel is not an error: the call returns kAddrOk and the flag tells the caller. The three
    // rows already deleted stay deleted, leaving 10 - 3 = 7.
    EXPECT_TRUE(bCancelled);
    EXPECT_EQ(nResult, 3);
    EXPECT_EQ(CountOf(tellane_method::DelAddressData), 3);
    int nCount = 0;
    m_prog.db.Address_GetCount(2, -1, &nCount);
    EXPECT_EQ(nCount, 7);
    EXPECT_EQ(m_abUi.reloadCommands, 1);
    EXPECT_TRUE(m_abUi.progressCancel);
    // The recipients are dropped for all ten chosen items, not just for the three that were
    // deleted.
    EXPECT_EQ(m_abUi.recipientsDropped.size(), 10u);
    // The cancelled path must end its transaction too, or later writes would fall inside it.
    EXPECT_FALSE(m_prog.db.InTransaction());
}

TEST_F(AddressRequests, GroupsGetTheirParentsRealNumbers)
{
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("901"));
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("902"));
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("903"));
    // The numbers 5, 6 and 7 are provisional and serve to link the three groups to one another.
    // Each parent stands before its child, so its real number is known when the child is sent.
    CAddressGroupTbData g1 = Group(2, 5, 0, "본부");
    CAddressGroupTbData g2 = Group(2, 6, 5, "팀");
    CAddressGroupTbData g3 = Group(2, 7, 6, "파트");
    int nPrivate = 0, nPublic = 0, nResult = 0;
    ASSERT_EQ(m_ab->AddrMng_Group_Add(false, {&g1, &g2, &g3}, &nPrivate, &nPublic, &nResult), kAddrOk);
    const auto calls = m_fake.CallsOf(tellane_method::NewAddressGroup);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[2]), "0");
    EXPECT_EQ(std::get<std::string>(calls[1].args[2]), "901");
    // The third group named parent 6, which is the second group, and that was answered with 902.
    // Sending the 6 itself would name a group unknown to the service.
    EXPECT_EQ(std::get<std::string>(calls[2].args[2]), "902");
    EXPECT_EQ(StoredGroup(2, 903).m_llAgParentNo, 902);
    EXPECT_EQ(nPublic, 3);

    // Never retried: a transient answer ends the add at once.
    m_fake.Script(tellane_method::NewAddressGroup, TV::Text("0"));
    int64_t llNew = -1;
    EXPECT_EQ(m_ab->AddrMng_Group_Add(false, 2, 0, "재시도없음", &llNew, &nResult), kAddrRefused);
    EXPECT_EQ(CountOf(tellane_method::NewAddressGroup), 4);
    // No wait was recorded for the accepted groups or for the refused one. The import, by
    // contrast, paces every group it adds.
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(AddressRequests, GroupModifyAndDelete)
{
    CAddressGroupTbData g = Group(2, 31, 0, "옛이름");
    // The flag is set so that the change below can be seen to clear it.
    g.m_nExpandFlag = 1;
    ASSERT_EQ(m_prog.db.AddressGroup_Add(g), 0);
    int nResult = 0;
    ASSERT_EQ(m_ab->AddrMng_Group_Mod(2, 0, 31, "새이름", &nResult), kAddrOk);
    EXPECT_EQ(StoredGroup(2, 31).m_strAgName, "새이름");
    // The call takes a name and a parent but no expansion flag, and the stored row ends up
    // collapsed. The reload of a whole book keeps the flag, so the two paths differ here.
    EXPECT_EQ(StoredGroup(2, 31).m_nExpandFlag, 0);

    m_fake.Script(tellane_method::EditAddressGroup, TV::Number(0));
    EXPECT_EQ(m_ab->AddrMng_Group_Mod(2, 0, 31, "또", &nResult), kAddrRefused);
    // Two edits in all, one for each call: the answer 0 refuses a group change at once instead of
    // leading to another attempt.
    EXPECT_EQ(CountOf(tellane_method::EditAddressGroup), 2);

    // 4401: the service has no such group any more; the local row goes too.
    m_fake.Script(tellane_method::DelAddressGroup, TV::Number(0));
    m_fake.Script(tellane_method::DelAddressGroup, TV::Number(4401));
    CAddressbookTree_Item_Data item;
    item.m_nAgType = 2;
    item.m_nItemKind = 1;
    item.m_llItemNo = 31;
    ASSERT_EQ(m_ab->Tellane_DelAddressGroup_Bulk({&item}, &nResult), kAddrOk);
    // The group counts as deleted although the service answered with an error number, because the
    // wanted end state is reached.
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(StoredGroup(2, 31).m_llAgNo, 0);
    // The single wait is the one before the second attempt. Neither the group changes nor the
    // finished delete is paced.
    EXPECT_EQ(sleeps, std::vector<int>{2000});
}

TEST_F(AddressRequests, PersonalEntriesStayLocal)
{
    ASSERT_EQ(m_prog.db.Address_Add(Entry(1, 0, 41, "개인")), 0);
    CAddressTbData e = Entry(1, 0, 0, "새개인");
    int nResult = 0;
    ASSERT_EQ(m_ab->AddrMng_Address_Add(&e, &nResult), kAddrOk);
    // A personal entry gets its number locally, one above the row already there: 41 + 1 = 42.
    EXPECT_EQ(e.m_llArNo, 42);
    EXPECT_TRUE(m_fake.Calls().empty());
}

TEST_F(AddressRequests, MaximumCounts)
{
    // The rule is rows plus additions no greater than the limit: 4999 + 1 fits in 5000, 5000 + 1
    // does not. A book that is exactly full still accepts an addition of 0. The setting replaces
    // the built-in limit of the shared book, and the message then says that the limit is the
    // user's own.
    struct Case {
        int kind;
        int rows;
        int setting; // 0: none
        int add;
        bool fits;
        const char *ending;
    } cases[] = {
        {2, 4999, 0, 1, true, nullptr},
        {2, 5000, 0, 1, false, "5000개 입니다."},
        {2, 5000, 6000, 1, true, nullptr},
        {2, 6000, 6000, 1, false, "6000개 입니다. (자체 설정)"},
        {2, 6000, 6000, 0, true, nullptr},
        {1, 30000, 0, 0, true, nullptr},
        {1, 30000, 0, 1, false, "30000개 입니다."},
        {3, 50000, 0, 1, false, "50000개 입니다."},
        {7, 0, 0, 1000000, true, nullptr},
        {7, 0, 0, 1000001, false, "1000000개 입니다."},
    };
    // The rows are cleared by direct SQL because the cases use several books, and rows left in any
    // of them could upset a later count.
    CppSQLite3DB &sql = m_prog.db.Connection();
    for (const Case &c : cases) {
        sql.execDML("DELETE FROM Address");
        // The setting of the case before is removed, since a case with setting 0 relies on the
        // built-in limit.
        m_prog.db.SysConfig_Del(m_ui.userId, "MAX_COUNT", "MAXCNT_ADDRESSBOOK_PUBLIC");
        if (c.setting)
            m_prog.db.SysConfig_SetInt(m_ui.userId, "MAX_COUNT", "MAXCNT_ADDRESSBOOK_PUBLIC", c.setting);
        {
            CDbTransaction tx(m_prog.db, "fill");
            for (int i = 1; i <= c.rows; ++i)
                m_prog.db.Address_Add(Entry(c.kind, 0, i, "n"));
            ASSERT_TRUE(tx.Commit());
        }
        m_ui.boxes.clear();
        EXPECT_EQ(m_ab->Check_Addressbook_MaxCount(c.kind, c.add), c.fits) << c.kind << " " << c.rows;
        if (c.ending) {
            ASSERT_EQ(m_ui.boxes.size(), 1u);
            const std::string &text = m_ui.boxes[0].text;
            // Just the ending is compared, as that is where the limit and the remark about the
            // setting stand. A text shorter than the ending would make substr throw.
            EXPECT_EQ(text.substr(text.size() - std::string(c.ending).size()), c.ending);
            EXPECT_EQ(m_ui.boxes[0].caption, "HV 누리벨 Plus");
        } else {
            EXPECT_TRUE(m_ui.boxes.empty());
        }
    }
}

TEST_F(AddressRequests, GroupPathAndFind)
{
    ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(2, 1, 0, "본사")), 0);
    ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(2, 2, 1, "영업")), 0);
    CAddressbookTreeInfo root;
    // The tree is read before the two looping groups are added below, so it holds just the plain
    // pair of groups.
    ASSERT_EQ(m_prog.db.Addressbook_GetRoot(2, "루트", &root, true), 0);
    EXPECT_TRUE(CAddressbookService::AddressTreeInfo_FindGroup(&root, 2, 2));
    // The group number alone is not enough for a match: group 2 exists in the tree, but in book 2.
    EXPECT_FALSE(CAddressbookService::AddressTreeInfo_FindGroup(&root, 1, 2));
    // Groups 8 and 9 name each other as parent, so neither leads up to the root.
    ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(2, 8, 9, "고리A")), 0);
    ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(2, 9, 8, "고리B")), 0);
    EXPECT_EQ(m_ab->GetAddressGroupPath(2, 0), "/");
    EXPECT_EQ(m_ab->GetAddressGroupPath(2, 2), "/본사/영업");
    // An unknown group gives an empty path, which keeps it distinct from the root's "/".
    EXPECT_EQ(m_ab->GetAddressGroupPath(2, 77), "");
    // The walk goes from 8 to its parent 9 and stops when 9 leads back to 8. Each name appears
    // once, with the starting group last.
    EXPECT_EQ(m_ab->GetAddressGroupPath(2, 8), "/고리B/고리A"); // a loop ends the walk
}

// The facade the main window owns waits its pacing and its back-off on the
// windows' thread: the windows are painted all through every wait.
TEST_F(AddressRequests, TheProgramsWaitsKeepTheWindowsPainted)
{
    // This is the facade from m_svc and not m_ab, because the waits themselves are under test here
    // and must pass in real time.
    CAddressbookService &ab = m_svc->Addressbook();
    ab.SetAddressbookUi(&m_abUi);
    ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 31, "삭제")), 0);
    // The group belongs to personal book 1, yet importing it is still followed by the full pace.
    CAddressGroupTbData group = Group(1, 9001, 0, "가져온 그룹");
    CAddressTbData gone = Entry(2, 0, 31, "");
    CAddressTbData added = Entry(2, 0, 0, "추가");
    const struct {
        const char *name;
        std::function<void()> road;
        int waitMs;
    } cases[] = {
        {"a personal group imported",
         [&] {
             CAddressbookService::GroupList groups{&group};
             CAddressbookService::EntryList none;
             int nPrivate = 0, nPublic = 0;
             EXPECT_EQ(ab.Import_Addressbook(groups, none, none, &nPrivate, &nPublic), 1);
         },
         kAddressAddModPaceMs},
        {"a shared entry deleted",
         [&] {
             int nPrivate = 0, nPublic = 0, nResult = 0;
             bool bCancelled = false;
             EXPECT_EQ(ab.AddrMng_Address_Del({&gone}, &nPrivate, &nPublic, &nResult, &bCancelled), kAddrOk);
         },
         kAddressDelPaceMs},
        {"a shared add refused for a moment",
         [&] {
             // One passing refusal and then an accepted add give the longest wait of the three:
             // the back-off plus the pace.
             m_fake.Script(tellane_method::NewAddressData, TV::Text("0"));
             m_fake.Script(tellane_method::NewAddressData, TV::Text("5000000031"));
             int nResult = 0;
             EXPECT_EQ(ab.AddrMng_Address_Add(&added, &nResult), kAddrOk);
         },
         kAddressRetryWaitMs + kAddressAddModPaceMs},
    };
    for (const auto &c : cases) {
        // The counter is set back so that repaints during an earlier case do not count for this
        // one.
        m_ui.paces = 0;
        const auto begun = std::chrono::steady_clock::now();
        c.road();
        const auto waited = std::chrono::steady_clock::now() - begun;
        // The wait still lasts; a repaint is asked for at least every
        // quarter of a second of it.
        EXPECT_GE(waited, std::chrono::milliseconds(c.waitMs / 2)) << c.name;
        // The quarter-second rule is turned into a count with integer division: a 700 ms wait
        // needs at least 2 repaints and 2700 ms at least 10. For the 100 ms delete the division
        // gives 0, so max asks for 1.
        EXPECT_GE(m_ui.paces, std::max(1, c.waitMs / 250)) << c.name;
    }
}

} // namespace
