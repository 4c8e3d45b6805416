// The user's telephone lines (HVDUserPhoneData objects, 29 properties named
// after the program's line record) and the call-termination announcements of
// each line (HVDValueData objects with "id" and "text").
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace hvsim {

class MethodTable;

struct LineRecord {
    std::string strUserPhone;
    std::string strHVPhone;
    int nPermitCtc = 0;
    int nPermitInterCtc = 0;
    int nPermitTollLineCtc = 0;
    int nPermitLocalCtc = 0;
    int nPermitMobileCtc = 0;
    int nPermitCid = 0;
    int nPermitSmsSend = 0;
    int nPermitSmsRecv = 0;
    int nIsMainCallerPhone = 0;
    int nUserPhoneState = -1; // 0 normal, 1 forwarding, 2 forwarding when unanswered, 3 absence announcement
    std::string strForwardPhone;
    int nSmsCount_SendLimit = 0;
    int nSmsCount_Sent = 0;
    int nSmsCount_FreeRemained = 0;
    int nRecordSvcType = -1;
    int nRecordFlag = -1;
    int nRecordUsed = -1;
    int nRecordPermission = -1;
    int nAiRecord = -1;
    int nAiMemo = -1;
    int nForwardRecord = -1;
    int nCallTermEnable = -1;
    int nCallTermEnableInc = -1;
    int nCallTermEnableOut = -1;
    int nCallTermExecTime = -1;
    int nCallTermNotiTime = -1;
    int nCallTermMentTime = -1;
};

// One field of LineRecord: its wire and column name and where it lives.
struct LineField {
    const char *name;
    std::variant<std::string LineRecord::*, int LineRecord::*> member;
};
// The 29 fields in their designed order.
std::span<const LineField> LineFields();

// The line's properties by name (texts as strings, numbers as numbers).
Json::Value LineProps(const LineRecord &line);
// Reads a line object of an admin body; missing fields keep their start
// values; a property of the wrong kind or an unknown name throws SimError 400.
LineRecord LineFromJson(const Json::Value &object);

struct CallTermMent {
    std::string id;
    std::string text;
};

class LineStore {
public:
    explicit LineStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    void DeleteAll();
    void DeleteAccount(const std::string &account);

    // In the order the service lists them.
    std::vector<LineRecord> ForAccount(const std::string &account);
    void Add(const std::string &account, const LineRecord &line);

    // Announcements of the account's line whose user or operator number is
    // `number`; nullopt when the account has no such line.
    std::optional<std::vector<CallTermMent>> Ments(const std::string &account, const std::string &number);
    // The line's call state and forwarding number; false when the account has
    // no line whose user or operator number is `number`.
    bool SetState(const std::string &account, const std::string &number, int state, const std::string &forward);
    // The number the line forwards to, its state kept; false as SetState.
    bool SetForwardPhone(const std::string &account, const std::string &number, const std::string &forward);
    // Marks the line whose user or operator number is `number` as the main
    // caller line (nIsMainCallerPhone 1) and every other line of the account
    // as not; false when the account has no such line (nothing changes).
    bool SetMainCaller(const std::string &account, const std::string &number);
    // The forced end of the line's calls: on after `execTime` seconds with the
    // notice at `notiTime`; execTime 0 turns it off.
    bool SetCallTerm(const std::string &account, const std::string &number, int execTime, int notiTime);

    // Returns false when the account has no line with that operator number.
    bool AddMent(const std::string &account, const std::string &hvPhone, const CallTermMent &ment);

private:
    CppSQLite3DB &m_db;
};

// GetUserPhoneList (6), GetCallTerminateMent (127).
void RegisterLineMethods(MethodTable &table);

} // namespace hvsim
