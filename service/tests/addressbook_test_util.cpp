/*
 * Puts the address-book facade over the scripted control, a fake window side and a clock that
 * moves by reads and waits instead of real time. The constructor sets the database's user before
 * it builds the facade, then hands it the fake windows, so a test can start from its first line.
 * The builders stamp rows with that same user id, and Stored and StoredGroup read rows back
 * through the same database. EntryItem and GroupItem build the control's side of the same records,
 * with their numbers as text.
 */
#include "addressbook_test_util.h"

#include "HVDTypes.h"

AddressbookTest::AddressbookTest()
{
    m_prog.db.SetUserID(m_ui.userId);
    m_ab = std::make_unique<CAddressbookService>(m_fake, m_ui, m_prog.db, m_prog.log, AbEnv());
    m_ab->SetAddressbookUi(&m_abUi);
}

// Reads the clock without moving it, unlike the facade's own nowMs, so a test can look at the time
// without adding callMs to it.
int64_t AddressbookTest::Tick()
{
    return clockMs;
}

CAddressbookService::Environment AddressbookTest::AbEnv()
{
    CAddressbookService::Environment env;
    env.strUserDataHome = DataHome().string();
    // Every read of the clock is callMs later than the one before, so a
    // request measured by two reads took callMs; every wait moves it too.
    env.timing.nowMs = [this] {
        // With the clock at 1000000 and callMs at 250, two reads give 1000250 and 1000500, a
        // difference of 250. With callMs at 0, time moves only by waits.
        clockMs += callMs;
        return clockMs;
    };
    env.timing.sleepMs = [this](int ms) {
        sleeps.push_back(ms);
        clockMs += ms;
    };
    env.nowText = [] { return std::string("2026-12-13 10:00:00.000"); };
    env.nowBackup = [] { return std::string("2026-12-13 10:00:00"); };
    return env;
}

CAddressTbData AddressbookTest::Entry(int nAgType, int64_t llAgNo, int64_t llArNo, const std::string &name)
{
    CAddressTbData e;
    e.m_strUserID = m_ui.userId;
    e.m_nAgType = nAgType;
    e.m_llAgNo = llAgNo;
    e.m_llArNo = llArNo;
    e.m_strArName = name;
    e.m_strInsTime = e.m_strModTime = "2026-01-01 00:00:00.000";
    return e;
}

CAddressGroupTbData AddressbookTest::Group(int nAgType, int64_t llAgNo, int64_t llAgParentNo, const std::string &name)
{
    CAddressGroupTbData g;
    g.m_strUserID = m_ui.userId;
    g.m_nAgType = nAgType;
    g.m_llAgNo = llAgNo;
    g.m_llAgParentNo = llAgParentNo;
    g.m_strAgName = name;
    g.m_strInsTime = g.m_strModTime = "2026-01-01 00:00:00.000";
    return g;
}

CAddressTbData AddressbookTest::Stored(int nAgType, int64_t llArNo)
{
    // The result of the look-up is not checked here, so a test tells a missing row by the key of
    // the returned record.
    CAddressTbData e;
    m_prog.db.Address_Get(nAgType, llArNo, &e);
    return e;
}

CAddressGroupTbData AddressbookTest::StoredGroup(int nAgType, int64_t llAgNo)
{
    CAddressGroupTbData g;
    m_prog.db.AddressGroup_Get(nAgType, llAgNo, &g);
    return g;
}

HVDObject EntryItem(int64_t no, const std::string &name, const std::string &mobile, const std::string &office,
                    const std::string &fax)
{
    HVDAddressData item;
    item.SetText("ad_seqno", std::to_string(no))
        .SetText("ad_name", name)
        .SetText("ad_mnumber", mobile)
        .SetText("ad_onumber", office)
        .SetText("ad_fnumber", fax);
    return item;
}

HVDObject GroupItem(int64_t no, int64_t parent, const std::string &name)
{
    HVDAddressGroupData item;
    item.SetText("ag_seqno", std::to_string(no)).SetText("ag_parent", std::to_string(parent)).SetText("ag_name", name);
    return item;
}
