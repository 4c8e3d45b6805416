// The row's record buttons and the send button's blink.
#include "CCallLogViewDlg.h"

#include "CQListDlg.h"
#include "IHistoryHost.h"
#include "record_control.h"
#include "row_texts.h"

#include "CQDBManager.h"
#include "daily_log.h"

#include "CHoverButton.h"
#include "skin_names.h"

namespace {

constexpr int kBlinkPeriodMs = 600;
constexpr int kBlinkCount = 5;

} // namespace

// Gathers what the request needs in order: the row's call, its record state, then the call id from
// the database. An index with no record or an empty id ends the press before the host is asked for
// anything.
void CCallLogViewDlg::RecordRow(int nIndex)
{
    const CCallLogTbData *call = m_rows->Record(nIndex);
    if (!call)
        return;
    const int nState = m_rows->RecordStateOf(call->m_llCallLogNo);
    // State 1 asks for a stop and any other value, 0 or 2 say, for a start; RecordPressActs() may
    // still turn the press down further on, in which case nothing changes and no box opens.
    const bool bStart = nState != 1;
    const char *where = bStart ? "CQListItemDlg::OnBnClickedbtnrecordingstart()" : "CQListItemDlg::OnBnClickedbtnrecordingstop()";
    CDailyLog &log = m_host.Log();
    log.WriteF("%s m_pCallLogData->m_llCallLogNo=%lld, m_nRecordState=%d", where,
               static_cast<long long>(call->m_llCallLogNo), nState);
    std::string strRecordCallId;
    m_host.Db().CallLog_Get_CallIdForRecord(call->m_llCallLogNo, strRecordCallId);
    if (strRecordCallId.empty()) {
        log.WriteF("%s Error. strRecordCallId is Empty. m_pCallLogData->m_llCallLogNo=%lld", where,
                   static_cast<long long>(call->m_llCallLogNo));
        return;
    }
    if (!RecordPressActs(bStart, nState))
        return;
    const std::string &line = CallOwnNumber(*call);
    const int nResult = bStart ? m_host.RecordStart(line, strRecordCallId, call->m_nCallDirect)
                               : m_host.RecordStop(line, strRecordCallId, call->m_nCallDirect);
    if (nResult != kRecordResultDone)
        log.WriteF(bStart ? "%s Tellane_RecordStart=%d" : "%s Tellane_RecordStop=%d", where, nResult);
    const RecordPressOutcome out = RecordPressResult(bStart, nResult);
    // A negative state in the outcome means leave that display alone. The row and the popup are
    // decided separately, and the box comes after both updates, so neither waits for the user to
    // answer it.
    if (out.nListState >= 0)
        SetRecordState(call->m_llCallLogNo, out.nListState);
    if (out.nPopupState >= 0)
        m_host.CidSetRecordButton(call->m_llCallLogNo, out.nPopupState);
    if (!out.strBox.empty())
        m_host.MessageBox(out.strBox, HistoryBox::Information);
}

void CCallLogViewDlg::BlinkSendButton()
{
    m_buttons[ID_BTN_SEND_SMS]->StartBlink(IDB_PAGE_BTN_SEND_SMS_BLINK, kBlinkPeriodMs, kBlinkCount);
}

bool CCallLogViewDlg::IsSendButtonBlinking() const
{
    return m_buttons.at(ID_BTN_SEND_SMS)->IsBlinking();
}
