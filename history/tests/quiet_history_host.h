// A program around the history windows that does nothing it is asked and
// records the boxes: tests derive from it and override what they watch.
#pragma once

#include "CQDBManager.h"
#include "IHistoryHost.h"
#include "daily_log.h"

#include <thread>

// Answers the history windows with fixed, neutral values, so that a test can drive them without
// the rest of the program. Db() and Log() hand out the two objects given at construction, while
// the other getters return empty lists, empty texts or constants. What a window did is read back
// from the public members boxes and ranAside; answerYes and mainAreaCorner are set by the test to
// steer the replies.
class QuietHistoryHost : public IHistoryHost {
public:
    // Only references are kept, so the database and the log must outlive the host.
    QuietHistoryHost(CQDBManager &db, CDailyLog &log) : m_db(db), m_log(log) {}

    int GetCall(int64_t, CCallLogTbData &) override { return 0; }
    int DelCall(int64_t) override { return 0; }
    int DelRecord(int64_t) override { return 0; }
    int DelSms(int64_t) override { return 0; }
    int FindSms(int64_t, bool &bHeld) override
    {
        // Written on each call, so the caller's flag is true whatever it held before.
        bHeld = true;
        return 0;
    }
    std::map<std::string, int> RecordSvcTypes() override { return {}; }
    std::map<std::string, int> RecordPermissions() override { return {}; }

    CQDBManager &Db() override { return m_db; }
    CDailyLog &Log() override { return m_log; }
    // The real clock: a test that depends on the date overrides this.
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
    std::vector<HistoryLine> Lines() override { return {}; }
    void ReloadLines() override {}
    std::map<int, std::string> CallClassNames() override { return {}; }
    std::vector<std::string> ThankSubjects() override { return {"", "", ""}; }
    bool RecordAutoSync() override { return true; }
    bool MessageBox(const std::string &text, HistoryBox) override
    {
        // The text is recorded before the answer goes back, and every box gets the same answer
        // whatever its kind.
        boxes.push_back(text);
        return answerYes;
    }
    void ProgressBegin(int, const std::string &) override {}
    void ProgressSetPos(int) override {}
    void ProgressEnd() override {}
    // Work the program runs aside: on a thread of its own here, as there.
    void RunAside(const std::function<void()> &work) override
    {
        // Counted on the calling thread, before the work's thread starts, so the counter needs no
        // lock.
        ++ranAside;
        // The join keeps whatever the work captured by reference alive until it ends. Work that
        // waits for the calling thread would therefore never finish, and an exception leaving it
        // ends the program.
        std::thread(work).join();
    }
    HistoryScreenPoint MainAreaPos(int, int) override { return mainAreaCorner; }
    void DownloadCallLogAll() override {}
    int SyncRecordData(const std::string &) override { return 0; }
    std::string RecordSummaryTitle(int64_t) override { return {}; }
    int RecordStart(const std::string &, const std::string &, int) override { return 200; }
    int RecordStop(const std::string &, const std::string &, int) override { return 200; }
    void CidSetRecordButton(int64_t, int) override {}
    void Dial(const std::string &) override {}
    void SendSms(const std::string &, const std::string &) override {}
    void SendThankSms(int, const std::string &) override {}
    void ThankSmsSetting() override {}
    void CallMemoEdit(const CCallLogTbData &, const std::string &, const std::string &) override {}
    void CallMemoDelete(int64_t) override {}
    void OpenProfile(int, int64_t) override {}
    void AddFriend(const std::string &) override {}
    void BlockNumber(const std::string &) override {}
    void CallClassSetting() override {}
    void RecordSearch() override {}
    void PlayRecording(const CCallLogTbData &, const std::string &, bool) override {}
    void ShowAIScript(int64_t, int, int) override {}
    void CallMemoReload() override {}

    std::vector<std::string> boxes;
    bool answerYes = true;
    int ranAside = 0;
    HistoryScreenPoint mainAreaCorner;

private:
    CQDBManager &m_db;
    CDailyLog &m_log;
};
