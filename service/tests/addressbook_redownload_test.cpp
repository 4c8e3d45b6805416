// A whole book sent again by the service: the stored book stays until the
// copy gathered from the events is quiet and as large as the service's book,
// then it is replaced at once with the user's settings put back. A copy cut
// by an outage is asked for again when the link is back or after a restart;
// one that never comes whole is given up with a message, the stored book kept.
#include "addressbook_test_util.h"

#include "AddressbookRedownload.h"
#include "ServiceUiIds.h"
#include "TellaneMethods.h"
#include "TellaneResult.h"

#include <algorithm>
#include <iterator>

namespace {

using TV = TellaneValue;

class AddressRedownload : public AddressbookTest {
protected:
    AddressRedownload()
    {
        // The stored shared book: an expanded group with an entry that
        // prefers its fax, and an entry the service no longer has.
        CAddressGroupTbData g = Group(2, 1, 0, "옛그룹");
        g.m_nExpandFlag = 1;
        EXPECT_EQ(m_prog.db.AddressGroup_Add(g), 0);
        CAddressTbData e = Entry(2, 1, 10, "팩스우선");
        e.m_strMobilePhone = "0101";
        e.m_strFaxPhone = "0202";
        e.m_nPhonePriority = 4;
        EXPECT_EQ(m_prog.db.Address_Add(e), 0);
        EXPECT_EQ(m_prog.db.Address_Add(Entry(2, 0, 99, "없어진항목")), 0);
        m_fake.SetDefault(tellane_method::ReSyncAddress, TV::Number(200));
    }

