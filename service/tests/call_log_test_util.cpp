/*
 * Builds the objects a scripted control answers with and prepares the database the call log tests
 * run on. A test passes such an object to the fake control, calls the service, and compares the
 * resulting record with rows it stored through the fixture. The rows written here belong to the
 * user demo01, the same one set on the database, and the row count is limited to that user.
 */
#include "call_log_test_util.h"

#include "schema_upgrade.h"

// The id and the result travel as text, the kind as a number. The object is returned as its base
// type and must still tell which kind it is, since the absence list sorts out messages by that.
HVDObject CallObject(int64_t id, const std::string &time, const std::string &caller, const std::string &callee,
                     int kind, int result)
{
    HVDCallData obj;
    obj.SetText("DBID", std::to_string(id))
        .SetText("Date", time)
        .SetText("Caller", caller)
        .SetText("Callee", callee)
        .SetText("Result", std::to_string(result))
        .SetNumber("Kind", kind);
    return obj;
}

HVDObject SmsObject(int64_t id, const std::string &time, const std::string &caller, const std::string &callee,
                    const std::string &message, int block, const std::string &reserve)
{
    HVDSmsData obj;
    obj.SetText("DBID", std::to_string(id))
        .SetText("Date", time)
        .SetText("Caller", caller)
        .SetText("Callee", callee)
        .SetNumber("Type", 1)
        .SetText("Message", message)
        .SetText("Reserve", reserve)
        .SetNumber("Block", block);
    return obj;
}

HVDObject MemoObject(int64_t id, int64_t callId, const std::string &first, const std::string &second,
                     const std::string &title)
{
    HVDCallMemoData obj;
    obj.SetText("CmSeqno", std::to_string(id))
        .SetText("ClSeqno", std::to_string(callId))
        .SetText("Caller", first)
        .SetText("Callee", second)
        .SetText("Title", title)
        .SetText("Memo", "")
        .SetText("Group", "")
        .SetText("Progress", "")
        .SetText("IDate", "2026-01-01 10:00:00")
        .SetText("UDate", "2026-01-01 10:00:00");
    return obj;
}

CallLogTest::CallLogTest()
{
    PrepareDatabaseAtStart(m_prog.db);
    m_prog.db.SetUserID("demo01");
    m_prog.db.SetLogEnable(true);
    // The answer must be in place before the reload asks for it. The service then knows one line,
    // 0212345678 with the operator number 07045671001, and clearing the calls keeps this request
    // out of what a test counts.
    m_fake.SetDefault(tellane_method::GetUserPhoneList, TellaneValue::List({MakeLine("0212345678", "07045671001")}));
    m_svc->Reload_GetUserPhoneList();
    m_fake.ClearCalls();
}

CCallLogTbData CallLogTest::StoredCall(int64_t id, const std::string &time, const std::string &caller,
                                       const std::string &callee, int kind)
{
    CCallLogTbData c;
    c.m_strUserID = "demo01";
    c.m_llCallLogNo = id;
    c.m_strCallTime = time;
    c.m_strCallerPhone = caller;
    c.m_strCalleePhone = callee;
    c.m_nCallKind = kind;
    // Kinds 2 and 5 are outgoing calls, direction 1; the others count as incoming, direction 2.
    c.m_nCallDirect = (kind == 2 || kind == 5) ? 1 : 2;
    c.m_nCallResult = 200;
    return c;
}

void CallLogTest::AddAddress(int nAgType, int64_t llArNo, const std::string &name, const std::string &mobile,
                             const std::string &office)
{
    CAddressTbData a;
    a.m_strUserID = "demo01";
    a.m_nAgType = nAgType;
    a.m_llArNo = llArNo;
    a.m_strArName = name;
    a.m_strMobilePhone = mobile;
    a.m_strOfficePhone = office;
    ASSERT_EQ(m_prog.db.Address_Add(a), DBRET_OK);
}

int CallLogTest::CountRows(const char *table)
{
    int count = -1;
    m_prog.db.GetCount_ByQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE szUserID = ?", {"demo01"},
                               &count);
    return count;
}
