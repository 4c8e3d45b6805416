// The message event of the operator control (MMS): a message received on
// one of the user's lines is stored (or, when the service blocked it, kept
// only among the blocked messages) before its popup shows; the delivery
// result of a sent message changes its stored state and the conversation
// window's bubble. Owned by CTellaneService, which forwards the event. Main
// thread only.
#pragma once

#include "ICallEventViews.h"
#include "ICidPopups.h"
#include "IServiceUi.h"
#include "UnusableAnswerTries.h"

#include <cstdint>
#include <string>

class CDailyLog;
class CQDBManager;
class CTellaneService;

extern const char *const kWithheldSenderText;

// The stored state of a sent message for the service's delivery result;
// results the service does not name leave the current state.
int SmsStateForSendResult(int nResult, int nCurrentState);

class CSmsEventHandler {
public:
    // Every reference outlives the handler.
    CSmsEventHandler(CTellaneService &owner, IServiceUi &ui, CQDBManager &db, CDailyLog &log);
    CSmsEventHandler(const CSmsEventHandler &) = delete;
    CSmsEventHandler &operator=(const CSmsEventHandler &) = delete;

    // Null shows nothing (headless runs).
    void SetWindows(ICidPopups *popups, ICallEventViews *views);

    void OnEvent_Tellane_MMS(const std::string &sCaller, const std::string &sCallee, const std::string &sMessage,
                             const std::string &sSlSeqno, int16_t nType, const std::string &sResult, int16_t nMode);
    void Event_Tellane_RecvMsg(const std::string &sCaller, const std::string &sCallee, const std::string &sSlSeqno,
                               int16_t nType, const std::string &sMessage);
    void Event_Tellane_SendMsg(const std::string &sCaller, const std::string &sCallee, const std::string &sSlSeqno,
                               int16_t nType, const std::string &sMessage, const std::string &sResult);

    // Fetches again each received message that is owed (a popup showed it,
    // but neither its fetch nor the reload after it was answered) and
    // stores it as its event would have; a message the service answers it
    // does not hold is owed no longer. One whose answer could not be used is
    // passed by and asked for again at the next login, at most
    // kUnusableAnswerLogins times (UnusableAnswerTries.h). False when the
    // service did not answer (the rest are then not asked for).
    bool ReadAgainOwedMessages();
    // A new login: the messages whose answer could not be used are asked for
    // again.
    void NewSessionTries() { m_owedTries.NewSession(); }

private:
    // No longer owed, nor counted.
    void Settle(int64_t llNo);
    // Among the blocked messages when the service blocked it.
    void StoreReceived(const CSmsLogTbData &rec);
    // The service did not answer for the message, and the reload did not
    // bring it: it is owed (the session's gap ReceivedMessages).
    void OweUnlessStored(int64_t llNo);
    // The open conversation window shows this peer on this line (or on any
    // line) and is not showing search results.
    bool ChatShows(const std::string &strPeer, const std::string &strUserPhone);
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    CTellaneService &m_owner;
    IServiceUi &m_ui;
    CQDBManager &m_db;
    CDailyLog &m_log;
    ICidPopups *m_popups;
    ICallEventViews *m_views;
    CUnusableAnswerTries m_owedTries{"OWED_RECV_SMS", "TRIES"};
};
