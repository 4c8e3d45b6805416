/*
 * Sends text messages to lists of recipients, at once or at a set time, through the telephony
 * control. Each send first checks the sender line's remaining quota, then walks the recipients in
 * groups of kSmsBatchSize: clear the control's recipients, set the numbers, send, and begin the
 * next group. The order matters because the control holds the recipients and attachments between
 * calls. A step that fails ends the send with one box and a code, and groups already sent stay
 * sent. Immediate sends also drive a progress view, and scheduled ones store the message numbers
 * the control reports for each group.
 */
#include "CSmsSendService.h"

#include "ServiceUiIds.h"
#include "TellaneResult.h"
#include "app_titles.h"
#include "cp949.h"
#include "daily_log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The texts that differ by message kind: the name for the log, the two progress texts and the box
// text for a refused length. The pointers refer to string literals, so nothing here is owned.
struct KindTexts {
    const char *name;
    const char *preparing;
    const char *sending;
    const char *lengthError;
};

// Returns a reference to a static table, so callers may keep it for the whole send, as BatchSend
// does.
const KindTexts &TextsOf(SmsKind kind)
{
    static const KindTexts kShort{"SMS", "SMS 발송 준비 중 ...", "SMS 문자 발송 중 ...",
                                  "문자메시지 길이 오류(단문 최대 80bytes)"};
    static const KindTexts kLong{"LMS", "LMS 발송 준비 중 ...", "LMS 문자 발송 중 ...",
                                 "문자메시지 길이 오류(장문 최대 2000bytes)"};
    static const KindTexts kPicture{"MMS", "MMS 발송 준비 중 ...", "MMS 문자 발송 중 ...",
                                    "문자메시지 길이 오류(장문 최대 2000bytes)"};
    // Short and Long are tested by name; a kind added to the enum later would silently get the
    // picture texts until it is given its own branch.
    return kind == SmsKind::Short ? kShort : kind == SmsKind::Long ? kLong : kPicture;
}

// What the failure message of a refused send appends for the result.
std::string SendResultText(int32_t nRet, SmsKind kind)
{
    // A result without a case gives an empty text, so the box then ends with the bare result
    // number. Only the length error depends on the kind.
    switch (nRet) {
    case 0:
        return "서버 요청 실패. (발송 결과를 알 수 없음)";
    case 2000:
        return "로그인되어 있지 않음";
    case 4001:
        return "수신(상대방) 전화번호 없음";
    case 4003:
        return "보낼 메시지 없음";
    case 4004:
        return "문자 발송 한도 초과.\n(관리자에게 요청하여 발송허용건수를 늘리거나 발송허용 회선번호를 변경하십시오)";
    case 4005:
        return "발신전화번호 오류";
    case 4006:
        return TextsOf(kind).lengthError;
    default:
        return "";
    }
}

// The control's text answer as a number; anything else counts as 0 (the
// request failed).
int32_t ReadReserveAnswer(const std::string &text)
{
    // strtol sets errno on overflow but does not reset it on success, so a value left by an
    // earlier call would make a good answer look bad.
    errno = 0;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "200" gives 200, while "", "abc" and "200x" give 0. The
    // INT32 bounds matter where long has 64 bits, since the cast below would otherwise change the
    // value.
    if (end == text.c_str() || *end != '\0' || errno != 0 || value > INT32_MAX || value < INT32_MIN)
        return 0;
    return static_cast<int32_t>(value);
}

// First line of the boxes for an immediate send; a scheduled send uses the next text, chosen by
// the bReserved flags.
constexpr const char kSendFailed[] = "문자발송에 실패했습니다.";
constexpr const char kReserveFailed[] = "예약문자발송에 실패했습니다.";
// The message list's kind for sent messages, used when the history is fetched after a thank-you
// message.
constexpr int kSmsKindSent = 2;

} // namespace

CSmsSendService::CSmsSendService(Deps deps) : m_deps(std::move(deps)) {}

bool CSmsSendService::IsLongText(const std::string &text)
{
    // Measured in CP949 and not by size(): 40 Hangul syllables are 80 bytes in CP949 but 120 in
    // UTF-8. A text of exactly the limit still counts as short.
    return Cp949ByteLength(text) > kSmsShortMaxBytes;
}