    CAddressbookSync &Sync() { return m_ab->Sync(); }
    void GroupEvent(int mode, const std::string &name, const std::string &parent, const std::string &no)
    {
        Sync().OnEvent_Tellane_SyncAddressGroup(mode, 2, name, parent, no);
    }
    void EntryEvent(int mode, const std::string &group, const std::string &no, const std::string &name,
                    const std::string &mobile = "", const std::string &fax = "")
    {
        std::string t[21];
        t[0] = group;
        t[1] = no;
        t[2] = name;
        t[3] = mobile;
        t[6] = fax;
        t[16] = "0";
        Sync().OnEvent_Tellane_SyncAddressData(mode, 2, t);
    }
    // The service's whole book as the copy's events give it.
    void SendWholeBook()
    {
        EntryEvent(0, "0", "11", "새항목", "0103");
        GroupEvent(0, "새그룹", "0", "1");
        EntryEvent(0, "1", "10", "팩스우선", "0101", "0202");
    }
    // What the service answers when the program counts its book.
    void ScriptServiceBook()
    {
        m_fake.Script(tellane_method::GetAddressDataList, TV::List({EntryItem(11, "새항목", "0103")}));
        m_fake.Script(tellane_method::GetAddressGroupList, TV::List({GroupItem(1, 0, "새그룹")}));
        m_fake.Script(tellane_method::GetAddressDataList, TV::List({EntryItem(10, "팩스우선", "0101", "", "0202")}));
    }
    int StoredCount()
    {
        int n = -1;
        m_prog.db.Address_GetCount(2, -1, &n);
        return n;
    }
    void Turn() { Sync().OnTimer_SyncAddressbook(); }
    void ExpectOldBookStored()
    {
        EXPECT_EQ(StoredCount(), 2);
        EXPECT_EQ(Stored(2, 99).m_strArName, "없어진항목");
        EXPECT_EQ(StoredGroup(2, 1).m_strAgName, "옛그룹");
    }
    void ExpectNewBookStored()
    {
        EXPECT_EQ(StoredCount(), 2);
        EXPECT_EQ(Stored(2, 99).m_llArNo, 0);
        EXPECT_EQ(Stored(2, 11).m_strArName, "새항목");
        EXPECT_EQ(StoredGroup(2, 1).m_strAgName, "새그룹");
        // The user's settings on the rows that came back.
        EXPECT_EQ(StoredGroup(2, 1).m_nExpandFlag, 1);
        EXPECT_EQ(Stored(2, 10).m_nPhonePriority, 4);
        EXPECT_EQ(Stored(2, 11).m_nPhonePriority, 1);
        EXPECT_FALSE(m_ab->IsRedownloadPending(2));
        EXPECT_FALSE(Sync().Redownload().Active());
    }
};

TEST_F(AddressRedownload, TheStoredBookStaysUntilTheCopyIsWholeThenIsReplacedAtOnce)
{
    ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
    EXPECT_TRUE(m_ab->IsRedownloadPending(2));
    ExpectOldBookStored();
    const int nCountedAtRequest = CountOf(tellane_method::GetAddressDataList);

    SendWholeBook();
    Turn();
    ExpectOldBookStored();
    EXPECT_EQ(Sync().Redownload().EntryCount(), 2u);
    EXPECT_EQ(CountOf(tellane_method::GetAddressDataList), nCountedAtRequest) << "the stream was not quiet yet";

    ScriptServiceBook();
    m_abUi.reloads.clear();
    Turn();
    ExpectNewBookStored();
    EXPECT_EQ(m_abUi.reloads, std::vector<bool>{false});
    EXPECT_TRUE(m_ui.boxes.empty());
}

// The user was told to wait for the progress window: it shows from the
// service's acceptance until the copy stands in the tree, the events and the
// store advancing it, and it is gone before a give-up's message.
TEST_F(AddressRedownload, TheProgressWindowShowsFromTheRequestUntilTheCopyStands)
{
    // What the main window was told of its progress window and boxes.
    const auto shown = [this] {
        std::vector<std::string> lines;
        std::copy_if(m_ui.journal.begin(), m_ui.journal.end(), std::back_inserter(lines), [](const std::string &l) {
            return l.rfind("Progress_", 0) == 0 || l == "MessageBox";
        });
        return lines;
    };
    ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{"Progress_Begin(100,서버로부터 데이터 불러오는 중 ...,20)"});
    SendWholeBook();
    Turn();
    ScriptServiceBook();
    m_abUi.positions.clear();
    Turn();
    ExpectNewBookStored();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown().back(), "Progress_End");
    ASSERT_FALSE(m_abUi.positions.empty());
    EXPECT_TRUE(std::is_sorted(m_abUi.positions.begin(), m_abUi.positions.end()));
    EXPECT_EQ(m_abUi.positions.back(), 100);
    EXPECT_EQ(m_abUi.progressTexts.back(), "처리 중입니다. 기다려 주십시오.");

    // A copy that never comes whole (the service counts an entry the
    // stream never brings): the window goes before the message.
    m_fake.SetDefault(tellane_method::GetAddressDataList, TV::List({EntryItem(12, "b")}));
    m_ui.journal.clear();
    ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
    for (int i = 0; i < 40 && Sync().Redownload().Active(); ++i)
        Turn();
    ASSERT_FALSE(Sync().Redownload().Active());
    const std::vector<std::string> lines = shown();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.end()[-2], "Progress_End");
    EXPECT_EQ(lines.back(), "MessageBox");
}

