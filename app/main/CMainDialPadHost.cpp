/*
 * Answers the dial pad's questions from the main window's service and database, reading them
 * afresh on each call and caching nothing. DialPadOf goes the other way and finds the pad from the
 * main window.
 */
#include "CMainDialPadHost.h"

#include "CDeviceAreaDlg.h"
#include "CHalvickDlg.h"
#include "CPhoneDeviceDlg.h"
#include "CTellaneService.h"

std::vector<DialLine> CMainDialPadHost::DialPad_Lines()
{
    std::vector<DialLine> lines;
    for (const auto &line : m_host.GetService().GetUserPhoneList().m_listData)
        lines.push_back({line->strUserPhone, line->strHVPhone, line->nIsMainCallerPhone});
    return lines;
}

std::string CMainDialPadHost::DialPad_StoredCaller()
{
    // The result of SysConfig_Get is not looked at: value starts empty and stays so unless the
    // call fills it.
    std::string value;
    CQDBManager &db = m_host.GetDB();
    db.SysConfig_Get(db.GetUserID(), kCtcConfigGroup, kCtcLastCallerName, value);
    return value;
}

std::string CMainDialPadHost::DialPad_MainNumber()
{
    return m_host.GetService().Tellane_GetEnv("CONF", "MAIN_NUM");
}

std::string CMainDialPadHost::DialPad_Version()
{
    return m_host.GetProgramVersion();
}

void CMainDialPadHost::DialPad_CallStart(const std::string &strCallerPhone, const std::string &strCalleePhone)
{
    m_host.GetService().ClickToCall().CallStart(strCallerPhone, strCalleePhone);
}

CPhoneDeviceDlg *DialPadOf(CHalvickDlg &host)
{
    CDeviceAreaDlg *area = host.DeviceArea();
    // The cast gives null for a missing panel and for one of another class, so callers must test
    // the result even when the device area exists.
    return area ? dynamic_cast<CPhoneDeviceDlg *>(area->PhoneDevicePanel()) : nullptr;
}
