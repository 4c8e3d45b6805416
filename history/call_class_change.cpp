/*
 * Stores or clears a call's class in the database and returns the text for its row, with the
 * passed call object changed only after a successful write.
 */
#include "call_class_change.h"

#include "CQDBManager.h"

std::string CallClassText(int nClass, const std::map<int, std::string> &classNames)
{
    if (nClass < 1 || nClass > 8)
        return {};
    const auto it = classNames.find(nClass);
    return it == classNames.end() ? "알 수 없음" : it->second;
}

CallClassChange ChangeCallClass(CQDBManager &db, CCallLogTbData &call, int nNewClass,
                                const std::map<int, std::string> &classNames)
{
    CallClassChange change;
    if (nNewClass < 0 || nNewClass > 8 || nNewClass == call.m_nClass) {
        change.strClassText = CallClassText(call.m_nClass, classNames);
        return change;
    }
    // Class 0 means no class, so it deletes the entry, while 1 to 8 are stored. A negative result
    // must return before m_nClass is assigned below.
    const int nRet = nNewClass > 0 ? db.CallClass_Set(call.m_llCallLogNo, nNewClass) : db.CallClass_Del(call.m_llCallLogNo);
    if (nRet < 0) {
        change.bFailed = true;
        change.strClassText = CallClassText(call.m_nClass, classNames);
        return change;
    }
    call.m_nClass = nNewClass;
    change.bChanged = true;
    change.strClassText = CallClassText(nNewClass, classNames);
    return change;
}
