// What the history windows need of the program around them: the database,
// the log, the user's lines and class names, the service requests, the
// boxes, the progress window and the other windows a row command opens. The
// main window implements it; tests hand in their own.
#pragma once

#include "history_delete.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;
class CCallLogTbData;

struct HistoryLine {
    std::string strUserPhone;
    std::string strHVPhone;
    int nRecordSvcType = -1;
    int nRecordPermission = -1;
};

// A point on the screen, in pixels.
struct HistoryScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const HistoryScreenPoint &) const = default;
};

enum class HistoryBox { Information, Exclamation, Stop, Question, Plain };

class IHistoryHost : public IHistoryDeleteService {
public:
    virtual CQDBManager &Db() = 0;
    virtual CDailyLog &Log() = 0;
    virtual std::chrono::system_clock::time_point Now() = 0;

    virtual std::vector<HistoryLine> Lines() = 0;
    // Refreshes the user's lines from the service.
    virtual void ReloadLines() = 0;
    // Class number (1-8) -> name, only the named classes.
    virtual std::map<int, std::string> CallClassNames() = 0;
    // Subjects of the thank-you templates 0..2 ("" for none).
    virtual std::vector<std::string> ThankSubjects() = 0;
    // The account synchronises its recordings by itself.
    virtual bool RecordAutoSync() = 0;

    // A box owned by the asking window, with the product title. True for Yes
    // (questions, No the default) or OK.
    virtual bool MessageBox(const std::string &text, HistoryBox kind) = 0;
    virtual void ProgressBegin(int nTotal, const std::string &text) = 0;
    virtual void ProgressSetPos(int nPos) = 0;
    virtual void ProgressEnd() = 0;
    // Runs work that touches no window and nothing of the program's state
    // (compressing a written file) while the windows keep painting.
    virtual void RunAside(const std::function<void()> &work) { work(); }
    // Where a window of that size opens over the main area: the area's
    // top-left corner, kept on the screen.
    virtual HistoryScreenPoint MainAreaPos(int width, int height) = 0;

    // The full call download of the refresh button.
    virtual void DownloadCallLogAll() = 0;
    // One line's recording synchronisation; negative on failure.
    virtual int SyncRecordData(const std::string &strHVPhone) = 0;
    // The summary title of a call with an AI recording or memo; "" for none.
    virtual std::string RecordSummaryTitle(int64_t llCallLogNo) = 0;
    // Start or stop recording a live call: the control's result unchanged.
    virtual int RecordStart(const std::string &strSvcNumber, const std::string &strRecordId, int nSource) = 0;
    virtual int RecordStop(const std::string &strSvcNumber, const std::string &strRecordId, int nSource) = 0;
    // The record button of the call's caller-identification popup.
    virtual void CidSetRecordButton(int64_t llCallLogNo, int nState) = 0;

    // Row commands that open other windows of the program.
    virtual void Dial(const std::string &strPeer) = 0;
    virtual void SendSms(const std::string &strLabel, const std::string &strPeer) = 0;
    virtual void SendThankSms(int nIndex, const std::string &strPeer) = 0;
    virtual void ThankSmsSetting() = 0;
    virtual void CallMemoEdit(const CCallLogTbData &call, const std::string &strPeerText,
                              const std::string &strTimeText) = 0;
    virtual void CallMemoDelete(int64_t llCallMemoNo) = 0;
    virtual void OpenProfile(int nAgType, int64_t llArNo) = 0;
    virtual void AddFriend(const std::string &strPeer) = 0;
    virtual void BlockNumber(const std::string &strPeer) = 0;
    virtual void CallClassSetting() = 0;
    virtual void RecordSearch() = 0;
    // The recording window of a call (the play buttons; bAi: the one with
    // the AI buttons).
    virtual void PlayRecording(const CCallLogTbData &call, const std::string &strPeerText, bool bAi) = 0;
    // The transcript window on a recording of the call (the AI memo button:
    // index 0, as an AI memo).
    virtual void ShowAIScript(int64_t llCallLogNo, int nIndex, int bAiMemo) = 0;
    // The call-memo list shows a class change.
    virtual void CallMemoReload() = 0;
};
