// The HTML caller popup's data and decisions, without wx: which alarm and
// page an event gives, how an outgoing call's alarm moves, and the page
// function with its arguments for the popup's kind.
#pragma once

#include "web_text.h"

#include <cstdint>
#include <string>
#include <vector>

class CCallMemoTbData;

struct CidHtmlPopupData {
    uint64_t nPopupId = 0;
    int nIsInit = 1;
    int nSameAlarmCount = 0;
    int nCidSizeFlag = 1;
    int nCidKind = 0;
    int64_t llLogNo = 0;
    std::string strLogTime;
    int nCallResult = 0;
    std::string strCallerPhone;
    std::string strCalleePhone;
    std::vector<std::string> arrRepeatGuide, arrRepeatMent, arrRepeatImage;
    bool bHasRepeatGuide = false, bHasRepeatMent = false, bHasRepeatImage = false;
    int nCallStepInterval = 0;
    int nIsCustomMent = 0;
    std::string strCallId;
    int nRecordFlag = 0;
    int nRecordUsed = 0;
    int nRecordStatus = -1;
    bool bStayFinished = false;
    int nPageId = 0;
    std::string strAlarmType = "call_incomming";
    int nIsCallerInfoIcon = 0;
    int nAgType = 0;
    int64_t llArNo = 0;
    std::string strCallerInfo_Name, strCallerInfo_Company, strCallerInfo_Team, strCallerInfo_Title;
    std::string strCallMemo_Caption, strCallMemo_Time, strCallMemo_Memo;
    std::string strCallMemo_InsTime = "2201-01-01 00:00:00";
    int nIsCallMemo_ListBtn = 0, nIsCallMemo_LeftBtn = 0, nIsCallMemo_RightBtn = 0;
    int nIsAiMemoSyncRecord = 0;
    std::string strKindProfile_Dept, strKindProfile_Name;
    std::string strMessage;
    int nAutoCloseTime = 0;
    bool bCallTermActive = false;
    int nCallTermExecTime = 0;
    int nCallTermNotiTime = 0;
    // 1 when the callee's line is in the absence announcement (state 3).
    int nCalleeLineAbsent = 0;
    // The alarm and result the page was loaded for: its first fill shows
    // them, later events change the page from there.
    std::string strPageAlarmType;
    int nPageCallResult = 0;

    bool IsOutgoing() const;
    // The page is about to load for the popup as it is now.
    void KeepPageState();
    const std::string &PeerPhone() const;
};

// The page file of an alarm page id ("cid/697.html"); empty for an unknown id.
std::string CidHtmlPagePath(int nPageId);

struct CidHtmlAlarm {
    std::string strAlarmType; // empty: keep the popup's
    int nPageId = 0;          // 0: keep the popup's
    int nAutoCloseMs = 0;
    bool bDeleteRinging = false;  // delete (1, 201)
    bool bDeleteAiMemoCalls = false; // delete (1, 102) and (1, 201)
};

// The alarm of an incoming, outgoing or AI-memo event. calleeLineState is
// the user's line's state (-1 when the callee is none of the lines).
CidHtmlAlarm DecideCidHtmlAlarm(int nCidKind, int nCallResult, int nCalleeLineState, int nCidAutoClose,
                                int nCidPopupTime);

struct CidSendStep {
    std::string strAlarmType;   // empty: keep the popup's
    bool bCallStart = false;    // put the page into its call view first
    bool bCloseCallEndWindows = false;
    int nRecordButton = 0;      // 0 leave it, 2 show it, -1 hide it
};

// How an outgoing call's alarm moves with its results; stayFinished is the
// popup's flag that the first 200 was shown.
CidSendStep AdvanceCidSendAlarm(int nCallResult, bool &bStayFinished, int nRecordFlag);

// The guide, announcement or image list as one text for the page: the
// elements joined with "|"; lineBreaks turns every CR LF into "<br>".
std::string JoinCidPhrases(const std::vector<std::string> &items, bool lineBreaks);

struct CidPageCall {
    std::string function;
    std::vector<PageArg> args;
};

// The kind's page call ("funcShow_...") with its arguments; an empty
// function for a kind without a page.
CidPageCall BuildCidHtmlPageCall(const CidHtmlPopupData &data);
CidPageCall BuildCidRefreshMemoCall(const CidHtmlPopupData &data);

// An event has reached the popup: an outgoing call's alarm moves with its
// result (once per event, whether or not the page has loaded yet).
void AdvanceCidHtmlAlarm(CidHtmlPopupData &data);

// Every page call one fill or refresh of the popup makes, in order, from
// the popup's data as it is now; the result of calls[mainIndex] decides
// whether the page works. A fill made when the page has loaded late shows
// every event that came before it: an incoming call's page that has moved
// on since it was loaded (a missed call that ended meanwhile) is first
// shown what it was loaded for, then what came since, as event by event.
struct CidPagePlan {
    std::vector<CidPageCall> calls;
    size_t mainIndex = 0;
    bool closeCallEndWindows = false;
};
CidPagePlan PlanCidHtmlPage(const CidHtmlPopupData &data, bool init);

// One step of the memo pager ('L' the next newer memo, 'R' the next older
// one): first is the memo the step read (null when it read none: the
// pressed button hides), total every memo of the party, read how many the
// step found. The memo area's fields change; funcRefreshCallMemo shows them.
void ApplyCidHtmlMemoPage(CidHtmlPopupData &data, char direction, const CCallMemoTbData *first, int total,
                          int read);

// The record button's page function for SetRecordButton's state.
std::vector<std::string> CidRecordButtonFunctions(int nState);