// Counting the service's book reads an answer as large as the book. It is
// counted once, as the service answers the request (the program holds
// nothing of the copy yet), however many turns of the timer come before the
// stream's first event; a copy that has changed since it was counted (a
// change on the service during the stream) has it counted again.
TEST_F(AddressRedownload, TheServiceBookIsCountedOnceHoweverManyTurnsComeBeforeTheStream)
{
    struct Case {
        const char *name;
        int nTurnsBeforeTheStream;
        // An entry the service adds during the stream, whose event follows it.
        bool bChangedDuringTheStream;
        int nCounts;
    } cases[] = {
        {"the stream at once", 0, false, 1},
        {"a turn before the stream", 1, false, 1},
        {"two turns before the stream", 2, false, 1},
        {"a change during the stream", 1, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The stored entry the service no longer has (back for each case).
        if (Stored(2, 99).m_llArNo == 0)
            ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 99, "없어진항목")), 0);
        m_fake.ClearCalls();
        // The service's book: its top level only, so that each count is one
        // request of its entries.
        std::vector<HVDObject> book = {EntryItem(11, "새항목", "0103"), EntryItem(12, "한글 이름", "0104")};
        m_fake.SetDefault(tellane_method::GetAddressDataList, TV::List(book));
        m_fake.SetDefault(tellane_method::GetAddressGroupList, TV());
        ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
        for (int i = 0; i < c.nTurnsBeforeTheStream; ++i)
            Turn();
        EXPECT_TRUE(Sync().Redownload().Active());
        EXPECT_EQ(Stored(2, 99).m_strArName, "없어진항목");
        EntryEvent(0, "0", "11", "새항목", "0103");
        EntryEvent(0, "0", "12", "한글 이름", "0104");
        if (c.bChangedDuringTheStream) {
            book.push_back(EntryItem(13, "추가"));
            m_fake.SetDefault(tellane_method::GetAddressDataList, TV::List(book));
            EntryEvent(0, "0", "13", "추가");
        }
        for (int i = 0; i < 5 && Sync().Redownload().Active(); ++i)
            Turn();
        EXPECT_FALSE(Sync().Redownload().Active());
        EXPECT_EQ(StoredCount(), c.bChangedDuringTheStream ? 3 : 2);
        EXPECT_EQ(Stored(2, 12).m_strArName, "한글 이름");
        EXPECT_EQ(Stored(2, 99).m_llArNo, 0);
        EXPECT_EQ(CountOf(tellane_method::GetAddressDataList), c.nCounts);
        EXPECT_EQ(CountOf(tellane_method::GetAddressGroupList), c.nCounts);
        EXPECT_TRUE(m_ui.boxes.empty());
    }
}

TEST_F(AddressRedownload, AnEmptyBookOnTheServiceEmptiesTheStoredOneOnceTheServiceConfirmsIt)
{
    ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
    // No event comes; the timer looks anyway, and the service has nothing.
    ASSERT_FALSE(m_ui.timersSet.empty());
    EXPECT_EQ(m_ui.timersSet.back().first, TIMER_SYNC_ADDRESSBOOK);
    Turn();
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(StoredGroup(2, 1).m_llAgNo, 0);
    EXPECT_FALSE(m_ab->IsRedownloadPending(2));
}

