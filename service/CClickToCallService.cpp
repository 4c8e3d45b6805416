/*
 * Places a call through the Tellane control and prepares the text that tells the user to pick up.
 * CallStart checks the numbers, swaps the chosen line for its operator number, sends the request
 * and, once it is accepted, fills the announcement through MakeAnnouncement and starts the timer
 * for it. MakeAnnouncement only reads local data and can be used without a call.
 */
#include "CClickToCallService.h"

#include "CQDBManager.h"
#include "ServiceUiIds.h"
#include "TellaneResult.h"
#include "app_titles.h"
#include "bidi_isolate.h"
#include "daily_log.h"
#include "text_util.h"

#include <cstdarg>

// The comparison is exact, so the caller must be written as the line stores it. A matching line
// with an empty operator number is passed over and the search goes on.
std::string CClickToCallService::OperatorNumberOf(const std::string &strCallerPhone) const
{
    for (const auto &line : m_deps.userPhones().m_listData)
        if (line->strUserPhone == strCallerPhone && !line->strHVPhone.empty())
            return line->strHVPhone;
    return strCallerPhone;
}

int CClickToCallService::CallStart(const std::string &strCallerPhone, const std::string &strCalleePhone)
{
    WriteLog("CHalvickDlg::CallStart() strCallerPhone=%s, strCalleePhone=%s", strCallerPhone.c_str(),
             strCalleePhone.c_str());
    // Compares the line the user chose, not its operator number, and returns before anything is
    // stored or sent.
    if (strCallerPhone == strCalleePhone) {
        m_deps.ui.MessageBox("발신번호와 착신번호가 동일합니다.", kProductTitle, IServiceUi::MsgBoxKind::Information);
        return kCallStartSameNumber;
    }
    const std::string strOperator = OperatorNumberOf(strCallerPhone);
    // Stored before the request: the dial pad offers the line again even
    // when this call failed.
    m_deps.db.SysConfig_Set(m_deps.db.GetUserID(), kCtcConfigGroup, kCtcLastCallerName, strCallerPhone);

    WriteLog("CHalvickDlg::Tellane_SendCTC strCallerPhone=%s, strCalleePhone=%s", strOperator.c_str(),
             strCalleePhone.c_str());
    const int32_t nRet = m_deps.tellane.SendCTC(strOperator, strCalleePhone);
    WriteLog("CHalvickDlg::Tellane_SendCTC() m_ctlTellane.SendCTC() nRet=%d", nRet);
    // The result is split in two: the step says whether the request was accepted, the detail keeps
    // the control's own code. A control result of 7, if that is not kTellaneResultOk, shows as
    // "-101 (7)" in the box.
    const int nStep = nRet == kTellaneResultOk ? kCallStartOk : kCallStartRefused;
    const int nErrDetail = nRet == kTellaneResultOk ? 0 : nRet;
    WriteLog("CHalvickDlg::CallStart() Tellane_SendCTC() strCallerPhone=%s(실발신번호 %s), strCalleePhone=%s, "
             "nRet=%d, nErrDetail=%d",
             strCallerPhone.c_str(), strOperator.c_str(), strCalleePhone.c_str(), nStep, nErrDetail);
    if (nStep != kCallStartOk) {
        m_deps.ui.MessageBox(StringFormat("전화걸기에 실패했습니다.\n전화걸기 요청 실패.\n\n에러번호 = %d (%d)",
                                          kCallStartRefused, nErrDetail),
                             kProductTitle, IServiceUi::MsgBoxKind::Information);
        return kCallStartRefused;
    }

    // Given the chosen line, not strOperator, so the text names the number the user picked.
    CtcAnnouncement info = MakeAnnouncement(strCallerPhone, strCalleePhone);
    // The data is handed over before the timer starts, so it is there when the timer fires. Any
    // other type shows no announcement, but the dial pad is still cleared.
    if (info.nCidType == kCidTypeNative || info.nCidType == kCidTypeHtml) {
        if (m_views)
            m_views->CtcAnnounce_SetInfo(info);
        m_deps.ui.SetTimer(info.nCidType == kCidTypeNative ? TIMER_CTC_ANNOUNCE_NATIVE : TIMER_CTC_ANNOUNCE_DLG,
                           kCtcAnnounceDelayMs);
    }
    // Reached only for an accepted call; after a refusal the number stays in place for another
    // try.
    if (m_views)
        m_views->ClearDialNumberAndRecipients();
    return kCallStartOk;
}

CtcAnnouncement CClickToCallService::MakeAnnouncement(const std::string &strCallerPhone,
                                                      const std::string &strCalleePhone)
{
    CtcAnnouncement info;
    info.nCidType = m_cidType ? m_cidType() : kCidTypeNative;
    info.strCalleePhone = FormatPhoneNumber(strCalleePhone);
    info.strMent = StringFormat("\"%s\" 벨이 울리면 전화를 받아 주십시오.", FormatPhoneNumber(strCallerPhone).c_str());

    CAddressTbDataList book;
    m_deps.db.Address_Search_ByQuery(CQDBManager::AddressFilter::Phone, strCalleePhone,
                                     CQDBManager::AddressOrder::BookAsc_NumberDesc, book);
    // The first entry in the requested order wins, even if its name is empty; the call history is
    // asked only when the book has no entry at all.
    if (!book.IsEmpty()) {
        const CAddressTbData &entry = *book.m_listData.front();
        info.strCalleeName = entry.m_strArName;
        info.strOrgLine = JoinIsolated({entry.m_strCompany, entry.m_strTeam, entry.m_strTitle}, " / ");
    } else if (!strCalleePhone.empty()) {
        CQDBManager::CallLogSearch criteria;
        // Matches by ending, so 5551234 also finds a call stored as 025551234. With the newest
        // call first and a limit of 1, the latest name is taken, and the organisation line stays
        // empty.
        criteria.strPeerPhoneEndsWith = strCalleePhone;
        criteria.nLimit = 1;
        CCallLogTbDataList calls;
        m_deps.db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, calls);
        if (!calls.IsEmpty())
            info.strCalleeName = calls.m_listData.front()->m_strPeerName;
    }
    // Without a name the line is the formatted number alone, with no empty brackets around it.
    info.strCalleeLine =
        info.strCalleeName.empty()
            ? info.strCalleePhone
            : StringFormat("%s (%s)", IsolateDirection(info.strCalleeName).c_str(), info.strCalleePhone.c_str());
    return info;
}

void CClickToCallService::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_deps.log.VWriteF(format, args);
    va_end(args);
}
