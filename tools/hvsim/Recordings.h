// The service's recordings of calls, their transcripts and summaries.
// A recording belongs to a call of the account (its number, the two parties,
// time and kind are kept with it, enough for the transcript search); its
// audio is the shipped tone (SimAssets.h), repeated to the size asked for.
// A transcript is ready (200) or still converting (201); a summary is a
// title (kind 1) and lines (kind 2).
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hvsim {

class MethodTable;
struct SimContext;

inline constexpr int kTranscriptReady = 200;
inline constexpr int kTranscriptConverting = 201;

struct SimRecording {
    int64_t callNo = 0;
    int recordingId = 0;
    std::string beginTime;
    std::string endTime;
    int source = 1;
    // The call it belongs to.
    std::string caller;
    std::string callee;
    std::string callTime;
    int callKind = 1;
    int callResult = 200;
    int aiMemo = 0;
    // Bytes of audio at least (the tone repeated); 0: the tone once.
    int64_t audioBytes = 0;
};

struct SimTranscriptLine {
    int type = 2; // 2 the user, 4 the other party
    int startMs = 0;
    int endMs = 0;
    std::string script;
    std::string info1;
    std::string info2;
};

class RecordingStore {
public:
    explicit RecordingStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    // Replaces a recording of the same call and number.
    void AddRecording(const std::string &account, const SimRecording &rec);
    bool HasRecording(const std::string &account, int64_t callNo, int recordingId);
    void SetTranscript(const std::string &account, int64_t callNo, int recordingId, int state,
                       const std::vector<SimTranscriptLine> &lines);
    void SetSummary(const std::string &account, int64_t callNo, const std::string &title,
                    const std::vector<std::string> &lines);

    Json::Value RecordsOf(const std::string &account, int64_t callNo);
    // The audio bytes; empty when there is no such recording.
    std::vector<unsigned char> AudioOf(const std::string &account, int64_t callNo, int recordingId);
    // state 0 when there is no transcript.
    int TranscriptState(const std::string &account, int64_t callNo, int recordingId);
    Json::Value TranscriptOf(const std::string &account, int64_t callNo, int recordingId);
    Json::Value SummaryOf(const std::string &account, int64_t callNo);
    // Calls with a ready transcript whose call time is within [from, before);
    // an empty caller, line or keyword matches every call.
    Json::Value FindCalls(const std::string &account, const std::string &from, const std::string &before,
                          const std::string &caller, const std::string &line, const std::string &keyword);

private:
    CppSQLite3DB &m_db;
};

// GetRecord (105), GetRecordFile (106), GetRecordText (122),
// FindRecordText (123), GetRecordSummary (124), GetRecordSummaryRequest (125).
void RegisterRecordingMethods(MethodTable &table);

// Admin: add-recording (raises SyncRecord at the account's client), add-transcript.
struct HttpAnswer;
HttpAnswer AdminAddRecording(SimContext &ctx, const Json::Value &body);
HttpAnswer AdminAddTranscript(SimContext &ctx, const Json::Value &body);

} // namespace hvsim
