// The main window's side of the history pages: the database, the user's
// lines and class names, the service requests, the boxes, the progress
// window and the windows a row command opens.
#pragma once

#include "IHistoryHost.h"

class CHalvickDlg;

// Adapter that holds nothing but the reference to the main window. Several instances can therefore
// exist side by side and still see the same data: CMainMemoPageHost and CMainRecordingWindows each
// have their own. The return codes of the delete, sync and record requests are the service's own,
// passed on unchanged.
class CMainHistoryHost final : public IHistoryHost {
public:
    explicit CMainHistoryHost(CHalvickDlg &dlg) : m_dlg(dlg) {}

    // ---- IHistoryDeleteService ----
    int GetCall(int64_t llCallLogNo, CCallLogTbData &detail) override;
    int DelCall(int64_t llCallLogNo) override;
    int DelRecord(int64_t llCallLogNo) override;
    int DelSms(int64_t llSmsLogNo) override;
    // bHeld is an output, separate from the return code; check both.
    int FindSms(int64_t llSmsLogNo, bool &bHeld) override;
    std::map<std::string, int> RecordSvcTypes() override;
    std::map<std::string, int> RecordPermissions() override;

    // ---- IHistoryHost ----
    CQDBManager &Db() override;
    CDailyLog &Log() override;
    // Reads the clock anew at each call. Code that compares several rows with the present should
    // take the time once and keep it.
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
    std::vector<HistoryLine> Lines() override;
    void ReloadLines() override;
    std::map<int, std::string> CallClassNames() override;
    // Has three entries whatever the number of templates, so indexes 0 to 2 can be read without a
    // size check; missing ones are empty.
    std::vector<std::string> ThankSubjects() override;
    bool RecordAutoSync() override;
    // True for OK or Yes, so the result of a question can be tested directly.
    bool MessageBox(const std::string &text, HistoryBox kind) override;
    void ProgressBegin(int nTotal, const std::string &text) override;
    void ProgressSetPos(int nPos) override;
    void ProgressEnd() override;
    void RunAside(const std::function<void()> &work) override;
    HistoryScreenPoint MainAreaPos(int width, int height) override;
    void DownloadCallLogAll() override;
    int SyncRecordData(const std::string &strHVPhone) override;
    int RecordStart(const std::string &strSvcNumber, const std::string &strRecordId, int nSource) override;
    int RecordStop(const std::string &strSvcNumber, const std::string &strRecordId, int nSource) override;
    void CidSetRecordButton(int64_t llCallLogNo, int nState) override;
    // Empty when the request fails.
    std::string RecordSummaryTitle(int64_t llCallLogNo) override;
    void Dial(const std::string &strPeer) override;
    void SendSms(const std::string &strLabel, const std::string &strPeer) override;
    void SendThankSms(int nIndex, const std::string &strPeer) override;
    void ThankSmsSetting() override;
    void CallMemoEdit(const CCallLogTbData &call, const std::string &strPeerText,
                      const std::string &strTimeText) override;
    void CallMemoDelete(int64_t llCallMemoNo) override;
    void OpenProfile(int nAgType, int64_t llArNo) override;
    void AddFriend(const std::string &strPeer) override;
    void BlockNumber(const std::string &strPeer) override;
    void CallClassSetting() override;
    void RecordSearch() override;
    void PlayRecording(const CCallLogTbData &call, const std::string &strPeerText, bool bAi) override;
    void ShowAIScript(int64_t llCallLogNo, int nIndex, int bAiMemo) override;
    void CallMemoReload() override;

private:
    // Not owned. The main window has to outlive this object, as every method but Now goes through
    // it.
    CHalvickDlg &m_dlg;
};
