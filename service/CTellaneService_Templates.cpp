// The thank-you message templates of the service, kept in memory for the
// login.
#include "CTellaneService.h"

#include "HVDTypes.h"
#include "HvdRead.h"
#include "daily_log.h"

void CTellaneService::Reload_GetSmsThankList()
{
    m_listSmsThankTemplate.RemoveAll();
    const HVDList answer = m_tellane.GetSmsThankList();
    if (!answer || answer->empty()) {
        WriteLog("CHalvickDlg::Reload_GetSmsThankList() EMPTY");
        return;
    }
    const ServiceWarnFn warn = [this](const std::string &text) {
        WriteLog("CHalvickDlg::Reload_GetSmsThankList() %s", text.c_str());
    };
    for (const HVDObject &element : *answer) {
        const auto value = HVDAs<HVDValueData>(element);
        if (!value) {
            warn("WARN. 값 객체가 아니라서 제외함. type=" + element.TypeName());
            continue;
        }
        const CSmsThankTemplateData rec(ReadHvdText(*value, "subject", warn), ReadHvdText(*value, "body", warn));
        // A template without a subject or a body cannot be sent; the ones
        // after it move up one position.
        if (rec.m_strSubject.empty() || rec.m_strBody.empty())
            continue;
        m_listSmsThankTemplate.AddTail_Copy(&rec);
    }
    WriteLog("CHalvickDlg::Reload_GetSmsThankList() nCount=%d", m_listSmsThankTemplate.GetCount());
}

const CSmsThankTemplateData *CTellaneService::GetSmsThankTemplate(int nIndex)
{
    const CSmsThankTemplateData *rec = m_listSmsThankTemplate.GetAt(nIndex);
    if (!rec)
        WriteLog("CHalvickDlg::SmsThankSend() WARN. 감사문자 템플릿 없음, 발송하지 않음. nIndex=%d, nCount=%d", nIndex,
                 m_listSmsThankTemplate.GetCount());
    return rec;
}

void CTellaneService::ForgetSmsThankList()
{
    // The templates are the logged-out user's: the next user must not send
    // them before the loading of the next login replaces them.
    m_listSmsThankTemplate.RemoveAll();
}
