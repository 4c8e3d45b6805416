// The lines a full history download writes a record in the daily log. Each
// line opens, locks, writes and closes the day's file, and a download brings
// up to thirty thousand records: a record writes the lines its download
// names and no more. Each download runs over N records and over 2N, each
// time into an empty history, and what the N more records added is counted,
// in all and by the beginning of each line.
#include "LogLines.h"
#include "call_log_test_util.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct LinesOfAKind {
    const char *prefix;
    int perRecord;
};

class DownloadLogLines : public CallLogTest {
protected:
    struct Step {
        const char *name;
        // Empties what the download replaces (not through the data layer,
        // whose statements are logged), scripts n records and runs it.
        std::function<void(int n)> run;
        // Every line a record writes, by kind.
        std::vector<LinesOfAKind> perRecord;
    };

    // The lines of each kind (and, last, of all kinds) one run wrote.
    std::vector<int> LinesOfOneRun(const Step &step, int n)
    {
        const std::string before = Log();
        step.run(n);
        const std::string after = Log();
        std::vector<int> lines;
        for (const LinesOfAKind &kind : step.perRecord)
            lines.push_back(LinesBeginningWith(after, kind.prefix) - LinesBeginningWith(before, kind.prefix));
        lines.push_back(LinesBeginningWith(after, "") - LinesBeginningWith(before, ""));
        return lines;
    }

    void Empty(const char *table) { Db().Connection().execDML(std::string("DELETE FROM ") + table); }
};

std::vector<HVDObject> Calls(int n)
{
    std::vector<HVDObject> calls;
    for (int i = 0; i < n; ++i)
        calls.push_back(
            CallObject(1000 + i, "2026-01-02 09:00:00", "0102222" + std::to_string(1000 + i), "0212345678", 3 + i % 3));
    return calls;
}

std::vector<HVDObject> Messages(int n)
{
    std::vector<HVDObject> messages;
    for (int i = 0; i < n; ++i)
        messages.push_back(SmsObject(2000 + i, "2026-01-02 09:00:00", "0104444" + std::to_string(1000 + i),
                                     "0212345678", "안녕하세요 " + std::to_string(i)));
    return messages;
}

TEST_F(DownloadLogLines, ARecordWritesTheLinesItsDownloadNamesAndNoMore)
{
    constexpr int kRecords = 20;
    const Step steps[] = {
        // The record as the list request read it, and the insert of
        // CallLog_Add, named by it and by the statement runner.
        {"Download_CallLogAll",
         [this](int n) {
             Empty("CallLog");
             m_fake.Script(tellane_method::GetCallCount, TellaneValue::Number(n));
             m_fake.Script(tellane_method::GetCallList, TellaneValue::List(Calls(n)));
             ASSERT_TRUE(CallLog().Download_CallLogAll(1));
         },
         {{"CHalvickDlg::Tellane_GetCallList() llCallLogNo=", 1},
          {"CQDBManager::CallLog_Add() strQuery=", 1},
          {"CQDBManager::ExecQuery() strQuery=", 1}}},
        // The message as the list request read it, and the insert of
        // SmsLog_Add, named by the statement runner; the download itself
        // names a message only when the database refuses it.
        {"Download_SmsLogAll",
         [this](int n) {
             Empty("SmsLog");
             m_fake.Script(tellane_method::GetSmsCount, TellaneValue::Number(n));
             m_fake.Script(tellane_method::GetSmsList, TellaneValue::List(Messages(n)));
             ASSERT_TRUE(CallLog().Download_SmsLogAll(1));
         },
         {{"CHalvickDlg::Tellane_GetSmsList() DBID=", 1}, {"CQDBManager::ExecQuery() strQuery=", 1}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<int> once = LinesOfOneRun(step, kRecords);
        const std::vector<int> twice = LinesOfOneRun(step, 2 * kRecords);
        ASSERT_EQ(once.size(), twice.size());
        int perRecord = 0;
        for (size_t k = 0; k < step.perRecord.size(); ++k) {
            EXPECT_EQ(twice[k] - once[k], kRecords * step.perRecord[k].perRecord) << step.perRecord[k].prefix;
            perRecord += step.perRecord[k].perRecord;
        }
        // Nothing else grows with the records.
        EXPECT_EQ(twice.back() - once.back(), kRecords * perRecord);
        EXPECT_GT(once.back(), 0);
    }
}

} // namespace
