// The conversation window's sending: the checks, the send on the road of
// the compose panel, the new row on the page, and a failed message loaded
// for sending again.
#include "CSmsChatDlg.h"

#include "CQDBManager.h"
#include "CSmsChatHtmlView.h"
#include "Q_Edit.h"
#include "chat_editor_rules.h"
#include "chat_rows.h"
#include "daily_log.h"

#include <wx/utils.h>

namespace {

// Sends the editor's text by one of three host calls, chosen by the attached pictures first and
// the text length second, then shows the stored record as a new row and clears the editor. Loading
// a failed message goes the other way: the row's id leads to the database record, whose text and
// pictures replace what the editor and the strip held. It stops there, and the user presses send
// again. Both paths rely on m_nMmsFileCnt, which the attachment strip keeps.
constexpr int kSmsKindSent = 2;

} // namespace

struct CSmsChatDlg::SendInput {
    ChatSendCheck check;
};

// Fills input even when it returns false, so that the caller can log the numbers and the text
// length of a refused send.
bool CSmsChatDlg::CheckLmsValidate(SendInput &input)
{
    input.check = CheckChatSend(EditorText(), m_nMmsFileCnt, m_strPeerPhone, m_host.ChatSenderLines());
    if (input.check.bValid)
        return true;
    ShowBox(input.check.strBox);
    if (input.check.bFocusEditor)
        m_pMsgEdit->SetFocus();
    return false;
}

void CSmsChatDlg::OnBnClicked_btnSmsSend()
{
    SendInput input;
    if (!CheckLmsValidate(input)) {
        // The text is never logged whole: its length tells enough.
        Log().WriteF("CSmsChatDlg::OnBnClicked_btnSmsSend() CheckLmsValidate 결과 유효하지 않음. "
                     "strLmsMsg.GetLength() = %zu, strCallerPhone = %s, strReplyPhone = %s",
                     input.check.strLmsMsg.size(), input.check.strCallerPhone.c_str(),
                     input.check.strReplyPhone.c_str());
        return;
    }
    const ChatSendCheck &c = input.check;
    int nSentCount = 0;
    int nRet = 0;
    // One picture is enough for the multimedia road, whatever the length of the text.
    if (m_nMmsFileCnt > 0) {
        nRet = m_host.ChatMmsSend(c.strCallerPhone, c.strLmsMsg, c.listCallee, GetAttachmentPaths(), c.strReplyPhone,
                                  nSentCount);
        // The paths were gathered for the call above, before the strip is emptied here.
        ClearAttachments(false);
    } else if (IsChatLongText(c.strLmsMsg)) {
        nRet = m_host.ChatLmsSend(c.strCallerPhone, c.strLmsMsg, c.listCallee, c.strReplyPhone, nSentCount);
    } else {
        nRet = m_host.ChatSmsSend(c.strCallerPhone, c.strLmsMsg, c.listCallee, c.strReplyPhone, nSentCount);
    }
    // The sender has already shown its box for a non-zero code, so this only logs; the early
    // return leaves the text in the editor.
    if (nRet != 0) {
        Log().WriteF("CSmsChatDlg::OnBnClicked_btnSmsSend() 문자 전송 실패. m_nMmsFileCnt = %d, "
                     "strLmsMsg.GetLength() = %zu",
                     m_nMmsFileCnt, c.strLmsMsg.size());
        return;
    }
    CSmsLogTbDataList listSmsLog;
    // Start 0 and count 1 ask for the newest sent message. The row is built from the service's
    // record, not from the editor, and a failed read costs only the row: the steps below still
    // run.
    const int nGet = m_host.ChatGetSmsList(kSmsKindSent, 0, 1, listSmsLog);
    if (nGet == 0 && !listSmsLog.IsEmpty()) {
        for (const auto &rec : listSmsLog.m_listData)
            if (m_pHtmlView)
                m_pHtmlView->AddMessageRow(*rec, 1);
    } else {
        Log().WriteF("CSmsChatDlg::OnBnClicked_btnSmsSend() GetSmsList nRet = %d, listSmsLog.GetCount() = %d", nGet,
                     listSmsLog.GetCount());
    }
    CloseToolWindowsAfterSend();
    SetEditorText({});
    LimitMessageText();
    m_host.ChatDownloadSent(nSentCount);
}

void CSmsChatDlg::LoadResendMessage(const std::string &strId)
{
    // The id is the full 64-bit number: a message beyond 32 bits is found
    // as itself.
    const std::optional<int64_t> no = ParseChatRowId(strId);
    if (!no) {
        Log().WriteF("CSmsChatDlg::LoadResendMessage() 문자번호가 올바르지 않음. 길이=%zu", strId.size());
        return;
    }
    CSmsLogTbData rec;
    // The number is compared as well, so a record other than the one asked for is not loaded.
    if (m_host.ChatDB().SmsLog_Get(*no, rec) != 0 || rec.m_llSmsLogNo != *no) {
        Log().WriteF("CSmsChatDlg::LoadResendMessage() 저장된 문자 없음. llSmsLogNo=%lld", static_cast<long long>(*no));
        return;
    }
    std::vector<_MMS_DATA> pictures;
    m_host.ChatGetMmsData(*no, pictures);
    SetEditorText(rec.m_strMessage);
    LimitMessageText();
    // Emptying the strip brings m_nMmsFileCnt to 0, so nBefore below is 0 and FinishAttaching
    // treats the pictures as the first ones, with recount and notice.
    ClearAttachments(true);
    const ChatResendPictures pick = PickResendPictures(pictures);
    if (pick.paths.empty())
        return;
    wxBusyCursor wait;
    const int nBefore = m_nMmsFileCnt;
    for (const std::string &path : pick.paths)
        AttachFile(path);
    FinishAttaching(nBefore);
    if (pick.bDropped)
        ShowBox(ChatResendDroppedBoxText());
}

void CSmsChatDlg::CloseToolWindowsAfterSend()
{
    CloseToolWindows();
}
