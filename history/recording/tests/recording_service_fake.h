// A scripted recording service: recordings, transcripts and lines by call
// number, and a record of what was asked.
#pragma once

#include "IRecordingService.h"

#include <map>
#include <mutex>
#include <set>

// Tests fill the public members before the call and read the recorded ones after it. The mutex
// covers only the file request and its counter; the other members have no lock, so they must not
// be changed while another thread uses the fake.
class RecordingServiceFake : public IRecordingService {
public:
    std::map<std::string, int> recordResult;              // GetRecord's result by call number (0 when absent)
    std::map<std::string, std::vector<CRecordLogTbData>> records;
    std::map<std::string, std::string> files;             // "<call>/<id>" -> Base64
    // The defaults mean success, so a recording with no scripted text is answered with result 0
    // and no lines, not with an error.
    struct Text {
        int nResult = 0;
        int nDetail = 200;
        std::vector<std::pair<int, std::string>> lines;
    };
    std::map<std::string, Text> texts;                    // "<call>/<id>"
    std::vector<RecordingLine> lines;
    std::vector<CCallLogTbData> localCalls;
    std::map<std::string, std::vector<CCallLogTbData>> found; // by line
    std::vector<std::string> findLines;
    std::set<int64_t> cleared;
    std::map<std::string, std::string> settings;
    int nFileRequests = 0;

    static std::string Key(const std::string &call, int id) { return call + "/" + std::to_string(id); }

    // Recordings are added even when the scripted result is a failure, so a test can combine the
    // two. An unknown call gives an empty list and 0.
    int GetRecord(const std::string &call, CRecordLogTbDataList &list) override
    {
        for (const auto &rec : records[call])
            list.AddTail_Copy(&rec);
        return recordResult.count(call) ? recordResult[call] : 0;
    }
    // An unscripted file is an empty string; the request is counted either way.
    std::string GetRecordFile(const std::string &call, int id) override
    {
        std::lock_guard lock(m_mutex);
        ++nFileRequests;
        const auto it = files.find(Key(call, id));
        return it == files.end() ? "" : it->second;
    }
    // The list is both question and answer: its call number and recording id select the text, then
    // the lines are appended to it.
    int GetRecordText(CScriptTbDataList &list, int *pnDetail) override
    {
        const Text &t = texts[Key(std::to_string(list.m_llCallLogNo), list.m_nRecordingId)];
        *pnDetail = t.nDetail;
        for (const auto &[type, script] : t.lines) {
            CScriptTbData line;
            line.m_nType = type;
            line.m_strScript = script;
            list.AddTail_Copy(&line);
        }
        return t.nResult;
    }
    // Always fails: the assignment sets the detail to -1 and returns the same value.
    int GetRecordSummary(CRecordSummaryData &, int *pnDetail) override { return *pnDetail = -1; }
    int GetRecordSummaryRequest(int64_t, int *pnDetail) override { return *pnDetail = -1; }
    // On -1 the caller's object is left as it was.
    int GetCall(int64_t no, CCallLogTbData &call) override
    {
        for (const auto &c : localCalls) {
            if (c.m_llCallLogNo == no) {
                call = c;
                return 0;
            }
        }
        return -1;
    }
    // Only the line decides the answer; dates and text are ignored. The line is noted first, so a
    // line without matches is recorded too.
    int FindRecordText(const std::string &, const std::string &, const std::string &, const std::string &line,
                       const std::string &, CCallLogTbDataList &list) override
    {
        findLines.push_back(line);
        for (const auto &c : found[line])
            list.AddTail_Copy(&c);
        return 0;
    }
    // Numbers are compared as exact text, so a line scripted with dashes is not found by its
    // digits.
    std::optional<RecordingLine> LineOf(const std::string &number) override
    {
        for (const auto &l : lines) {
            if (l.strUserPhone == number)
                return l;
        }
        return std::nullopt;
    }
    std::vector<RecordingLine> Lines() override { return lines; }
    // No filter is applied: the local calls come back in the order the test gave them.
    int SearchRecordedCalls(const std::string &, const std::string &, const std::string &, const std::string &,
                            const std::string &, CCallLogTbDataList &list) override
    {
        for (const auto &c : localCalls)
            list.AddTail_Copy(&c);
        return 0;
    }
    // A set keeps the calls, so clearing one twice leaves a single entry.
    int ClearRecordMarks(int64_t no) override
    {
        cleared.insert(no);
        return 0;
    }
    std::string GetSetting(const std::string &name) override { return settings[name]; }
    void SetSetting(const std::string &name, const std::string &value) override { settings[name] = value; }
    void WriteLog(const std::string &) override {}

private:
    std::mutex m_mutex;
};