// The text's length is not checked here; the caller picks the kind, as SmsThankSend does with
// IsLongText. A length the control refuses comes back as result 4006 and is explained in the
// failure box.
int CSmsSendService::SmsSend(const std::string &strCallerPhone, const std::string &strSmsMsg,
                             const std::vector<std::string> &listCalleePhone, const std::string &strReplyPhone,
                             int &nSentCount)
{
    return BatchSend(SmsKind::Short, strCallerPhone, strSmsMsg, listCalleePhone, {}, strReplyPhone, nSentCount);
}

int CSmsSendService::LmsSend(const std::string &strCallerPhone, const std::string &strLmsMsg,
                             const std::vector<std::string> &listCalleePhone, const std::string &strReplyPhone,
                             int &nSentCount)
{
    return BatchSend(SmsKind::Long, strCallerPhone, strLmsMsg, listCalleePhone, {}, strReplyPhone, nSentCount);
}

// The only entry that passes attachments; the short and long sends give BatchSend an empty file
// list.
int CSmsSendService::MmsSend(const std::string &strCallerPhone, const std::string &strMmsMsg,
                             const std::vector<std::string> &listCalleePhone,
                             const std::vector<std::string> &listFilePath, const std::string &strReplyPhone,
                             int &nSentCount)
{
    return BatchSend(SmsKind::Picture, strCallerPhone, strMmsMsg, listCalleePhone, listFilePath, strReplyPhone,
                     nSentCount);
}

// Decides whether the line may send to this many recipients, showing its own box when not. It runs
// before a progress view is begun, so it has no progress to end and does not go through Fail.
int CSmsSendService::CheckQuota(const std::string &strCallerPhone, std::size_t nRecipients, bool bReserved)
{
    // The reload comes before the look-up for two reasons: the counts must be current, and it
    // replaces the line records, so a pointer taken earlier would no longer be valid.
    m_deps.reloadUserPhones();
    const CUserPhone_Info_Data *line = m_deps.findLine(strCallerPhone);
    if (!line) {
        // Another line's quota (or none) must never stand in for the sender's.
        WriteLog("CHalvickDlg::SmsSend() GetUserPhoneInfo(%s)=nullptr. 발송하지 않음.", strCallerPhone.c_str());
        m_deps.ui.MessageBox(std::string(bReserved ? kReserveFailed : kSendFailed) +
                                 "\n발신 전화번호가 사용자의 회선이 아닙니다.\n회선 정보를 확인하시기 바랍니다.",
                             kProductTitle, IServiceUi::MsgBoxKind::Information);
        return kSmsSendUnknownLine;
    }
    // Can be negative when more was sent than the limit allows: limit 100 and sent 103 give -3,
    // which the box shows as 0.
    const int nRemain = line->nSmsCount_SendLimit - line->nSmsCount_Sent;
    WriteLog("CHalvickDlg::SmsSend() nSmsCount_SendLimit=%d, nSmsCount_Sent=%d, nRemain=%d", line->nSmsCount_SendLimit,
             line->nSmsCount_Sent, nRemain);
    // The count is cast to a signed type on purpose. Compared with an unsigned size, a remainder
    // of -3 would turn into a huge number and let the send through. A count equal to the remainder
    // is allowed.
    if (nRemain >= static_cast<long long>(nRecipients))
        return kSmsSendOk;
    const char *format = bReserved ? "발송할 문자(SMS) 건 수가 발송 허용수를 초과합니다.\n\n  - 발송할 문자 개수 = "
                                     "%d\n  - 남은 발송 허용수 = %d\n    (발송 한도수 = %d, 발송한 수 = %d)"
                                   : "발송할 총 건수가 발송허용수를 초과합니다.\n\n  - 발송할 문자 개수 = %d\n  - "
                                     "남은 발송허용수 = %d\n    (발송한도수 = %d, 발송한 수 = %d)";
    m_deps.ui.MessageBox(StringFormat(format, static_cast<int>(nRecipients), nRemain < 0 ? 0 : nRemain,
                                      line->nSmsCount_SendLimit, line->nSmsCount_Sent),
                         kProductTitle, IServiceUi::MsgBoxKind::Information);
    return kSmsSendOverQuota;
}

// Common end of a failed step: it hands the code back so that a caller can end the progress, tell
// the user and return in one statement. It shows a box each time, so a caller that gets a code
// from a helper using it returns that code without another box.
int CSmsSendService::Fail(int code, const std::string &text)
{
    // The progress ends before the box: left up, it would stand behind the
    // box with a count the send never reached.
    EndProgress(false);
    m_deps.ui.MessageBox(text, kProductTitle, IServiceUi::MsgBoxKind::Information);
    return code;
}

