// What the history and memo tests share: the control's call, message and
// memo objects as the service sends them, and a fixture logged in as demo01
// with the line 0212345678 (operator number 07045671001).
#pragma once

#include "service_test_util.h"

#include <string>

HVDObject CallObject(int64_t id, const std::string &time, const std::string &caller, const std::string &callee,
                     int kind, int result = 200);
HVDObject SmsObject(int64_t id, const std::string &time, const std::string &caller, const std::string &callee,
                    const std::string &message, int block = 0, const std::string &reserve = "");
HVDObject MemoObject(int64_t id, int64_t callId, const std::string &first, const std::string &second,
                     const std::string &title);

class CallLogTest : public ServiceTest {
protected:
    CallLogTest();

    CCallLogService &CallLog() { return m_svc->CallLog(); }
    CQDBManager &Db() { return m_prog.db; }
    // A stored call of the user.
    CCallLogTbData StoredCall(int64_t id, const std::string &time, const std::string &caller, const std::string &callee,
                              int kind = 3);
    void AddAddress(int nAgType, int64_t llArNo, const std::string &name, const std::string &mobile,
                    const std::string &office = "");
    int CountRows(const char *table);
    std::string Log() const { return m_prog.ReadLog(); }
};
