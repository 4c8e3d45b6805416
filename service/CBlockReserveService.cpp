/*
 * Turns control requests about blocked numbers, reserved messages, message numbers and attachments
 * into result codes and filled records. Each request method calls the control, waits for its
 * answer and logs it, and nothing is kept between calls except the dependencies. For the requests
 * that change something, 200 is success and becomes 0. For the reads, a null list and an empty
 * list are separate cases, and the methods differ in what they make of them. The two edit methods
 * share one failure path, which also tells the user.
 */
#include "CBlockReserveService.h"

#include "HVDTypes.h"
#include "app_titles.h"
#include "daily_log.h"

#include <array>
#include <cstdarg>
#include <utility>

namespace {

// (kind, mode) in the order the lists are asked for.
constexpr std::array<std::pair<int16_t, int16_t>, 4> kBlockLists{{{1, 1}, {2, 1}, {1, 2}, {2, 2}}};

} // namespace

// The header declares this with a printf format check, so arguments must match their specifiers.
// That is why 64-bit numbers are cast to long long for %lld at the calls.
void CBlockReserveService::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_deps.log.VWriteF(format, args);
    va_end(args);
}

// Makes four requests per line, so three lines take up to twelve, one after another. The entries
// are appended to whatever the list already holds.
int CBlockReserveService::Tellane_GetBlockList(CAddressBlockDataList &list)
{
    for (const auto &line : m_deps.userPhones().m_listData) {
        CAddressBlockData entry(line->strUserPhone);
        for (const auto &[kind, mode] : kBlockLists) {
            const HVDList answer = m_deps.tellane.GetBlockList(kind, mode, line->strUserPhone);
            if (!answer) {
                // A null answer carries no code of its own, so the control is asked for the result
                // here, before the next request is made.
                const int32_t detail = m_deps.tellane.GetLastResult();
                WriteLog("CHalvickDlg::Tellane_GetBlockList() EMPTY. nKind=%d, nMode=%d, nErrDetail=%d", kind, mode,
                         detail);
                // The service answers a list without numbers with nothing:
                // that is an empty list, and the read goes on. A failed
                // request ends it, so a lost link does not hold the main
                // thread for every request left.
                if (detail != 200)
                    return -1;
                continue;
            }
            for (const HVDObject &element : *answer) {
                // An element that is not an HVDValueData is passed over, as is one with an empty
                // number; neither ends the read.
                const auto value = HVDAs<HVDValueData>(element);
                if (!value)
                    continue;
                const std::string number = value->GetText("number");
                if (!number.empty())
                    entry.AddBlockPhone(kind, mode, number);
            }
        }
        // Reached only when all four lists of the line were answered. The return of -1 above skips
        // it, so a line that fails at its third list adds no half-filled entry.
        list.AddTail_Copy(&entry);
    }
    return 0;
}

// Folds the control's result into the convention that 0 means done: 200 gives 0, 0 gives -1, and
// another code such as 500 comes back as 500.
int CBlockReserveService::Tellane_DelBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                                               const std::string &strBlockPhone)
{
    const int32_t ret = m_deps.tellane.DelBlockList(nKind, nMode, strUserPhone, strBlockPhone);
    WriteLog("CHalvickDlg::Tellane_DelBlockList(%d, %d, %s, %s) nRet=%d", nKind, nMode, strUserPhone.c_str(),
             strBlockPhone.c_str(), ret);
    if (ret == 200)
        return 0;
    // A 0 from the control is not a success and must not reach the caller as 0, which would read
    // as done.
    if (ret == 0)
        return -1;
    return ret;
}