// Runs the function only when a progress view exists, so the send steps need no null checks of
// their own when there are no windows.
void CSmsSendService::Progress(const std::function<void(ISmsProgressView &)> &fn)
{
    if (m_pSmsProgressDlg)
        fn(*m_pSmsProgressDlg);
}

// Ends the display and, when asked, lets the view go. After a failure the view object is kept and
// the next BatchSend begins it again; after a complete send it is destroyed.
void CSmsSendService::EndProgress(bool bDestroy)
{
    Progress([](ISmsProgressView &p) { p.End(); });
    if (bDestroy)
        m_pSmsProgressDlg.reset();
}

// Empties what the control holds from the group before. Without it, numbers already served would
// be sent to again with the next group.
int CSmsSendService::ClearRecipients(SmsKind kind, bool bReserved)
{
    const int32_t nRet = m_deps.tellane.RemoveAllRecvPhone();
    WriteLog("CHalvickDlg::Tellane_RemoveAllRecvPhone() nRet=%d", nRet);
    if (nRet != kTellaneResultOk)
        return Fail(kSmsSendClearFailed,
                    StringFormat("%s\n착신(상대방) 전화번호 초기화 실패.\n\n에러번호 = %d (%d)",
                                 bReserved ? kReserveFailed : kSendFailed, kSmsSendClearFailed, nRet));
    // Attachments are cleared for each group as well, which is why BatchSend attaches the pictures
    // again before every picture send. Scheduled sends pass Short and never come here.
    if (kind == SmsKind::Picture) {
        const int32_t nFiles = m_deps.tellane.RemoveAllMmsFile();
        WriteLog("CHalvickDlg::Tellane_RemoveAllMmsFile() nRet=%d", nFiles);
        if (nFiles != kTellaneResultOk)
            return Fail(kSmsSendClearFailed,
                        StringFormat("%s\n첨부파일 초기화 실패.\n\n에러번호 = %d (%d)", kSendFailed,
                                     kSmsSendClearFailed, nFiles));
    }
    return kSmsSendOk;
}

// Hands the files to the control in list order and stops at the first failure. It runs once per
// group, so a file deleted during a long send stops the later groups after the earlier ones have
// gone out.
int CSmsSendService::AttachPictures(const std::vector<std::string> &listFile)
{
    for (const std::string &path : listFile) {
        // Only a missing file stops here; any other trouble opening it is the
        // control's to judge.
        if (FILE *f = std::fopen(path.c_str(), "rb"))
            std::fclose(f);
        else if (errno == ENOENT)
            return Fail(kSmsSendFileMissing,
                        StringFormat("첨부한 '%s'파일을 찾을 수 없습니다.\n첨부한 경로에 파일이 존재하는지 확인 바랍니다.",
                                     path.c_str()));
        const int32_t nRet = m_deps.tellane.SetMmsFile(path);
        WriteLog("CHalvickDlg::Tellane_SetMmsFile() %s nRet=%d", path.c_str(), nRet);
        if (nRet != kTellaneResultOk)
            return Fail(kSmsSendAttachFailed,
                        StringFormat("그림 첨부에 실패했습니다.\n\n에러번호 = %d (%d)", kSmsSendClearFailed, nRet));
    }
    return kSmsSendOk;
}

// Sends the text to the recipients now set in the control; they must have been set since the last
// clear. Long and picture messages share one call, and the attachments set before it are what
// tells them apart.
int CSmsSendService::SendBatch(SmsKind kind, const std::string &strCallerPhone, const std::string &strReplyPhone,
                               const std::string &strMsg)
{
    int32_t nRet = 0;
    if (kind == SmsKind::Short) {
        // Only the byte count of the text is logged, not the text itself.
        WriteLog("CHalvickDlg::Tellane_SendSMS() strCallerPhone=%s, strReplyPhone=%s, nMsgBytes=%zu",
                 strCallerPhone.c_str(), strReplyPhone.c_str(), strMsg.size());
        nRet = m_deps.tellane.SendSMS(strCallerPhone, strReplyPhone, strMsg);
        WriteLog("CHalvickDlg::Tellane_SendSMS() nRet=%d", nRet);
    } else {
        // The long-message call takes the reply number as both numbers.
        WriteLog("CHalvickDlg::Tellane_SendMMS() strReplyPhone=%s, nMsgBytes=%zu", strReplyPhone.c_str(),
                 strMsg.size());
        nRet = m_deps.tellane.SendMMS(strReplyPhone, strReplyPhone, strMsg);
        WriteLog("CHalvickDlg::Tellane_SendMMS() nRet=%d", nRet);
    }
    if (nRet == kTellaneResultOk)
        return kSmsSendOk;
    return Fail(kSmsSendRefused, StringFormat("%s\n\n에러번호 = %d (%d)\n", kSendFailed, kSmsSendClearFailed, nRet) +
                                     SendResultText(nRet, kind));
}

