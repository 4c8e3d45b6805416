/*
 * Translates one filter into a search of the call log or of the message log and hands back what
 * the database manager returns.
 */
#include "period_delete.h"

#include "CQDBManager.h"
#include "memo_message_queries.h"

int QueryPeriodCalls(CQDBManager &db, const PeriodDeleteFilter &filter, CCallLogTbDataList &list)
{
    CQDBManager::CallLogSearch search;
    search.strFromDate = filter.strFromDay;
    search.strToDate = filter.strToDay;
    search.nCallDirect = filter.nDirection == 1 || filter.nDirection == 2 ? filter.nDirection : 0;
    search.strLinePhone = filter.strLine;
    search.strPeerPhone = filter.strPeer;
    search.bWithoutRecordFile = filter.bKeepRecorded;
    return db.CallLog_Search(search, CQDBManager::CallLogOrder::None, list);
}

int QueryPeriodSms(CQDBManager &db, const PeriodDeleteFilter &filter, std::vector<int64_t> &numbers)
{
    SmsLogSearchFilter search;
    // The message bounds carry a clock time, so equal first and last days still span one full day;
    // the call search gets the bare days.
    search.strSmsTimeFrom = filter.strFromDay + " 00:00:00.000";
    search.strSmsTimeTo = filter.strToDay + " 23:59:59.999";
    // A direction other than 1 or 2 is passed on as 0.
    search.nSmsDirect = filter.nDirection == 1 || filter.nDirection == 2 ? filter.nDirection : 0;
    search.strUserPhone = filter.strLine;
    search.strPeerPhone = filter.strPeer;
    return db.SmsLog_SearchNumbers(search, numbers);
}
