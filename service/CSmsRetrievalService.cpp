#include "CSmsRetrievalService.h"

#include "AddressNumberMap.h"
#include "CQDBManager.h"
#include "FreedHeapGiveBack.h"
#include "HVDTypes.h"
#include "TellaneResult.h"
#include "daily_log.h"

#include <cstdarg>
#include <map>
#include <utility>

namespace {

constexpr int kSmsKindScheduled = 6;
constexpr int kSmsKindReceived = 3;

// The fields every read takes from the message object as they are.
// The message's text is taken out of the object, not copied.
void FillFromService(HVDObject &sms, const std::string &userId, CSmsLogTbData &rec)
{
    const int kind = sms.GetShort("Kind");
    rec.m_strUserID = userId;
    rec.m_llSmsLogNo = sms.GetInt64("DBID");
    rec.m_nSmsDirect = kind == 2 || kind == 5 || kind == kSmsKindScheduled ? 1 : 2;
    rec.m_strSmsTime = sms.GetText("Date");
    rec.m_strCallerPhone = sms.GetText("Caller");
    rec.m_strCalleePhone = sms.GetText("Callee");
    rec.m_strReplyPhone = rec.m_strCallerPhone;
    rec.m_nSmsType = sms.GetShort("Type");
    rec.m_strMessage = sms.TakeText("Message");
    rec.m_nSmsResult = sms.GetLong("Status");
    rec.m_nSmsKind = kind;
    rec.m_llReserveGroupNo = 0;
    rec.m_nBlock = sms.GetLong("Block");
}

} // namespace

void CSmsRetrievalService::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_deps.log.VWriteF(format, args);
    va_end(args);
}

int CSmsRetrievalService::Tellane_GetSmsList(int16_t nSmsKind, int32_t nStartIdx, int32_t nCount,
                                             CSmsLogTbDataList &list, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetSmsList() nSmsKind=%d, nStartIdx=%d, nCount=%d", nSmsKind, nStartIdx, nCount);
    if (pnErrDetail)
        *pnErrDetail = 0;
    HVDList answer = m_deps.tellane.GetSmsList(nSmsKind, nStartIdx, nCount);
    if (!answer) {
        const int32_t nLast = m_deps.tellane.GetLastResult();
        WriteLog("CHalvickDlg::Tellane_GetSmsList() EMPTY. GetLastResult=%d", nLast);
        if (pnErrDetail && nLast != kTellaneResultOk)
            *pnErrDetail = nLast;
        return 0;
    }

    const std::map<std::string, CAddressTbData> entryOfNumber = MapAddressEntriesByNumber(m_deps.db);

    const std::string userId = m_deps.userId();
    // Each message of the answer is let go once its record is made: a whole
    // history is never held twice.
    CFreedHeapGiveBack giveBack;
    std::size_t nLetGo = 0;
    for (HVDObject &element : *answer) {
        // The message before this one was let go at the end of its turn:
        // its pages are given back as they gather, since the records are
        // made on another thread's heap than the one that read the answer.
        giveBack.Freed(std::exchange(nLetGo, element.HeldBytes()));
        HVDObject sms = std::exchange(element, HVDObject());
        if (sms.TypeName() != HVDSmsData::kTypeName) {
            WriteLog("CHalvickDlg::Tellane_GetSmsList() WARN. 문자 객체가 아니라서 제외함. type=%s",
                     sms.TypeName().c_str());
            continue;
        }
        CSmsLogTbData rec;
        FillFromService(sms, userId, rec);
        const int kind = rec.m_nSmsKind;
        const std::string reserve = sms.GetText("Reserve");

        const std::string &peer = rec.m_nSmsDirect == 1 ? rec.m_strCalleePhone : rec.m_strCallerPhone;
        if (const auto it = entryOfNumber.find(peer); it != entryOfNumber.end()) {
            rec.m_nAgType = it->second.m_nAgType;
            rec.m_llArNo = it->second.m_llArNo;
            rec.m_strPeerName = it->second.m_strArName;
        }

        if (kind != kSmsKindScheduled) {
            // A message the user scheduled earlier keeps its scheduled time
            // as its time. Only the stored copy's time is read, not its
            // text: a whole history's page reads thirty thousand of them.
            std::string storedTime;
            if (m_deps.db.GetText_ByQuery("SELECT dtReserveTime FROM SmsLog WHERE szUserID = ? AND nSmsLogNo = ?",
                                          {m_deps.db.GetUserID(), rec.m_llSmsLogNo}, storedTime) == 0 &&
                !storedTime.empty())
                rec.m_strSmsTime = storedTime;
            rec.m_strReserveTime = reserve.empty() ? rec.m_strSmsTime : reserve;
        } else {
            rec.m_strReserveTime = reserve;
        }

        WriteLog("CHalvickDlg::Tellane_GetSmsList() DBID=%lld, Kind=%d, Type=%d, Caller=%s, Callee=%s, Date=%s, "
                 "Reserve=%s, Status=%d, Block=%d",
                 static_cast<long long>(rec.m_llSmsLogNo), kind, rec.m_nSmsType, rec.m_strCallerPhone.c_str(),
                 rec.m_strCalleePhone.c_str(), rec.m_strSmsTime.c_str(), rec.m_strReserveTime.c_str(), rec.m_nSmsResult,
                 rec.m_nBlock);
        list.m_listData.push_back(std::make_unique<CSmsLogTbData>(std::move(rec)));
    }
    return 0;
}

