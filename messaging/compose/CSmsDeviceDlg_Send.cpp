// The compose panel's sends: the checks, the send now, the reserved send,
// the reservation edit and the delayed fetch of the failed messages.
#include "CSmsDeviceDlg.h"

#include "CHoverButton.h"
#include "CRecentCalleeBox.h"
#include "send_validation.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace {

// Each send runs the same path: validate, lock the inputs, call the host, clear the panel on
// success, then let AfterSend fetch the log and update the recent numbers. A send now also starts
// a one-shot timer, whose handler later fetches the failed messages. A reservation edit is a mode
// instead: BeginReserveEditMode stores the kind, the reservation numbers and the time, the edit
// button applies the new text to each number, and EndReserveEditMode clears them. These constants
// select which log the host downloads.
constexpr int kSmsKindSent = 2;
constexpr int kSmsKindFailed = 5;
constexpr int kSmsKindReserved = 6;

} // namespace

// Stops at the first failed check after telling the user. The caller may use the outputs only on
// true: strSendText is already filled when a later check fails, the other three are not.
bool CSmsDeviceDlg::ValidateSend(std::string &strSendText, std::vector<std::string> &listNumbers,
                                 std::string &strCallerPhone, std::string &strReplyPhone)
{
    // Pictures can be sent without text, so both text checks are skipped when there are some.
    const bool pictures = AttachmentCount() > 0;
    if (!pictures && GetSmsMsg().empty()) {
        m_host->SmsDevice_ShowBox(kEmptyMessageText);
        m_pMsg->SetFocus();
        return false;
    }
    strSendText = BuildSendText();
    // Tests the built text, which can be empty although the edit is not.
    if (!pictures && strSendText.empty()) {
        m_host->SmsDevice_ShowBox(kBlankMessageText);
        m_pMsg->SetFocus();
        return false;
    }
    const RecipientCheck check = CheckRecipientNumbers(m_recipients.Numbers());
    switch (check.outcome) {
    case RecipientCheck::Outcome::StartsWith00:
    case RecipientCheck::Outcome::NoRows:
    case RecipientCheck::Outcome::NoValid:
        m_host->SmsDevice_ShowBox(RecipientCheckText(check));
        return false;
    // A yes goes on with the valid numbers alone: of three recipients with one invalid, two are
    // sent to.
    case RecipientCheck::Outcome::AskInvalid:
        if (!m_host->SmsDevice_AskYesNo(RecipientCheckText(check)))
            return false;
        break;
    case RecipientCheck::Outcome::Ok:
        break;
    }
    const CUserPhone_Info_Data *line = SendingLine(m_host->SmsDevice_UserPhones());
    if (!line) {
        m_host->SmsDevice_ShowBox(kNoSendPermissionText);
        return false;
    }
    listNumbers = check.valid;
    strCallerPhone = line->strHVPhone;
    strReplyPhone = line->strUserPhone;
    return true;
}

void CSmsDeviceDlg::EnableInputs(bool bEnable)
{
    m_pMsg->Enable(bEnable);
    for (CHoverButton *tool : m_pTools)
        tool->Enable(bEnable);
    m_pSignature->Enable(bEnable);
    // Unlocking after a send must not reopen the recipients while a reservation is being edited,
    // so they also depend on the mode flag.
    const bool recipients = bEnable && !m_bReserveEditMode;
    m_pCallee->Enable(recipients);
    m_pCalleeList->Enable(recipients);
    m_pAddCallee->Enable(recipients);
    m_pClearCallee->Enable(recipients);
    for (CHoverButton *button : {m_pSend, m_pReserve, m_pReserveEdit, m_pReserveEditCancel})
        button->Enable(bEnable);
}

// Leaves the attachments alone; the MMS branch of the send clears them itself.
void CSmsDeviceDlg::AfterSuccessfulSend()
{
    SetSmsMsg({});
    ClearRecipients();
    CloseChildWindows();
}