// The shared path of the three immediate sends. It returns at the first failure without undoing
// groups already sent; on success nSentCount equals the number of recipients.
int CSmsSendService::BatchSend(SmsKind kind, const std::string &strCallerPhone, const std::string &strMsg,
                               const std::vector<std::string> &listCallee, const std::vector<std::string> &listFile,
                               const std::string &strReplyPhone, int &nSentCount)
{
    nSentCount = 0;
    WriteLog("CHalvickDlg::%sSend() strCallerPhone=%s, strReplyPhone=%s, nCount=%zu", TextsOf(kind).name,
             strCallerPhone.c_str(), strReplyPhone.c_str(), listCallee.size());
    if (const int nQuota = CheckQuota(strCallerPhone, listCallee.size(), false); nQuota != kSmsSendOk)
        return nQuota;

    const KindTexts &texts = TextsOf(kind);
    const int nTotal = static_cast<int>(listCallee.size());
    // Created on first need, or reused when a failed send left it behind. Without windows it stays
    // null and the send runs without progress.
    if (!m_pSmsProgressDlg && m_views)
        m_pSmsProgressDlg = m_views->CreateSmsProgress();
    Progress([&](ISmsProgressView &p) { p.Begin(nTotal, texts.preparing, nSentCount); });

    int k = 0;
    for (const std::string &number : listCallee) {
        // Tested before k is raised, so it holds at the start of each group. With a group size of
        // 10, 25 recipients would clear at k = 0, 10 and 20.
        if (k % kSmsBatchSize == 0)
            if (const int nRet = ClearRecipients(kind, false); nRet != kSmsSendOk)
                return nRet;
        const int32_t nSet = m_deps.tellane.SetRecvPhone(number);
        WriteLog("CHalvickDlg::Tellane_SetRecvPhone() %s nRet=%d", number.c_str(), nSet);
        if (nSet != kTellaneResultOk)
            return Fail(kSmsSendRecipientFailed, StringFormat("%s\n착신(상대방) 전화번호 지정 실패.\n\n에러번호 = %d (%d)",
                                                              kSendFailed, kSmsSendClearFailed, nSet));
        ++k;
        // Tested after k is raised: a group goes out when it is full or when the list ends. In the
        // same example that is at 10, 20 and 25; with 20 recipients both conditions hold at the
        // last number and it is still sent once.
        if (k % kSmsBatchSize == 0 || k == nTotal) {
            Progress([&](ISmsProgressView &p) { p.SetText(texts.sending); });
            if (kind == SmsKind::Picture)
                if (const int nRet = AttachPictures(listFile); nRet != kSmsSendOk)
                    return nRet;
            if (const int nRet = SendBatch(kind, strCallerPhone, strReplyPhone, strMsg); nRet != kSmsSendOk)
                return nRet;
            Progress([&](ISmsProgressView &p) { p.SetText(texts.preparing); });
        }
        ++nSentCount;
        Progress([&](ISmsProgressView &p) { p.SetPosition(std::min(nSentCount, nTotal)); });
    }

    // The progress goes before the closing box, for the same reason as in Fail.
    EndProgress(true);
    if (kind == SmsKind::Picture) {
        int nResult = 0;
        // Leaves no pictures in the control after the send. The result is ignored because the
        // messages have already been accepted; a failure is only logged.
        Tellane_RemoveAllMmsFile(nResult);
    }
    m_deps.ui.MessageBox("문자발송 요청을 완료하였습니다.", kProductTitle, IServiceUi::MsgBoxKind::Information);
    return kSmsSendOk;
}

