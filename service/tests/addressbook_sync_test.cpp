// The synchronisation events of the address books: queued, applied in one
// batch on TIMER_SYNC_ADDRESSBOOK, local options put back after a batch of
// adds, malformed events dropped.
#include "addressbook_test_util.h"

#include "ServiceUiIds.h"

namespace {

// Feeds address-book events straight into the sync object's handlers and plays the timer by hand,
// so queueing and applying can be checked as separate steps. A usable event is queued and arms the
// timer; OnTimer_SyncAddressbook then applies the queue to the database. The tests read the
// outcome from the stored rows, the recorded timers and window reloads, and the log. No timer
// fires by itself here, so nothing is applied until a test calls the handler.
class AddressSync : public AddressbookTest {
protected:
    CAddressbookSync &Sync() { return m_ab->Sync(); }

    void GroupEvent(int mode, int kind, const std::string &name, const std::string &parent, const std::string &no)
    {
        Sync().OnEvent_Tellane_SyncAddressGroup(mode, static_cast<int16_t>(kind), name, parent, no);
    }
    // Builds the 21-slot text array the handler takes; the slot positions are part of the
    // contract, and slots not set here arrive as empty strings.
    void EntryEvent(int mode, int kind, const std::string &group, const std::string &no, const std::string &name,
                    const std::string &mobile = "", const std::string &fax = "")
    {
        std::string t[21];
        t[0] = group;
        t[1] = no;
        t[2] = name;
        t[3] = mobile;
        t[6] = fax;
        t[16] = "0";
        Sync().OnEvent_Tellane_SyncAddressData(mode, static_cast<int16_t>(kind), t);
    }
    // Counts over the whole test, since the recorded list is not cleared between steps; an arming
    // with a delay other than 500 ms is not counted.
    int TimersArmed() const
    {
        int n = 0;
        for (const auto &[id, ms] : m_ui.timersSet)
            n += id == TIMER_SYNC_ADDRESSBOOK && ms == 500;
        return n;
    }
};

TEST_F(AddressSync, ABurstOfAddsIsOneBatchWithLocalOptionsPutBack)
{
    // A resend: the user's expand flag and preferred number were saved first.
    CAddressGroupTbData g = Group(2, 1, 0, "영업");
    g.m_nExpandFlag = 1;
    ASSERT_EQ(m_prog.db.AddressGroup_Add(g), 0);
    CAddressTbData e = Entry(2, 1, 10, "팩스우선");
    e.m_strMobilePhone = "0101";
    e.m_strFaxPhone = "0202";
    e.m_nPhonePriority = 4;
    ASSERT_EQ(m_prog.db.Address_Add(e), 0);
    // The options must be saved while the rows still exist; after the two deletes below, the saved
    // copy is the only place the flag and the priority survive.
    ASSERT_EQ(m_prog.db.AddressGroup_Backup_LocalOption(2), 0);
    ASSERT_EQ(m_prog.db.Address_Backup_LocalOption(2), 0);
    ASSERT_EQ(m_prog.db.Address_DelAll(2), 0);
    ASSERT_EQ(m_prog.db.AddressGroup_DelAll(2), 0);

    m_prog.db.SetLogEnable(true);
    GroupEvent(0, 2, "영업", "0", "1");
    GroupEvent(0, 2, "기술", "0", "2");
    GroupEvent(0, 2, "지원", "2", "3");
    // Numbers run from 10 to 509, so only the first add meets a saved option.
    for (int i = 0; i < 500; ++i)
        EntryEvent(0, 2, "1", std::to_string(10 + i), "이름" + std::to_string(i), "0101", "0202");
    EXPECT_EQ(TimersArmed(), 1); // armed by the first event only
    // 3 groups and 500 entries.
    EXPECT_EQ(Sync().QueuedCount(), 503);

    Sync().OnTimer_SyncAddressbook();
    EXPECT_EQ(Sync().QueuedCount(), 0);
    int nCount = 0;
    m_prog.db.Address_GetCount(2, -1, &nCount);
    EXPECT_EQ(nCount, 500);
    EXPECT_EQ(StoredGroup(2, 1).m_nExpandFlag, 1);
    EXPECT_EQ(Stored(2, 10).m_nPhonePriority, 4);
    // Entry 11 has the same numbers as entry 10 but no saved option, so it keeps the default.
    EXPECT_EQ(Stored(2, 11).m_nPhonePriority, 1);
    EXPECT_EQ(m_abUi.reloads, std::vector<bool>{false});
    const std::string log = m_prog.ReadLog();
    // One transaction for the whole batch.
    size_t begins = 0;
    // The step past each match is needed, or find would return the same position forever.
    for (size_t pos = 0; (pos = log.find("BeginTransaction() strWhere=CHalvickDlg::Addressbook_SyncData_BatchProcess",
                                         pos)) != std::string::npos;
         ++pos)
        ++begins;
    EXPECT_EQ(begins, 1u);

    // The next event arms the timer again.
    EntryEvent(1, 2, "1", "10", "다시");
    EXPECT_EQ(TimersArmed(), 2);
}

TEST_F(AddressSync, AModifyIsAppliedWithoutPuttingLocalOptionsBack)
{
    CAddressTbData e = Entry(2, 0, 10, "원래");
    e.m_strMobilePhone = "0101";
    e.m_strFaxPhone = "0202";
    e.m_nPhonePriority = 4;
    e.m_strRelatedName = "관계";
    ASSERT_EQ(m_prog.db.Address_Add(e), 0);
    ASSERT_EQ(m_prog.db.Address_Backup_LocalOption(2), 0);
    // The saved option stays 4 while the row now says 2, so the two differ when the modify
    // arrives.
    ASSERT_EQ(m_prog.db.Connection().execDML("UPDATE Address SET nPhonePriority = 2 WHERE nArNo = 10"), 1);
    const std::string strInsTime = Stored(2, 10).m_strInsTime;

    EntryEvent(1, 2, "0", "10", "바뀜", "0101", "");
    EntryEvent(1, 2, "0", "77", "없던것", "0103", ""); // not stored: becomes an add
    GroupEvent(1, 6, "백업그룹", "0", "5");            // kind 6 is the personal book
    EntryEvent(0, 2, "0", "10", "중복");               // exists: counts as done
    Sync().OnTimer_SyncAddressbook();

    // The duplicate add came last in the queue with another name, so the modify's name still
    // standing shows it did not overwrite the row.
    EXPECT_EQ(Stored(2, 10).m_strArName, "바뀜");
    EXPECT_EQ(Stored(2, 10).m_nPhonePriority, 1); // the stored 2 has no office number
    EXPECT_EQ(Stored(2, 10).m_strInsTime, strInsTime);
    EXPECT_EQ(Stored(2, 77).m_strArName, "없던것");
    EXPECT_EQ(StoredGroup(1, 5).m_strAgName, "백업그룹");
    // Number 0 instead of 5 means nothing was stored under kind 6 itself.
    EXPECT_EQ(StoredGroup(6, 5).m_llAgNo, 0);
    EXPECT_NE(m_prog.ReadLog().find("nMode : 1 -> 0"), std::string::npos);
}

TEST_F(AddressSync, MalformedAndUnknownModeEventsChangeNothing)
{
    // Each event breaks one field: a number that is not numeric, an unknown kind, a negative
    // group, an empty number, and 23 digits, more than 64 bits hold.
    GroupEvent(0, 2, "x", "0", "abc");
    GroupEvent(0, 9, "x", "0", "3");
    EntryEvent(0, 2, "-4", "3", "x");
    EntryEvent(0, 2, "0", "", "x");
    EntryEvent(0, 2, "0", "12345678901234567890123", "x");
    EXPECT_EQ(TimersArmed(), 0);
    EXPECT_NE(m_prog.ReadLog().find("WARN. 잘못된 이벤트라서 버림"), std::string::npos);

    EntryEvent(3, 2, "0", "3", "x"); // mode 3: nothing queued, the timer still armed
    EXPECT_EQ(TimersArmed(), 1);
    EXPECT_EQ(Sync().QueuedCount(), 0);
    Sync().OnTimer_SyncAddressbook();
    EXPECT_TRUE(m_abUi.reloads.empty());
    EXPECT_NE(m_prog.ReadLog().find("추가/수정/삭제된 건이 없음"), std::string::npos);
}

TEST_F(AddressSync, ABatchNeverRunsInsideAnOpenTransaction)
{
    EntryEvent(0, 2, "0", "3", "대기");
    {
        CDbTransaction tx(m_prog.db, "other");
        Sync().OnTimer_SyncAddressbook();
        // The event stays queued while the other transaction is open, so postponing loses nothing.
        EXPECT_EQ(Sync().QueuedCount(), 1);
        ASSERT_TRUE(tx.Commit());
    }
    // One arming from the event and one from the postponed turn.
    EXPECT_EQ(TimersArmed(), 2); // asked again for later
    Sync().OnTimer_SyncAddressbook();
    EXPECT_EQ(Stored(2, 3).m_strArName, "대기");
}

TEST_F(AddressSync, TheServicesEventsReachTheBatchThroughTheFacade)
{
    // The facade the main window owns forwards the two events.
    m_prog.db.SetUserID(m_ui.userId);
    // Enters as a service callback instead of through the fixture's helpers, so the forwarding is
    // exercised too.
    FireAndPump<&ITellaneEvents::OnSyncAddressGroup>(0, int16_t{2}, "영업", "0", "7", "", "");
    m_svc->Addressbook().Sync().OnTimer_SyncAddressbook();
    EXPECT_EQ(StoredGroup(2, 7).m_strAgName, "영업");
}

} // namespace
