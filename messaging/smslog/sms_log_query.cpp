#include "sms_log_query.h"

#include "CQDBManager.h"

int LoadSmsLogList(CQDBManager &db, SmsLogLoad load, const std::string &strUserPhone, int nLogKind,
                   const std::string &strKeyword, CSmsLogTbDataList &list)
{
    list.RemoveAll();
    switch (nLogKind) {
    case kSmsLogKindAll:
    case kSmsLogKindReserved:
        return db.SmsLog_GetList_ByLogKind_ForReserve(strUserPhone, nLogKind, strKeyword, list);
    case kSmsLogKindBlocked:
        return db.SmsBlockedLog_GetList(strUserPhone, strKeyword, list);
    default:
        return load == SmsLogLoad::Search ? db.SmsLog_SearchList(strUserPhone, nLogKind, strKeyword, list)
                                          : db.SmsLog_GetList_BySmsKind(strUserPhone, nLogKind, strKeyword, list);
    }
}
