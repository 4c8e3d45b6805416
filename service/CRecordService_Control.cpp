/*
 * Starts and stops the recording of a live call by handing the request straight to the control and
 * its result straight back. The log line is written first, with the call and line numbers passed
 * through LogMask.
 */
#include "CRecordService.h"

#include "daily_log.h"

int CRecordService::Tellane_RecordStart(const std::string &sSvcNumber, const std::string &sDBID, int nSource)
{
    m_deps.log.WriteF("CHalvickDlg::Tellane_RecordStart() sDBID=%s, sSvcNumber=%s, nSource=%d", LogMask(sDBID).c_str(),
                      LogMask(sSvcNumber).c_str(), nSource);
    return m_deps.tellane.RecordStart(sSvcNumber, sDBID, nSource);
}

int CRecordService::Tellane_RecordStop(const std::string &sSvcNumber, const std::string &sDBID, int nSource)
{
    m_deps.log.WriteF("CHalvickDlg::Tellane_RecordStop() sDBID=%s, sSvcNumber=%s, nSource=%d", LogMask(sDBID).c_str(),
                      LogMask(sSvcNumber).c_str(), nSource);
    return m_deps.tellane.RecordStop(sSvcNumber, sDBID, nSource);
}