// Schedules the text for the recipients now set in the control. Unlike SendBatch it takes no kind:
// the text's CP949 length chooses between the long and the short call.
int CSmsSendService::ReserveBatch(const std::string &strCallerPhone, const std::string &strReplyPhone,
                                  const std::string &strMsg, const std::string &strReserveDateTime)
{
    int32_t nRet = 0;
    bool bOk = false;
    if (IsLongText(strMsg)) {
        nRet = m_deps.tellane.SendReserveLMS(strCallerPhone, strReplyPhone, strMsg, strReserveDateTime);
        WriteLog("CHalvickDlg::Tellane_SendReserveLMS() strReserveDateTime=%s, nRet=%d", strReserveDateTime.c_str(),
                 nRet);
        bOk = nRet == kTellaneResultOk;
    } else {
        const std::string answer =
            m_deps.tellane.SendReserveSMS(strCallerPhone, strReplyPhone, strMsg, strReserveDateTime);
        // The short call answers with text where the long one answers with a number, so it is
        // converted first; an unreadable answer becomes 0 and gets the request-failed explanation
        // below.
        nRet = ReadReserveAnswer(answer);
        WriteLog("CHalvickDlg::Tellane_SendReserveSMS() strReserveDateTime=%s, nRet=%d", strReserveDateTime.c_str(),
                 nRet);
        bOk = nRet >= kTellaneResultOk;
    }
    if (bOk)
        return kSmsSendOk;
    std::string text = StringFormat("%s\n\n에러번호 = %d (%d)\n", kReserveFailed, kSmsSendClearFailed, nRet);
    if (nRet == 0)
        text += "서버 요청 실패.\n\n(이 에러가 계속 발생하면 문자 발송 한도 건수가 초과하지 않았는지 관리자에게 문의 "
                "하십시오.\n한도가 초과한 경우에도 이 에러가 발생할 수 있습니다.)";
    return Fail(kSmsSendRefused, text);
}

// The scheduled counterpart of BatchSend, with the same grouping but no progress view. The time
// string is passed on as given, without a check here.
int CSmsSendService::SmsReserveSend(const std::string &strCallerPhone, const std::string &strSmsMsg,
                                    const std::vector<std::string> &listCalleePhone, const std::string &strReplyPhone,
                                    const std::string &strReserveDateTime, int &nSentCount)
{
    nSentCount = 0;
    WriteLog("CHalvickDlg::SmsReserveSend() strCallerPhone=%s, strReplyPhone=%s, nCount=%zu, strReserveDateTime=%s",
             strCallerPhone.c_str(), strReplyPhone.c_str(), listCalleePhone.size(), strReserveDateTime.c_str());
    if (const int nQuota = CheckQuota(strCallerPhone, listCalleePhone.size(), true); nQuota != kSmsSendOk)
        return nQuota;

    const int nTotal = static_cast<int>(listCalleePhone.size());
    std::string strGroupKey;
    int k = 0;
    for (const std::string &number : listCalleePhone) {
        if (k % kSmsBatchSize == 0)
            if (const int nRet = ClearRecipients(SmsKind::Short, true); nRet != kSmsSendOk)
                return nRet;
        const int32_t nSet = m_deps.tellane.SetRecvPhone(number);
        WriteLog("CHalvickDlg::Tellane_SetRecvPhone() %s nRet=%d", number.c_str(), nSet);
        if (nSet != kTellaneResultOk)
            return Fail(kSmsSendRecipientFailed,
                        StringFormat("%s\n착신(상대방) 전화번호 지정 실패.\n\n에러번호 = %d (%d)", kReserveFailed,
                                     kSmsSendClearFailed, nSet));
        ++k;
        // Goes on collecting numbers until the group is full or the list ends; what follows runs
        // once per group.
        if (k % kSmsBatchSize != 0 && k != nTotal)
            continue;
        if (const int nRet = ReserveBatch(strCallerPhone, strReplyPhone, strSmsMsg, strReserveDateTime);
            nRet != kSmsSendOk)
            return nRet;
        // Read right after the group is accepted and before the next one is scheduled, so that the
        // numbers belong to this group.
        const std::vector<std::string> logNos = m_deps.reservedSmsLogNos();
        // The size of the group just sent: the full size, or the remainder for a shorter last one.
        // With a group size of 10 and 25 recipients this gives 10, 10 and 5. A count that does not
        // fit is logged, and the numbers are stored all the same.
        const int nExpected = k % kSmsBatchSize == 0 ? kSmsBatchSize : nTotal % kSmsBatchSize;
        if (static_cast<int>(logNos.size()) != kSmsBatchSize && static_cast<int>(logNos.size()) != nExpected)
            WriteLog("CHalvickDlg::SmsReserveSend() ERROR. 수신번호 문자번호 개수 불일치. nCount=%zu", logNos.size());
        if (!logNos.empty()) {
            // The first message number of the first group that reports any becomes the key for the
            // whole send, so later groups are stored under the same key.
            if (strGroupKey.empty())
                strGroupKey = logNos.front();
            m_deps.storeReserveBatch(strGroupKey, logNos);
        }
        ++nSentCount;
    }
    // The completion box is not shown here: the method returns first, and OnTimer_ReserveSendDone
    // shows it when the timer fires.
    m_deps.ui.SetTimer(TIMER_SMS_RESERVE_DONE, kSmsReserveDoneDelayMs);
    return kSmsSendOk;
}