TEST_F(AddressRedownload, ACopyCutByAnOutageIsAskedForAgainWhenTheLinkIsBackOrAfterARestart)
{
    struct Case {
        const char *name;
        std::function<void()> resume;
    } cases[] = {
        {"link back", [&] { m_ab->OnRedownloadLinkBack(); }},
        {"restart",
         [&] {
             m_ab->ForgetRedownload();
             m_ab->ResumePendingRedownload();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_fake.ClearCalls();
        ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
        const int nCountedAtRequest = CountOf(tellane_method::GetAddressDataList);
        EntryEvent(0, "0", "11", "새항목", "0103");
        Turn();
        m_ab->OnRedownloadLinkLost();
        Turn();
        Turn();
        ExpectOldBookStored();
        EXPECT_EQ(CountOf(tellane_method::GetAddressDataList), nCountedAtRequest) << "nothing is counted without a link";
        EXPECT_TRUE(m_ab->IsRedownloadPending(2));

        c.resume();
        EXPECT_EQ(CountOf(tellane_method::ReSyncAddress), 2);
        EXPECT_EQ(Sync().Redownload().EntryCount(), 0u) << "the cut copy is not mixed with the new one";
        SendWholeBook();
        Turn();
        ScriptServiceBook();
        Turn();
        ExpectNewBookStored();

        // Back to the old book for the next case.
        CAddressGroupTbData g = Group(2, 1, 0, "옛그룹");
        g.m_nExpandFlag = 1;
        ASSERT_EQ(m_prog.db.AddressGroup_Mod(g), 0);
        ASSERT_EQ(m_prog.db.Address_Del(2, 11), 0);
        ASSERT_EQ(m_prog.db.Address_Add(Entry(2, 0, 99, "없어진항목")), 0);
    }
}

TEST_F(AddressRedownload, ACopyThatNeverComesWholeIsGivenUpWithAMessageAndTheStoredBookKept)
{
    // The service counts three entries; the stream brings one, every time.
    m_fake.SetDefault(tellane_method::GetAddressDataList,
                      TV::List({EntryItem(11, "a"), EntryItem(12, "b"), EntryItem(13, "c")}));
    ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
    for (int i = 0; i < 40 && m_ui.boxes.empty(); ++i) {
        if (Sync().QueuedCount() == 0 && Sync().Redownload().EntryCount() == 0)
            EntryEvent(0, "0", "11", "a");
        Turn();
    }
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "'공유주소록 다시 내려받기'를 마치지 못했습니다.\n저장되어 있던 공유주소록은 그대로 "
                                  "있습니다.\n\n주소록에서 '공유주소록 다시 내려받기'를 다시 해 주십시오.\n에러번호 = 0");
    EXPECT_EQ(CountOf(tellane_method::ReSyncAddress), 3);
    ExpectOldBookStored();
    EXPECT_FALSE(m_ab->IsRedownloadPending(2));
    EXPECT_FALSE(Sync().Redownload().Active());
}

TEST_F(AddressRedownload, ARequestAgainThatTheServiceRefusesIsGivenUpWithItsNumber)
{
    ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
    m_ab->OnRedownloadLinkLost();
    m_fake.Script(tellane_method::ReSyncAddress, TV::Number(403), 403);
    m_ab->OnRedownloadLinkBack();
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_NE(m_ui.boxes[0].text.find("에러번호 = 403"), std::string::npos) << m_ui.boxes[0].text;
    ExpectOldBookStored();
    EXPECT_FALSE(m_ab->IsRedownloadPending(2));
}

TEST_F(AddressRedownload, ARequestAgainWithoutALinkWaitsForTheLink)
{
    ASSERT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 0);
    m_ab->OnRedownloadLinkLost();
    m_fake.ScriptLinkDown(tellane_method::ReSyncAddress);
    m_ab->OnRedownloadLinkBack();
    EXPECT_TRUE(m_ui.boxes.empty());
    EXPECT_TRUE(m_ab->IsRedownloadPending(2));
    EXPECT_TRUE(Sync().Redownload().LinkLost());
    m_ab->OnRedownloadLinkBack();
    EXPECT_EQ(CountOf(tellane_method::ReSyncAddress), 3);
    EXPECT_FALSE(Sync().Redownload().LinkLost());
}

// A request whose answer never comes in time (a service that takes longer
// than the program waits) ends every time in a lost link and a link back:
// the book is not asked for again and again, the user is told after the
// third request.
TEST_F(AddressRedownload, ABookWhoseEveryRequestLosesTheLinkIsAskedForThreeTimesThenGivenUp)
{
    for (int i = 0; i < 10; ++i)
        m_fake.ScriptLinkDown(tellane_method::ReSyncAddress);
    EXPECT_EQ(m_ab->Tellane_ReSyncAddress(2, false), kTellaneErrLinkDown);
    for (int nBack = 0; nBack < 6; ++nBack) {
        m_ab->OnRedownloadLinkLost();
        m_ab->OnRedownloadLinkBack();
    }
    EXPECT_EQ(CountOf(tellane_method::ReSyncAddress), 3);
    ASSERT_EQ(m_ui.boxes.size(), 2u);
    EXPECT_EQ(m_ui.boxes[1].text,
              "'공유주소록 다시 내려받기'를 마치지 못했습니다.\n저장되어 있던 공유주소록은 그대로 "
              "있습니다.\n\n주소록에서 '공유주소록 다시 내려받기'를 다시 해 주십시오.\n에러번호 = 0");
    EXPECT_FALSE(m_ab->IsRedownloadPending(2));
    ExpectOldBookStored();
}