void CSmsDeviceDlg::AfterSend(int nSentCount, const std::vector<std::string> &numbers, bool bReserved)
{
    // Judged by the count and not by the result, so a send that failed after reaching some
    // recipients still gets its log and recent numbers. With none sent, nothing changes.
    if (nSentCount <= 0)
        return;
    if (bReserved) {
        m_host->SmsDevice_DownloadSmsLogAll(kSmsKindReserved);
    } else {
        m_host->SmsDevice_DownloadSmsLog(kSmsKindSent, nSentCount);
        // A second send while the timer runs restarts it; its fetch covers both.
        m_sendTimer.Stop();
        // OnSent takes the new count and returns the timer's delay in milliseconds.
        m_sendTimer.StartOnce(m_pending.OnSent(nSentCount));
    }
    m_host->SmsDevice_ReloadSmsLog(true);
    // Stored first, then reloaded, so that the box shows the numbers just used.
    SmsReuseCallee_Add(numbers);
    SmsReuseCalleeList_Init();
    ResetSignaturePrompt();
}

void CSmsDeviceDlg::OnBnClicked_btnSend()
{
    std::string text, caller, reply;
    std::vector<std::string> numbers;
    if (!ValidateSend(text, numbers, caller, reply))
        return;
    // Locked before the host call, so a click handled during it cannot start a second send. Each
    // way out below this line must unlock again.
    EnableInputs(false);
    int nSent = 0;
    int result = 0;
    // The kind comes from the built text and the pictures, not from the label on the panel.
    const MessageKind kind = SendKind(text, AttachmentCount());
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnSend() %s, text=%s, recipients=%d", MessageKindText(kind),
             LogMessageText(text).c_str(), static_cast<int>(numbers.size()));
    if (kind == MessageKind::Mms) {
        result = m_host->SmsDevice_MmsSend(caller, text, numbers, GetAttachmentPaths(), reply, nSent);
        // A failed send keeps its pictures, so the user can send them again.
        if (result == 0)
            ClearAttachments(false);
    } else if (kind == MessageKind::Lms) {
        result = m_host->SmsDevice_LmsSend(caller, text, numbers, reply, nSent);
    } else {
        result = m_host->SmsDevice_SmsSend(caller, text, numbers, reply, nSent);
    }
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnSend() result=%d, sent=%d", result, nSent);
    // On failure the message and recipients stay for another try. AfterSend can still use the
    // numbers after a success, because they are a local copy that ClearRecipients does not touch.
    if (result == 0)
        AfterSuccessfulSend();
    AfterSend(nSent, numbers, false);
    EnableInputs(true);
}

void CSmsDeviceDlg::OnTimer_SmsLogAfterSend()
{
    m_sendTimer.Stop();
    // Takes the count over from m_pending; with nothing waiting, the host is not called.
    const int pending = m_pending.TakePending();
    if (pending <= 0)
        return;
    m_host->SmsDevice_DownloadSmsLog(kSmsKindFailed, pending);
    m_host->SmsDevice_ReloadSmsLog(false);
}

bool CSmsDeviceDlg::ValidateReserve(std::string &strSendText, std::vector<std::string> &listNumbers,
                                    std::string &strCallerPhone, std::string &strReplyPhone)
{
    // Comes first, so a message with pictures is refused before the user is asked about invalid
    // numbers.
    if (AttachmentCount() > 0) {
        m_host->SmsDevice_ShowBox(kMmsNoReserveText);
        return false;
    }
    return ValidateSend(strSendText, listNumbers, strCallerPhone, strReplyPhone);
}

void CSmsDeviceDlg::OnBnClicked_btnReserveSend()
{
    std::string text, caller, reply;
    std::vector<std::string> numbers;
    if (!ValidateReserve(text, numbers, caller, reply))
        return;
    // No earlier time exists for a new reservation, hence the empty one. The window runs before
    // the inputs are locked, so cancelling leaves nothing to undo.
    const std::optional<std::string> when = m_runReserveTime(text, static_cast<int>(numbers.size()), {});
    if (!when)
        return;
    EnableInputs(false);
    int nSent = 0;
    const int result = m_host->SmsDevice_ReserveSend(caller, text, numbers, reply, *when, nSent);
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnReserveSend() result=%d, sent=%d, time=%s", result, nSent, when->c_str());
    if (result == 0)
        AfterSuccessfulSend();
    AfterSend(nSent, numbers, true);
    EnableInputs(true);
}