// Returns only 0 or kReserveRequestFailed; the control's own code goes to *pnErrDetail. A result
// of 500 therefore gives -101 with a detail of 500, and a success leaves the detail 0. The pointer
// is written at once, so it must not be null.
int CBlockReserveService::Tellane_CancelReserveLms(int nSmsType, const std::string &strCallerPhone, int64_t llSmsLogNo,
                                                   int64_t llReserveGroupNo, int *pnErrDetail)
{
    *pnErrDetail = 0;
    WriteLog("CHalvickDlg::Tellane_CancelReserveLms() strCallerPhone=%s, llReserveSmsLogNo=%lld",
             strCallerPhone.c_str(), static_cast<long long>(llReserveGroupNo));
    // Only one of the two numbers is used: type 1 ignores llSmsLogNo, every other type ignores
    // llReserveGroupNo.
    const int32_t ret = nSmsType == 1
                            ? m_deps.tellane.CancelReserveSMS(strCallerPhone, std::to_string(llReserveGroupNo))
                            : m_deps.tellane.CancelReserveLMS(strCallerPhone, std::to_string(llSmsLogNo));
    WriteLog("CHalvickDlg::Tellane_CancelReserveSms() m_ctlTellane.CancelReserveLMS() strRet=%d", ret);
    if (ret == 200)
        return 0;
    *pnErrDetail = ret;
    return kReserveRequestFailed;
}

// Common end of both edit methods for any result but 200. The user has already seen the code in a
// box when they return -101, whereas a failed cancel shows nothing and leaves that to its caller.
int CBlockReserveService::EditFailed(int32_t nRet, int *pnErrDetail)
{
    *pnErrDetail = nRet;
    m_deps.ui.MessageBox(StringFormat("예약문자수정에 실패했습니다.\n\n에러번호 = %d", nRet), kProductTitle,
                         IServiceUi::MsgBoxKind::Information);
    return kReserveRequestFailed;
}

// Names the reserved message by its own number, where the short-message edit below names a whole
// group.
int CBlockReserveService::Tellane_EditReserveLms(const std::string &strCallerPhone, int64_t llSmsLogNo,
                                                 const std::string &strMessage, const std::string &strReserveDateTime,
                                                 int *pnErrDetail)
{
    *pnErrDetail = 0;
    WriteLog("CHalvickDlg::Tellane_EditReserveLms() strCallerPhone=%s, llReserveSmsLogNo=%lld, strReserveDateTime=%s",
             strCallerPhone.c_str(), static_cast<long long>(llSmsLogNo), strReserveDateTime.c_str());
    const int32_t ret =
        m_deps.tellane.EditReserveLMS(strCallerPhone, std::to_string(llSmsLogNo), strMessage, strReserveDateTime);
    WriteLog("CHalvickDlg::Tellane_EditReserveLms() m_ctlTellane.EditReserveLMS() strRet=%d", ret);
    // EditFailed is the one that fills *pnErrDetail; on 200 it keeps the 0 set at the start.
    return ret == 200 ? 0 : EditFailed(ret, pnErrDetail);
}

// Takes the group number, matching what the cancel uses for type 1, so the two numbers must not be
// swapped between the edit methods.
int CBlockReserveService::Tellane_EditReserveSms(const std::string &strCallerPhone, int64_t llReserveGroupNo,
                                                 const std::string &strMessage, const std::string &strReserveDateTime,
                                                 int *pnErrDetail)
{
    *pnErrDetail = 0;
    WriteLog("CHalvickDlg::Tellane_EditReserveSms() strCallerPhone=%s, llReserveGroupNo=%lld, strReserveDateTime=%s",
             strCallerPhone.c_str(), static_cast<long long>(llReserveGroupNo), strReserveDateTime.c_str());
    const int32_t ret = m_deps.tellane.EditReserveExSMS(strCallerPhone, std::to_string(llReserveGroupNo), strMessage,
                                                        strReserveDateTime);
    WriteLog("CHalvickDlg::Tellane_EditReserveSms() m_ctlTellane.EditReserveExSMS() strRet=%d", ret);
    return ret == 200 ? 0 : EditFailed(ret, pnErrDetail);
}

