// What the caller popups' buttons and page elements do, once for both popup
// classes: each command takes the popup's facts, decides, and asks the
// program through ICidPopupActions. Boxes belong to the window that raises
// them, so a command that needs one returns what the window is to show.
// No toolkit here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCallMemoTbData;
class CQDBManager;
class ICidPopupActions;

// What a command needs to know of one popup, read from either class's data.
struct CidPopupFacts {
    int nCidKind = 0;
    std::string strCallerPhone;
    std::string strCalleePhone;
    int64_t llLogNo = 0;
    std::string strLogTime;
    // The party as the compose panel and a new memo's title name it.
    std::string strPeerLabel;
    int nAgType = 0;
    int64_t llArNo = 0;

    bool IsOutgoing() const;
    bool IsAiMemo() const;
    // The other party: the callee of an outgoing call, the caller otherwise.
    const std::string &PeerPhone() const;
};

// The HTML popup's label of the party: "name(dashed number)" with the name
// isolated, or the dashed number alone without a name.
std::string CidPeerLabel(const std::string &strName, const std::string &strPeerPhone);

// Where a history button leads: the call-history page's log kind and the
// keyword searched there.
struct CidHistorySearch {
    int nLogKind = 0;
    std::string strKeyword;
    bool operator==(const CidHistorySearch &) const = default;
};
// The recordings of the party (kind 5).
CidHistorySearch CidRecordHistorySearch(const CidPopupFacts &facts);
// The AI memos of the caller (kind 6).
CidHistorySearch CidAiMemoHistorySearch(const CidPopupFacts &facts);

// What the memo editor opens with: the call's linked memo (number above 0)
// with its own title and time, or a new memo titled after the party at the
// call's time.
struct CidMemoEditorArgs {
    int64_t llCallMemoNo = 0;
    int64_t llCallLogNo = 0;
    std::string strCallTitle;
    std::string strCallTime;
    bool operator==(const CidMemoEditorArgs &) const = default;
};
CidMemoEditorArgs CidMemoEditorFor(const CidPopupFacts &facts, const CCallMemoTbData &linked);

// The user's lines as the back-to-normal button looks them up.
struct CidLineNumbers {
    std::string strUserPhone;
    std::string strHVPhone;
};
// The position of the first line whose own or operator number is the
// callee; the number of lines when none is (a command of no line).
size_t CidNormalStateLineIndex(const std::vector<CidLineNumbers> &lines, const std::string &strCalleePhone);
std::string CidNormalStateQuestion(const std::string &strCalleePhone);
inline constexpr const char *kCidNormalStateToast = "통화설정 상태가 '정상통화'로 변경되었습니다.";
inline constexpr int kCidNormalStateToastWidth = 260;
inline constexpr int kCidNormalStateToastHeight = 40;
inline constexpr int kCidNormalStateToastMs = 5000;

// The line and source a recording request names: the callee and 2 for an
// incoming call, the caller and 1 for an outgoing one.
struct CidRecordTarget {
    std::string strLinePhone;
    int nSource = 0;
    bool operator==(const CidRecordTarget &) const = default;
};
CidRecordTarget CidRecordTargetOf(const CidPopupFacts &facts);

// What a recording request's result does to the popup and the list.
enum class CidRecordButton { Keep, Start, Stop, Hidden };
enum class CidRecordMarker { Keep, Start, Stop };
struct CidRecordOutcome {
    int nRecordStatus = -2;  // -2 keep, else the popup's new status (1 recording, 0 stopped)
    CidRecordButton button = CidRecordButton::Keep;
    CidRecordMarker marker = CidRecordMarker::Keep;
    int nListState = -1;     // -1 leave the list alone, else its record state
    std::string strMessage;  // a box to show, empty for none
    bool bTopMost = false;
    bool operator==(const CidRecordOutcome &) const = default;
};
inline constexpr const char *kCidRecordQuotaText =
    "저장 가능한 레코딩 건수가 부족합니다.\n저장 건수 확보 후 이용하시기 바랍니다.";
// bStop: the request was a stop; bHtml: the HTML popup, which also moves its
// recording marker and hides its button when no storage is left either way.
CidRecordOutcome DecideCidRecordResult(bool bStop, int nResult, bool bHtml);

class CCidPopupCommands {
public:
    // actions and db outlive the commands.
    CCidPopupCommands(ICidPopupActions &actions, CQDBManager &db) : m_actions(actions), m_db(db) {}

    ICidPopupActions &Actions() { return m_actions; }

    void OpenAddressEntry(const CidPopupFacts &facts);
    // 전화하기: the main window forward, then the call.
    void CallBack(const CidPopupFacts &facts);
    // 문자보내기: the main window forward, then the compose panel.
    void Compose(const CidPopupFacts &facts);
    // The party's call memos on the call-memo page.
    void CallMemos(const CidPopupFacts &facts);
    // 전체메모: the party's call memos; an AI-memo popup leads to its AI
    // memos instead.
    void AllMemos(const CidPopupFacts &facts);
    // 메모하기: the memo editor on the call's memo or a new one.
    void WriteMemo(const CidPopupFacts &facts);
    // 전체문자 (keyword: the number searched).
    void AllMessages(const std::string &strKeyword);
    // 레코딩 이력 and the AI-memo history.
    void RecordHistory(const CidPopupFacts &facts);
    void AiMemoHistory(const CidPopupFacts &facts);
    // 메모확인: the transcript window.
    void ShowTranscript(const CidPopupFacts &facts);
    void OpenConversation(int64_t llSmsLogNo);
    // 정상통화로 변경하기 after the user said yes: the line's state, and the
    // toast when it changed; true then (the popup tells its manager).
    bool SetLineNormal(const CidPopupFacts &facts);
    // 레코딩 시작/종료: the request by the popup's recording status (1 stops,
    // anything else starts), the list's record state, and what the popup
    // shows. strCallId is read from the history when empty (and then kept);
    // nothing is asked without one (bRequested false).
    struct RecordRun {
        bool bRequested = false;
        int nResult = 0;
        CidRecordOutcome outcome;
    };
    RecordRun RecordStartStop(const CidPopupFacts &facts, std::string &strCallId, int nRecordStatus, bool bHtml);

private:
    ICidPopupActions &m_actions;
    CQDBManager &m_db;
};