void CSmsSendService::OnTimer_ReserveSendDone()
{
    // Stopped before the box opens, so that the timer cannot fire again while the user leaves the
    // box open.
    m_deps.ui.KillTimer(TIMER_SMS_RESERVE_DONE);
    m_deps.ui.MessageBox("예약문자발송 요청을 완료하였습니다.", kProductTitle, IServiceUi::MsgBoxKind::Information);
}

// Reports twice: the return value says whether the clearing worked, and nResult carries the
// control's own result, or 0 on success. It shows no box, so the caller decides what the user
// sees.
int CSmsSendService::Tellane_RemoveAllMmsFile(int &nResult)
{
    nResult = 0;
    const int32_t nRet = m_deps.tellane.RemoveAllMmsFile();
    if (nRet == kTellaneResultOk)
        return 0;
    WriteLog("CHalvickDlg::Tellane_RemoveAllMmsFile() nRet=%d", nRet);
    nResult = nRet;
    return kSmsSendClearFailed;
}

// Sends one of three prepared thank-you texts to a single number, from the first of the user's
// lines that may send messages.
void CSmsSendService::SmsThankSend(int nIndex, const std::string &strPeerPhone)
{
    WriteLog("CHalvickDlg::SmsThankSend() nIndex=%d, strPeerPhone=%s", nIndex, strPeerPhone.c_str());
    // The cast rejects negative indexes with the same test, since -1 becomes the largest unsigned
    // value. Only 0, 1 and 2 pass.
    if (static_cast<unsigned>(nIndex) > 2)
        return;
    const CUserPhone_Info_Data *line = nullptr;
    for (const auto &p : m_deps.userPhones().m_listData)
        if (p->nPermitSmsSend == 1) {
            line = p.get();
            break;
        }
    if (!line) {
        m_deps.ui.MessageBox("문자발송에 실패했습니다.\n문자 발송 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.",
                             kProductTitle, IServiceUi::MsgBoxKind::Information);
        return;
    }
    const CSmsThankTemplateData *tpl = m_deps.thankTemplate(nIndex);
    if (!tpl) {
        WriteLog("CHalvickDlg::SmsThankSend() WARN. 감사문자 템플릿 없음. 발송하지 않음. nIndex=%d", nIndex);
        return;
    }
    // Copies: the quota check reloads the lines, which replaces the record.
    const std::string strCaller = line->strHVPhone;
    const std::string strReply = line->strUserPhone;
    const std::string strBody = tpl->m_strBody;
    int nSent = 0;
    const int nRet = IsLongText(strBody) ? LmsSend(strCaller, strBody, {strPeerPhone}, strReply, nSent)
                                         : SmsSend(strCaller, strBody, {strPeerPhone}, strReply, nSent);
    // On failure the send has already shown its box, so nothing more is done here.
    if (nRet == kSmsSendOk && nSent > 0) {
        // Fetches as many sent messages as were just sent, before the log view reloads, so that
        // the view can find the new one.
        m_deps.downloadSmsLog(kSmsKindSent, nSent);
        if (m_views)
            m_views->SmsLogView_ReloadData();
    }
}

void CSmsSendService::WriteLog(const char *format, ...)
{
    // The arguments pass unchecked through a va_list, so each must match its format: strings as
    // c_str(), sizes with %zu.
    va_list args;
    va_start(args, format);
    m_deps.log.VWriteF(format, args);
    va_end(args);
}
