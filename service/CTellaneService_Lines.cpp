// The user's lines: reading them from the control, the reload, and the
// lookups that other windows and events make.
#include "CTellaneService.h"

#include "CallEventSupport.h"
#include "HVDTypes.h"
#include "TellaneResult.h"
#include "daily_log.h"

namespace {

// The control's text for "no value".
bool IsNullEnvText(const std::string &text)
{
    return text.empty() || text == "(null)";
}

} // namespace

// Appends to list without emptying it first. Returns 0 for lines read and for a user who has none,
// and -1 when the request itself failed, which is what lets Reload_GetUserPhoneList keep its old
// lines. An element of another type is skipped and the rest are still read.
int CTellaneService::Tellane_GetUserPhoneList(CUserPhone_Info_DataList &list)
{
    WriteLog("CHalvickDlg::Tellane_GetUserPhoneList()");
    const HVDList answer = m_tellane.GetUserPhoneList();
    if (!answer || answer->empty()) {
        WriteLog("CHalvickDlg::Tellane_GetUserPhoneList() EMPTY");
        // No list because the service could not be asked is not "no lines".
        const int32_t nLast = m_tellane.GetLastResult();
        return nLast == kTellaneResultOk ? 0 : -1;
    }
    const ServiceWarnFn warn = [this](const std::string &text) {
        WriteLog("CHalvickDlg::Tellane_GetUserPhoneList() %s", text.c_str());
    };
    for (const HVDObject &element : *answer) {
        const auto line = HVDAs<HVDUserPhoneData>(element);
        if (!line) {
            WriteLog("CHalvickDlg::Tellane_GetUserPhoneList() WARN. 회선 객체가 아니라서 제외함. type=%s",
                     element.TypeName().c_str());
            continue;
        }
        const CUserPhone_Info_Data rec = ReadUserPhoneInfo(*line, warn);
        WriteLog("CHalvickDlg::Tellane_GetUserPhoneList() %s", DescribeUserPhoneInfo(rec).c_str());
        // rec lives for one pass of the loop, so the list has to hold its own copy.
        list.AddTail_Copy(&rec);
    }
    return 0;
}

int CTellaneService::Reload_GetUserPhoneList()
{
    WriteLog("CHalvickDlg::Reload_GetUserPhoneList() Start.");
    // The lines read before stay until a new list has been read whole.
    CUserPhone_Info_DataList lines;
    if (Tellane_GetUserPhoneList(lines) != 0) {
        WriteLog("CHalvickDlg::Reload_GetUserPhoneList() WARN. 회선 목록 조회 실패. 기존 회선 %d 개 유지. "
                 "연결 복구 후 다시 조회함.",
                 m_listUserPhone.GetCount());
        m_gaps.Note(SessionGap::Lines, false);
        return -1;
    }
    m_gaps.Note(SessionGap::Lines, true);
    // A successful answer without lines is swapped in too and leaves the user with none. The old
    // lines go away with the local list, so a pointer obtained earlier from GetUserPhoneInfo must
    // not be used after this.
    m_listUserPhone.m_listData.swap(lines.m_listData);

    m_llMiSeqNo = Tellane_GetMiSeqNo();
    WriteLog("CHalvickDlg::Reload_GetUserPhoneList() m_llMiSeqNo=%lld", static_cast<long long>(m_llMiSeqNo));

    std::string strUserName = Tellane_GetEnv("AUTH", "NAME");
    // Otherwise the control's "(null)" would stand in the status text as the user's name.
    if (IsNullEnvText(strUserName))
        strUserName.clear();
    WriteLog("CHalvickDlg::Reload_GetUserPhoneList() strUserName=%s", strUserName.c_str());

    const int nCount = m_listUserPhone.GetCount();
    m_ui.SetUserPhoneStatusText(UserPhoneStatusText(strUserName, nCount));
    m_ui.UserPhoneList_Changed();
    return 0;
}

// Finds a line by either of its two numbers; the first match wins. The result points into
// m_listUserPhone and is null when no line matches, so callers test it and do not keep it across a
// reload or logout.
const CUserPhone_Info_Data *CTellaneService::GetUserPhoneInfo(const std::string &strNumber) const
{
    // An empty number would match a line without an operator number.
    if (strNumber.empty())
        return nullptr;
    for (const auto &line : m_listUserPhone.m_listData) {
        if (line->strUserPhone == strNumber || line->strHVPhone == strNumber)
            return line.get();
    }
    return nullptr;
}

// Returns the number that is not the user's, or an empty text when neither is. Only strUserPhone
// is compared. If both numbers are the user's own, the line that comes first in the list decides.
std::string CTellaneService::GetPeerPhone(const std::string &strNumberA, const std::string &strNumberB) const
{
    for (const auto &line : m_listUserPhone.m_listData) {
        if (line->strUserPhone == strNumberA)
            return strNumberB;
        if (line->strUserPhone == strNumberB)
            return strNumberA;
    }
    return {};
}

// The lookup may give null, which is passed on: UserLineNumber settles what becomes of a number on
// no line.
std::string CTellaneService::OwnLineNumber(const std::string &strNumber) const
{
    return UserLineNumber(strNumber, GetUserPhoneInfo(strNumber));
}

void CTellaneService::UseOwnLineNumber(CCallLogTbData &rec) const
{
    // A direction of 1 makes the caller the user's side, any other value the callee. The reference
    // lets the next line rewrite that field in place.
    std::string &line = rec.m_nCallDirect == 1 ? rec.m_strCallerPhone : rec.m_strCalleePhone;
    line = OwnLineNumber(line);
}

// Both numbers are converted first because GetPeerPhone does not look at strHVPhone.
std::string CTellaneService::GetMemoPeerPhone(const std::string &strNumberA, const std::string &strNumberB) const
{
    return GetPeerPhone(OwnLineNumber(strNumberA), OwnLineNumber(strNumberB));
}

// Keyed by strHVPhone. emplace keeps the first entry, so of two lines with the same key the later
// one is ignored. The map is a copy and does not follow a later reload.
std::map<std::string, int> CTellaneService::GetUserPhoneMap_RecordPermission() const
{
    std::map<std::string, int> map;
    for (const auto &line : m_listUserPhone.m_listData)
        map.emplace(line->strHVPhone, line->nRecordPermission);
    return map;
}

std::map<std::string, int> CTellaneService::GetUserPhoneMap_RecordSvcType() const
{
    std::map<std::string, int> map;
    for (const auto &line : m_listUserPhone.m_listData)
        map.emplace(line->strHVPhone, line->nRecordSvcType);
    return map;
}
