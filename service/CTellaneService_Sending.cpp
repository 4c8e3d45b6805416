// The facade's sending road and click-to-call, wired to the user's lines,
// the thank-you templates, the reserved-message store and the downloads.
#include "CTellaneService.h"

#include "CQDBManager.h"

// Wires both services to this object by callback, so neither may be used after the facade is gone.
void CTellaneService::CreateSendingServices()
{
    // The callbacks look up the lines, the templates and m_pCallLog when they run, not here, so
    // the sender works with what the facade holds at that moment. m_pCallLog has to exist before
    // the first download callback, not before this call.
    m_pSmsSend = std::make_unique<CSmsSendService>(CSmsSendService::Deps{
        m_tellane,
        m_log,
        m_ui,
        [this] { Reload_GetUserPhoneList(); },
        [this]() -> const CUserPhone_Info_DataList & { return m_listUserPhone; },
        [this](const std::string &number) { return GetUserPhoneInfo(number); },
        [this](int nIndex) { return GetSmsThankTemplate(nIndex); },
        [this](int nSmsKind, int nCount) { m_pCallLog->Download_SmsLog(nSmsKind, nCount); },
        [this] {
            std::vector<std::string> list;
            int nErrDetail = 0;
            m_blockReserveService.Tellane_GetRecvPhoneSmsLogNo(list, &nErrDetail);
            return list;
        },
        [this](const std::string &strGroupKey, const std::vector<std::string> &list) {
            m_db.ReserveSmsLog_SetData(strGroupKey, list);
        }});
    // The list is handed out by reference, which spares a copy at each call.
    m_pClickToCall = std::make_unique<CClickToCallService>(CClickToCallService::Deps{
        m_tellane, m_db, m_log, m_ui, [this]() -> const CUserPhone_Info_DataList & { return m_listUserPhone; }});
}