void CSmsDeviceDlg::BeginReserveEditMode(int nReserveSmsType, const std::set<int64_t> &numbers,
                                         const std::string &strReserveDateTime)
{
    m_bReserveEditMode = true;
    m_nReserveSmsType = nReserveSmsType;
    m_reserveNoSet = numbers;
    m_strReserveDateTime = strReserveDateTime;
    m_pSignature->SetSelection(0);
    SmsReuseCalleeList_Init();
    // Pictures left here would make ValidateReserve refuse the edit, so they go now along with
    // their prepared files.
    ClearAttachments(true);
    m_pCallee->Disable();
    m_pCalleeList->Disable();
    m_pAddCallee->Disable();
    m_pClearCallee->Disable();
    m_pSend->Hide();
    m_pReserve->Hide();
    m_pReserveEdit->Show();
    m_pReserveEditCancel->Show();
}

void CSmsDeviceDlg::EndReserveEditMode()
{
    m_bReserveEditMode = false;
    m_nReserveSmsType = 0;
    m_reserveNoSet.clear();
    m_strReserveDateTime.clear();
    SmsTailMsgList_Init();
    m_pCallee->Enable();
    m_pCalleeList->Enable();
    m_pAddCallee->Enable();
    m_pClearCallee->Enable();
    m_pSend->Show();
    m_pReserve->Show();
    m_pReserveEdit->Hide();
    m_pReserveEditCancel->Hide();
    // Also empties the message and the recipients that were loaded for the edit.
    AfterSuccessfulSend();
}

void CSmsDeviceDlg::OnBnClicked_btnReserveEdit()
{
    std::string text, caller, reply;
    std::vector<std::string> numbers;
    if (!ValidateReserve(text, numbers, caller, reply))
        return;
    // A non-empty text refuses the edit. It depends on the reservation's kind and the new text, so
    // it is settled before the time window opens.
    const std::string refusal = ReserveKindChangeText(m_nReserveSmsType, text);
    if (!refusal.empty()) {
        m_host->SmsDevice_ShowBox(refusal);
        return;
    }
    const std::optional<std::string> when =
        m_runReserveTime(text, static_cast<int>(numbers.size()), m_strReserveDateTime);
    if (!when)
        return;
    bool failed = false;
    // One failure does not stop the rest: if the second of three fails, the first and third are
    // still changed and the failure box appears once at the end.
    for (int64_t no : m_reserveNoSet) {  // ascending
        int nError = 0;
        const int nRet = m_host->SmsDevice_EditReserve(m_nReserveSmsType, caller, no, text, *when, &nError);
        if (nRet != 0) {
            WriteLog("OnBnClicked_btnReserveEdit() FAIL. Tellane_EditReserveSms(strCallerPhone=%s, iter=%lld, "
                     "strLmsMsg=%s, Dlg.GetReserveDateTime()=%s, nError=%d), nRet=%d",
                     LogNumber(caller).c_str(), static_cast<long long>(no), LogMessageText(text).c_str(),
                     when->c_str(), nError, nRet);
            failed = true;
        }
    }
    if (failed)
        m_host->SmsDevice_ShowBox(kReserveEditFailedText, true);
    else
        m_host->SmsDevice_ShowBox(kReserveEditDoneText);
    SmsReuseCallee_Add(numbers);
    // Clears m_reserveNoSet and the kept time, so it must follow the loop. The mode ends even
    // after a failure.
    EndReserveEditMode();
    SmsReuseCalleeList_Init();
    // Fetched after failures too, since some of the reservations may have changed.
    m_host->SmsDevice_DownloadSmsLogAll(kSmsKindReserved);
    m_host->SmsDevice_ReloadSmsLog(true);
}