TEST_F(AddressRedownload, ARequestWhoseAnswerWasLostIsToldAndAskedForAgainWhenTheLinkIsBack)
{
    m_fake.ScriptLinkDown(tellane_method::ReSyncAddress);
    EXPECT_EQ(m_ab->Tellane_ReSyncAddress(2, false), kTellaneErrLinkDown);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "'공유주소록 다시 내려받기' 요청 실패하였습니다.\n에러번호 = -1001\n\n서버와 다시 "
                                  "연결되면 '공유주소록 다시 내려받기'를 이어서 합니다.");
    EXPECT_TRUE(m_ab->IsRedownloadPending(2));
    // Events the service sent before the link went are gathered, not stored.
    EntryEvent(0, "0", "11", "새항목", "0103");
    Turn();
    ExpectOldBookStored();

    m_ab->OnRedownloadLinkBack();
    EXPECT_EQ(CountOf(tellane_method::ReSyncAddress), 2);
    SendWholeBook();
    Turn();
    ScriptServiceBook();
    Turn();
    ExpectNewBookStored();
}

TEST_F(AddressRedownload, ARefusedRequestKeepsTheStoredBookAndLeavesNothingToResume)
{
    m_fake.Script(tellane_method::ReSyncAddress, TV::Number(403), 403);
    EXPECT_EQ(m_ab->Tellane_ReSyncAddress(2, false), 403);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "'공유주소록 다시 내려받기' 요청 실패하였습니다.\n에러번호 = 403");
    EXPECT_FALSE(m_ab->IsRedownloadPending(2));
    EXPECT_FALSE(Sync().Redownload().Active());
    ExpectOldBookStored();
}

TEST(AddressRedownloadCopy, EventsApplyAsTheStoredTablesWouldAndTheCopyIsBounded)
{
    CAddressbookRedownload rd;
    EXPECT_FALSE(rd.Takes(2));
    rd.Begin(2);
    EXPECT_TRUE(rd.Takes(2));
    EXPECT_FALSE(rd.Takes(3));

    CAddressTbData e;
    e.m_llArNo = 5;
    e.m_strArName = "처음";
    e.m_strInsTime = "2026-01-01 00:00:00.000";
    rd.ApplyEntry(1, e); // a modify of an absent entry adds it
    CAddressTbData again = e;
    again.m_strArName = "두번째";
    again.m_strInsTime = "2026-02-02 00:00:00.000";
    rd.ApplyEntry(0, again); // an add of a present one is refused
    EXPECT_EQ(rd.Entry(5)->m_strArName, "처음");
    rd.ApplyEntry(1, again);
    EXPECT_EQ(rd.Entry(5)->m_strArName, "두번째");
    EXPECT_EQ(rd.Entry(5)->m_strInsTime, "2026-01-01 00:00:00.000");
    rd.ApplyEntry(2, e);
    rd.ApplyEntry(2, e); // deleting an absent one does nothing
    EXPECT_EQ(rd.EntryCount(), 0u);

    CAddressGroupTbData g;
    g.m_llAgNo = 7;
    g.m_strAgName = "그룹";
    g.m_nExpandFlag = 1;
    rd.ApplyGroup(0, g);
    g.m_strAgName = "바뀐그룹";
    g.m_llAgParentNo = 3;
    g.m_nExpandFlag = 0;
    rd.ApplyGroup(1, g);
    EXPECT_EQ(rd.Groups().at(7).m_strAgName, "바뀐그룹");
    EXPECT_EQ(rd.Groups().at(7).m_llAgParentNo, 3);
    EXPECT_EQ(rd.Groups().at(7).m_nExpandFlag, 1);

    for (std::size_t i = 0; i <= kRedownloadMaxEntries; ++i) {
        e.m_llArNo = static_cast<int64_t>(i) + 1;
        rd.ApplyEntry(0, e);
    }
    EXPECT_EQ(rd.EntryCount(), kRedownloadMaxEntries);
    EXPECT_TRUE(rd.Overflowed());

    rd.MarkLinkLost();
    rd.Begin(2);
    EXPECT_FALSE(rd.LinkLost());
    EXPECT_EQ(rd.EntryCount(), 0u);
    EXPECT_FALSE(rd.Overflowed());
}

} // namespace