int CSmsRetrievalService::Tellane_GetSms(int64_t llSmsLogNo, CSmsLogTbData &rec, int *pnErrDetail)
{
    return GetOneSms("Tellane_GetSms", llSmsLogNo, rec, false, pnErrDetail);
}

int CSmsRetrievalService::Tellane_GetSms_forRecvSms(int64_t llSmsLogNo, CSmsLogTbData &rec, int *pnErrDetail)
{
    return GetOneSms("Tellane_GetSms_forRecvSms", llSmsLogNo, rec, true, pnErrDetail);
}

int CSmsRetrievalService::GetOneSms(const char *where, int64_t llSmsLogNo, CSmsLogTbData &rec, bool bReceived,
                                    int *pnErrDetail)
{
    if (pnErrDetail)
        *pnErrDetail = 0;
    WriteLog("CHalvickDlg::%s() llSmsLogNo=%lld", where, static_cast<long long>(llSmsLogNo));
    const std::optional<HVDObject> answer = m_deps.tellane.GetSms(std::to_string(llSmsLogNo));
    if (!answer) {
        // Nothing with 200: the service has no such message. Anything else:
        // the request failed and the message's fate is unknown.
        const int32_t nLast = m_deps.tellane.GetLastResult();
        WriteLog("CHalvickDlg::%s() EMPTY. GetLastResult=%d", where, nLast);
        if (pnErrDetail && nLast != kTellaneResultOk)
            *pnErrDetail = nLast;
        return 0;
    }
    auto sms = HVDAs<HVDSmsData>(*answer);
    if (!sms) {
        WriteLog("CHalvickDlg::%s() oHVDSmsDataPtr = NULL", where);
        return 0;
    }
    const int status = rec.m_nSmsResult;
    FillFromService(*sms, m_deps.userId(), rec);
    const int kind = sms->GetShort("Kind");
    if (bReceived) {
        rec.m_nSmsDirect = 2;
        rec.m_nSmsKind = kSmsKindReceived;
        rec.m_nSmsResult = status;
    }
    const std::string reserve = sms->GetText("Reserve");
    rec.m_strReserveTime = kind != kSmsKindScheduled || reserve.empty() ? rec.m_strSmsTime : reserve;
    WriteLog("CHalvickDlg::%s() Kind=%d, Type=%d, DBID=%lld, Group=%s", where, kind, rec.m_nSmsType,
             static_cast<long long>(rec.m_llSmsLogNo), sms->GetText("Group").c_str());
    NamePeerFromBookOrHistory(rec);
    return 0;
}

void CSmsRetrievalService::NamePeerFromBookOrHistory(CSmsLogTbData &rec)
{
    // By the caller number whatever the direction, as the service's single
    // reads have always done.
    const std::string &number = rec.m_strCallerPhone;
    CAddressTbDataList entries;
    m_deps.db.Address_Search_ByQuery(CQDBManager::AddressFilter::Phone, number,
                                     CQDBManager::AddressOrder::BookAsc_NumberDesc, entries);
    if (!entries.IsEmpty()) {
        const CAddressTbData &entry = *entries.m_listData.front();
        rec.m_nAgType = entry.m_nAgType;
        rec.m_llArNo = entry.m_llArNo;
        rec.m_strPeerName = entry.m_strArName;
        return;
    }
    if (number.empty())
        return;
    CQDBManager::CallLogSearch criteria;
    criteria.strPeerPhoneEndsWith = number;
    criteria.nLimit = 1;
    CCallLogTbDataList calls;
    m_deps.db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, calls);
    if (!calls.IsEmpty())
        rec.m_strPeerName = calls.m_listData.front()->m_strPeerName;
}