int CBlockReserveService::Tellane_GetReserveLms(int nSmsType, int64_t llSmsLogNo, CSmsLogTbData *pRec)
{
    const std::string no = std::to_string(llSmsLogNo);
    WriteLog("CHalvickDlg::Tellane_GetReserveLms() m_ctlTellane.GetReserveSMS() before. nSmsType=%d, strSmsLogNo=%s",
             nSmsType, no.c_str());
    // The type chooses the request, but the same message number is sent in both cases.
    const HVDList answer = nSmsType == 1 ? m_deps.tellane.GetReserveSMS(no) : m_deps.tellane.GetReserveLMS(no);
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetReserveLms() EMPTY.");
        return -1;
    }
    WriteLog("CHalvickDlg::Tellane_GetReserveLms() oArrReserveSmsList.GetCount()=%d", static_cast<int>(answer->size()));
    // An empty list also returns 0 and leaves *pRec as the caller passed it, so 0 alone does not
    // tell that a record was filled.
    if (answer->empty())
        return 0;
    const HVDObject &sms = answer->front();
    // The user's identifier comes from the login and not from the answer, which is read only for
    // the message's own fields.
    pRec->m_strUserID = m_deps.userId();
    pRec->m_llSmsLogNo = sms.GetInt64("DBID");
    pRec->m_nSmsDirect = 1;
    pRec->m_strSmsTime = sms.GetText("Date");
    pRec->m_strCallerPhone = sms.GetText("Caller");
    pRec->m_strCalleePhone = sms.GetText("Callee");
    pRec->m_nSmsType = sms.GetShort("Type");
    pRec->m_strMessage = sms.GetText("Message");
    pRec->m_nSmsResult = sms.GetLong("Status");
    pRec->m_nSmsKind = sms.GetShort("Kind");
    pRec->m_llReserveGroupNo = sms.GetInt64("Group");
    pRec->m_strReserveTime = sms.GetText("Reserve");
    // A message without a reserve time takes its message time, so the field is empty only when
    // both texts are.
    if (pRec->m_strReserveTime.empty())
        pRec->m_strReserveTime = pRec->m_strSmsTime;
    return 0;
}

// A null answer adds nothing and still returns 0 with a detail of 0, so the caller sees it as a
// list without numbers.
int CBlockReserveService::Tellane_GetRecvPhoneSmsLogNo(std::vector<std::string> &list, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetRecvPhoneSmsLogNo()");
    *pnErrDetail = 0;
    const HVDList answer = m_deps.tellane.GetRecvPhone();
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetRecvPhone() EMPTY.");
        return 0;
    }
    for (const HVDObject &element : *answer)
        list.push_back(element.GetText("DBID"));
    return 0;
}

// Appends to the list without clearing it. A null answer is logged and leaves the list unchanged.
int CBlockReserveService::Tellane_GetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list)
{
    const long long no = static_cast<long long>(llSmsLogNo);
    const HVDList answer = m_deps.tellane.GetMmsData(std::to_string(llSmsLogNo));
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetMmsData(llSmsLogNo=%lld) EMPTY.", no);
        return 0;
    }
    WriteLog("CHalvickDlg::Tellane_GetMmsData(llSmsLogNo=%lld) nArrCnt=%d", no, static_cast<int>(answer->size()));
    for (const HVDObject &element : *answer) {
        _MMS_DATA mms;
        mms.llDBID = element.GetInt64("DBID");
        mms.nIndex = element.GetShort("Index");
        mms.strType = element.GetText("Type");
        mms.strName = element.GetText("Name");
        mms.strPath = element.GetText("Path");
        WriteLog("CHalvickDlg::Tellane_GetMmsData() API 조회 결과. DBID=%lld, Index=%d, Type=%s, Name=%s, Path=%s",
                 static_cast<long long>(mms.llDBID), mms.nIndex, mms.strType.c_str(), mms.strName.c_str(),
                 mms.strPath.c_str());
        // The move empties the record's texts into the list, so the log line that prints them has
        // to come before it.
        list.push_back(std::move(mms));
    }
    return 0;
}
