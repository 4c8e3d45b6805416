#include "CSmsEventHandler.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "CallEventSupport.h"
#include "OwedReceivedMessages.h"
#include "ServiceUiIds.h"
#include "SessionGaps.h"
#include "daily_log.h"
#include "text_util.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>

const char *const kWithheldSenderText = "발신번호 표시 제한";

namespace {

constexpr int kSmsLogRefreshMs = 200;
constexpr int kSmsKindReceived = 3;
constexpr int16_t kMmsModeSent = 1;
constexpr int16_t kMmsModeReceived = 2;
constexpr int kSmsTypeLong = 2;

// The number is compared too, so a lookup that ends without error but leaves the record unfilled
// does not count as stored.
bool InHistory(CQDBManager &db, int64_t llNo)
{
    CSmsLogTbData stored;
    return db.SmsLog_Get(llNo, stored) == DBRET_OK && stored.m_llSmsLogNo == llNo;
}

bool EqualsIgnoringCase(const std::string &a, const std::string &b)
{
    // Texts of different length are unequal, since both ends are given. The unsigned char
    // parameters matter: std::tolower is undefined for negative values, which bytes above 127
    // could otherwise produce.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// Translates a send result into the state kept with the message. An unlisted code changes nothing:
// a message at 2200 that gets 555 stays at 2200.
int SmsStateForSendResult(int nResult, int nCurrentState)
{
    switch (nResult) {
    case 0:
        return 2000;
    case 200:
    case 1000:
        return 2200;
    case 900:
        return 2900;
    case 901:
    case 902:
        return 2901;
    default:
        return nCurrentState;
    }
}

CSmsEventHandler::CSmsEventHandler(CTellaneService &owner, IServiceUi &ui, CQDBManager &db, CDailyLog &log)
    : m_owner(owner), m_ui(ui), m_db(db), m_log(log), m_popups(&NoCidPopups()), m_views(&NoCallEventViews())
{
}

// Passing null detaches a window. The pointers are kept as they are, so a window must be detached
// here before it is destroyed.
void CSmsEventHandler::SetWindows(ICidPopups *popups, ICallEventViews *views)
{
    m_popups = popups ? popups : &NoCidPopups();
    m_views = views ? views : &NoCallEventViews();
}

void CSmsEventHandler::OnEvent_Tellane_MMS(const std::string &sCaller, const std::string &sCallee,
                                           const std::string &sMessage, const std::string &sSlSeqno, int16_t nType,
                                           const std::string &sResult, int16_t nMode)
{
    // The text is the user's correspondence: only its length goes to the log.
    WriteLog("CHalvickDlg::OnEvent_Tellane_MMS() sCaller=%s, sCallee=%s, sSlSeqno=%s, nType=%d, sResult=%s, "
             "nMode=%d, nMessageLength=%zu",
             sCaller.c_str(), sCallee.c_str(), sSlSeqno.c_str(), nType, sResult.c_str(), nMode, sMessage.size());
    // Any mode other than these two ends here with nothing but the log line.
    if (nMode == kMmsModeSent)
        Event_Tellane_SendMsg(sCaller, sCallee, sSlSeqno, nType, sMessage, sResult);
    else if (nMode == kMmsModeReceived)
        Event_Tellane_RecvMsg(sCaller, sCallee, sSlSeqno, nType, sMessage);
}

// Tells whether the open conversation is the one between this peer and this number of the user.
// The order of the arguments matters, as only the peer's number is formatted before it is
// compared.
bool CSmsEventHandler::ChatShows(const std::string &strPeer, const std::string &strUserPhone)
{
    const std::optional<SmsChatPeer> chat = m_views->SmsChat_Peer();
    if (!chat || chat->bSearchMode || !EqualsIgnoringCase(chat->strPeerPhone, FormatPhoneNumber(strPeer)))
        return false;
    // A conversation without a number of the user's own matches whichever line the message belongs
    // to.
    if (chat->strUserPhone.empty() || EqualsIgnoringCase(chat->strUserPhone, strUserPhone))
        return true;
    // A line goes by two numbers: a received message names its operator
    // number, a sent one's result the number the peer sees.
    const CUserPhone_Info_Data *line = m_owner.GetUserPhoneInfo(chat->strUserPhone);
    // Two numbers belong together when both lookups return the same entry, compared by address.
    // The null test keeps two unknown numbers from matching each other.
    return line && line == m_owner.GetUserPhoneInfo(strUserPhone);
}

void CSmsEventHandler::Event_Tellane_RecvMsg(const std::string &sCaller, const std::string &sCallee,
                                             const std::string &sSlSeqno, int16_t nType, const std::string &sMessage)
{
    WriteLog("CHalvickDlg::Event_Tellane_RecvMsg() sCaller=%s, sCallee=%s, sSlSeqno=%s, nType=%d, sMessage=[생략..]",
             sCaller.c_str(), sCallee.c_str(), sSlSeqno.c_str(), nType);
    const std::optional<int64_t> no = ReadEventRecordNo(sSlSeqno);
    if (!no) {
        WriteLog("CHalvickDlg::Event_Tellane_RecvMsg() WARN. 문자번호가 올바르지 않아 버림.");
        return;
    }
    const int64_t llNo = *no;

    std::string strCallee = sCallee;
    int nUserPhoneState = -1;
    std::string strForwardPhone;
    // For a number that is not one of the user's lines the state stays -1, the forwarding number
    // empty and the callee as the event gave it.
    if (const CUserPhone_Info_Data *line = m_owner.GetUserPhoneInfo(sCallee)) {
        nUserPhoneState = line->nUserPhoneState;
        strForwardPhone = line->strForwardPhone;
        strCallee = UserLineNumber(strCallee, line);
    }

    CSmsLogTbData rec;
    int nErrDetail = 0;
    const int nRet = m_owner.SmsRetrieval().Tellane_GetSms_forRecvSms(llNo, rec, &nErrDetail);
    WriteLog("CHalvickDlg::Event_Tellane_RecvMsg() Tellane_GetSms_forRecvSms()=%d, nErrDetail=%d, llSmsLogNo=%lld, "
             "nBlock=%d",
             nRet, nErrDetail, static_cast<long long>(rec.m_llSmsLogNo), rec.m_nBlock);

    std::string strSmsTime;
    // A number of 0 means the message was not fetched. The popup still appears in that case, with
    // the event's text and an empty time.
    if (rec.m_llSmsLogNo == 0) {
        m_owner.CallLog().Download_SmsLogAll(kSmsKindReceived);
        // A service that answered holds no such message: nothing is owed.
        if (nErrDetail != 0)
            OweUnlessStored(llNo);
    } else {
        StoreReceived(rec);
        // A blocked message is stored, but reaches neither the conversation nor the popup, and no
        // list refresh is set.
        if (rec.m_nBlock > 0)
            return;
        strSmsTime = rec.m_strSmsTime;
    }

    const std::string strCaller = ApplyWithheldNumber(sCaller, kWithheldSenderText);
    bool bPictures = false;
    // Only the long type can carry pictures, and the popup's kind depends on what was actually
    // fetched: a long message with an empty picture list is announced as a plain one.
    if (rec.m_nSmsType == kSmsTypeLong) {
        if (!rec.m_pMmsDataList)
            rec.m_pMmsDataList = std::make_unique<std::vector<_MMS_DATA>>();
        m_owner.BlockReserve().Tellane_GetMmsData(rec.m_llSmsLogNo, *rec.m_pMmsDataList);
        bPictures = !rec.m_pMmsDataList->empty();
    }
    if (ChatShows(rec.m_strCallerPhone, rec.m_strCalleePhone))
        m_views->SmsChat_AddRecvMessage(rec);
    // rec is local and passed by address, so the popup must copy whatever it needs beyond this
    // call.
    m_popups->RecvCid_Sms(bPictures ? CIDKIND_MMS : CIDKIND_SMS, strCaller, strCallee, llNo, strSmsTime, sMessage,
                          nUserPhoneState, strForwardPhone, &rec);
    m_ui.SetTimer(TIMER_REFRESH_SMSLOG, kSmsLogRefreshMs);
}

// Shared by the live event and the later reading of owed messages. A block value above 0 selects
// the blocked log instead of the history; a failed write is logged and not reported to the caller.
void CSmsEventHandler::StoreReceived(const CSmsLogTbData &rec)
{
    if (rec.m_nBlock > 0) {
        const int nAdd = m_db.SmsBlockedLog_Add(rec);
        if (nAdd != DBRET_OK)
            WriteLog("CHalvickDlg::Event_Tellane_RecvMsg() SmsBlockedLog_Add() 실패(-10 차단문자아님, -100 SQL에러). "
                     "nRet=%d",
                     nAdd);
        return;
    }
    const int nAdd = m_db.SmsLog_Add(rec);
    if (nAdd != DBRET_OK)
        WriteLog("CHalvickDlg::Event_Tellane_RecvMsg() SmsLog_Add() 실패. nRet=%d", nAdd);
}

void CSmsEventHandler::OweUnlessStored(int64_t llNo)
{
    // The history download requested just before may already have brought the message in.
    if (InHistory(m_db, llNo))
        return;
    // False means the number could not be noted by itself; the gap then covers the whole history
    // instead of this one message.
    if (OweReceivedMessage(m_db, llNo)) {
        WriteLog("[WARN] CHalvickDlg::Event_Tellane_RecvMsg() 문자를 받지 못함. 서비스가 응답하면 다시 읽음. "
                 "llSmsLogNo=%lld",
                 static_cast<long long>(llNo));
        m_owner.Gaps().Note(SessionGap::ReceivedMessages, false);
        return;
    }
    // Too many to keep one by one: the whole history is read again.
    WriteLog("[WARN] CHalvickDlg::Event_Tellane_RecvMsg() 문자를 받지 못함. 서비스가 응답하면 문자내역 전체를 다시 "
             "읽음. llSmsLogNo=%lld",
             static_cast<long long>(llNo));
    m_owner.Gaps().Note(SessionGap::SmsHistoryAll, false);
}

// Returns false only when the service is away again, which leaves the current number and those
// after it owed. With 5, 6 and 7 owed, where 5 is already stored, 6 gets an unusable answer and 7
// finds the service away, 5 is settled, 6 has one more try counted and 7 stays untouched.
bool CSmsEventHandler::ReadAgainOwedMessages()
{
    const std::vector<int64_t> owed = OwedReceivedMessages(m_db);
    // Drops the try counts of numbers that are no longer owed before any count is consulted.
    m_owedTries.KeepOnly(m_db, owed);
    for (const int64_t llNo : owed) {
        if (InHistory(m_db, llNo)) {
            Settle(llNo);
            continue;
        }
        if (!m_owedTries.MayAsk(m_db, llNo))
            continue;
        CSmsLogTbData rec;
        int nErrDetail = 0;
        m_owner.SmsRetrieval().Tellane_GetSms_forRecvSms(llNo, rec, &nErrDetail);
        WriteLog("CHalvickDlg::ReadAgainOwedMessages() llSmsLogNo=%lld, nErrDetail=%d, nBlock=%d",
                 static_cast<long long>(llNo), nErrDetail, rec.m_nBlock);
        // Number 0 with detail 0 is a real answer, namely that the service has no such message. It
        // passes this test and is settled below without anything being stored.
        if (rec.m_llSmsLogNo == 0 && nErrDetail != 0) {
            if (ReadAgainMayHelp(nErrDetail))
                // The service is away again: the rest waits for its return.
                return false;
            // The other messages are read all the same.
            if (m_owedTries.Count(m_db, llNo) == UnusableAnswer::Left) {
                WriteLog("[WARN] CHalvickDlg::ReadAgainOwedMessages() %d번의 로그인에서 서버 응답을 쓸 수 없어 "
                         "받지 못한 문자로 둠. llSmsLogNo=%lld",
                         kUnusableAnswerLogins, static_cast<long long>(llNo));
                // The tries are used up, so the number is given up; otherwise it would be asked
                // for at each login without end.
                Settle(llNo);
            } else {
                WriteLog("[WARN] CHalvickDlg::ReadAgainOwedMessages() 서버 응답을 쓸 수 없음. 다음 로그인에 다시 "
                         "읽음. llSmsLogNo=%lld",
                         static_cast<long long>(llNo));
            }
            continue;
        }
        if (rec.m_llSmsLogNo != 0)
            StoreReceived(rec);
        Settle(llNo);
    }
    // What is left was asked for in this session already: the next login
    // asks again.
    return true;
}

// Clears the owed entry and its try count together, so that no old count is left should the same
// number be owed again.
void CSmsEventHandler::Settle(int64_t llNo)
{
    ReceivedMessageSettled(m_db, llNo);
    m_owedTries.Settled(m_db, llNo);
}

void CSmsEventHandler::Event_Tellane_SendMsg(const std::string &sCaller, const std::string &sCallee,
                                             const std::string &sSlSeqno, int16_t nType, const std::string &sMessage,
                                             const std::string &sResult)
{
    WriteLog("CHalvickDlg::Event_Tellane_SendMsg() sCaller=%s, sCallee=%s, sSlSeqno=%s, nType=%d, sResult=%s, "
             "nMessageLength=%zu",
             sCaller.c_str(), sCallee.c_str(), sSlSeqno.c_str(), nType, sResult.c_str(), sMessage.size());
    const std::optional<int64_t> no = ReadEventRecordNo(sSlSeqno);
    const std::optional<int> result = ReadEventInt(sResult);
    // Both values must be readable: without the number there is no message to find, without the
    // result no state to set.
    if (!no || !result) {
        WriteLog("CHalvickDlg::Event_Tellane_SendMsg() WARN. 문자번호나 결과가 올바르지 않아 버림.");
        return;
    }
    CSmsLogTbData rec;
    // The return code is not consulted; the number in the record shows whether the message was
    // found. The extra test for 0 below is needed because an unfilled record has number 0 and
    // would match an event numbered 0.
    m_db.SmsLog_Get(*no, rec);
    // A message that is not stored has no state to change.
    if (rec.m_llSmsLogNo == *no && *no != 0) {
        // The stored state is the translated code, while the conversation page further down
        // receives the raw result.
        rec.m_nSmsResult = SmsStateForSendResult(*result, rec.m_nSmsResult);
        m_db.SmsLog_Mod(rec);
    }
    // Which side a sent message's result names as the caller differs between
    // the control's readings: the open conversation with either party gets
    // it. The page changes only the bubble of that message number.
    if (ChatShows(sCaller, sCallee) || ChatShows(sCallee, sCaller))
        m_views->SmsChat_RefreshMessageResult(*no, *result);
}

void CSmsEventHandler::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}
