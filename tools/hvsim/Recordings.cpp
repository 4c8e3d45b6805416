/*
 * Keeps simulated recordings, transcripts and summaries in three SQLite tables and answers the
 * control's recording methods from them. The admin functions fill the tables: a recording comes
 * first, then its transcript, which may bring a summary along. The handlers resolve the client's
 * session to an account and build a RecordingStore over the database for the one call, so the
 * tables are the state they share. Transcripts are stored in the JSON form in which they are later
 * answered, so writer and readers depend on the same shape.
 */
#include "Recordings.h"

#include "CallHistory.h"
#include "HttpAnswer.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimAssets.h"
#include "SimContext.h"
#include "SimError.h"
#include "SimStorage.h"
#include "TellaneWire.h"
#include "WireJson.h"
#include "base64_text.h"

namespace hvsim {

namespace {

constexpr const char *kEventSyncRecord = "SyncRecord";
constexpr int kDispidSyncRecord = 21;

// Text that is no number becomes -1 instead of an error. RequiredCallNo lets in only numbers above
// 0, so -1 finds none of the rows added through it and the caller gets the same answer as for an
// unknown call.
int64_t CallNoArg(const CallRequest &req, unsigned index)
{
    int64_t no = 0;
    return ParseInt64(req.Text(index), no) ? no : -1;
}

// LIKE pattern that matches the text literally anywhere.
std::string ContainsPattern(const std::string &text)
{
    std::string out = "%";
    for (const char c : text) {
        // The backslash needs escaping too, because FindCalls names it as the ESCAPE character.
        // The text 5% becomes %5\%%, which finds a literal percent sign after the 5.
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "%";
}

// A recording's key, bound from the first parameter on.
void BindRecording(CppSQLite3Statement &st, const std::string &account, int64_t callNo, int recordingId)
{
    // Statements that use this must have account, call number and recording id as their first
    // three parameters, in that order; further values start at 4, as in SetTranscript.
    st.bind(1, account);
    st.bind(2, callNo);
    st.bind(3, recordingId);
}

} // namespace

void RecordingStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_recordings ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " call_no INTEGER NOT NULL, recording_id INTEGER NOT NULL,"
                 " begin_time TEXT NOT NULL, end_time TEXT NOT NULL, source INTEGER NOT NULL,"
                 " caller TEXT NOT NULL, callee TEXT NOT NULL, call_time TEXT NOT NULL,"
                 " call_kind INTEGER NOT NULL, call_result INTEGER NOT NULL, ai_memo INTEGER NOT NULL,"
                 " audio_bytes INTEGER NOT NULL,"
                 " PRIMARY KEY (account, call_no, recording_id))");
    // No foreign key ties a transcript to sim_recordings, so the database accepts one without a
    // recording. AdminAddTranscript asks HasRecording first for that reason.
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_transcripts ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " call_no INTEGER NOT NULL, recording_id INTEGER NOT NULL, state INTEGER NOT NULL,"
                 " lines TEXT NOT NULL,"
                 " PRIMARY KEY (account, call_no, recording_id))");
    // The key has no recording id: a call has one summary, shared by all its recordings.
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_summaries ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " call_no INTEGER NOT NULL, title TEXT NOT NULL, lines TEXT NOT NULL,"
                 " PRIMARY KEY (account, call_no))");
}

void RecordingStore::AddRecording(const std::string &account, const SimRecording &r)
{
    // Adding the same account, call and recording id again replaces the whole row. A transcript
    // already stored under that key stays, as it lives in its own table.
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT OR REPLACE INTO sim_recordings (account, call_no, recording_id, begin_time, end_time, source, caller,"
        " callee, call_time, call_kind, call_result, ai_memo, audio_bytes) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(r.callNo));
    st.bind(3, r.recordingId);
    st.bind(4, r.beginTime);
    st.bind(5, r.endTime);
    st.bind(6, r.source);
    st.bind(7, r.caller);
    st.bind(8, r.callee);
    st.bind(9, r.callTime);
    st.bind(10, r.callKind);
    st.bind(11, r.callResult);
    st.bind(12, r.aiMemo);
    st.bind(13, static_cast<int64_t>(r.audioBytes));
    st.execDML();
}

bool RecordingStore::HasRecording(const std::string &account, int64_t callNo, int recordingId)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT 1 FROM sim_recordings WHERE account = ? AND call_no = ? AND recording_id = ?");
    BindRecording(st, account, callNo, recordingId);
    return !st.execQuery().eof();
}

void RecordingStore::SetTranscript(const std::string &account, int64_t callNo, int recordingId, int state,
                                   const std::vector<SimTranscriptLine> &lines)
{
    // Each line is wrapped as a result object before it is stored, so TranscriptOf can hand the
    // list back after parsing alone. GetRecordSummaryRequest reads props and Script from this
    // form, and FindCalls searches the stored text, so a change of the layout touches both.
    Json::Value list(Json::arrayValue);
    for (const SimTranscriptLine &l : lines) {
        Json::Value props(Json::objectValue);
        props["Type"] = l.type;
        props["StartTime"] = l.startMs;
        props["EndTime"] = l.endMs;
        props["Script"] = l.script;
        props["Info1"] = l.info1;
        props["Info2"] = l.info2;
        list.append(ResultObject("HVDRecordTextData", std::move(props)));
    }
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT OR REPLACE INTO sim_transcripts (account, call_no, recording_id, state, lines) VALUES (?,?,?,?,?)");
    BindRecording(st, account, callNo, recordingId);
    st.bind(4, state);
    st.bind(5, WriteJson(list));
    st.execDML();
}

void RecordingStore::SetSummary(const std::string &account, int64_t callNo, const std::string &title,
                                const std::vector<std::string> &lines)
{
    // Unlike transcript lines, summary lines are stored as bare strings; SummaryOf wraps them when
    // they are read.
    Json::Value list(Json::arrayValue);
    for (const std::string &l : lines)
        list.append(l);
    CppSQLite3Statement st =
        m_db.compileStatement("INSERT OR REPLACE INTO sim_summaries (account, call_no, title, lines) VALUES (?,?,?,?)");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(callNo));
    st.bind(3, title);
    st.bind(4, WriteJson(list));
    st.execDML();
}

Json::Value RecordingStore::RecordsOf(const std::string &account, int64_t callNo)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT recording_id, begin_time, end_time, source FROM sim_recordings WHERE account = ? AND call_no = ?"
        " ORDER BY recording_id");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(callNo));
    // Starting as an array makes a call without recordings answer an empty list, not null.
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value props(Json::objectValue);
        props["DBID"] = std::to_string(callNo);
        props["ID"] = q.getIntField(0);
        props["BeginTime"] = q.getStringField(1);
        props["EndTime"] = q.getStringField(2);
        props["Source"] = q.getIntField(3);
        list.append(ResultObject("HVDRecordData", std::move(props)));
    }
    return list;
}

// An empty result means that the recording does not exist. An existing one yields at least one
// copy of the tone, even when its audio_bytes is 0.
std::vector<unsigned char> RecordingStore::AudioOf(const std::string &account, int64_t callNo, int recordingId)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT audio_bytes FROM sim_recordings WHERE account = ? AND call_no = ? AND recording_id = ?");
    BindRecording(st, account, callNo, recordingId);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return {};
    const int64_t wanted = q.getInt64Field(0);
    // Whole MP3 frames one after another are still one valid stream.
    std::vector<unsigned char> audio(kHvsimToneMp3, kHvsimToneMp3 + kHvsimToneMp3Size);
    // Only whole copies are added, so the result may run past the wanted size by less than one
    // tone. With a tone of 1000 bytes and 2500 wanted, it grows from 1000 to 2000 to 3000 and
    // stops. The tone must not be empty, or the loop would never end.
    while (static_cast<int64_t>(audio.size()) < wanted)
        audio.insert(audio.end(), kHvsimToneMp3, kHvsimToneMp3 + kHvsimToneMp3Size);
    return audio;
}

int RecordingStore::TranscriptState(const std::string &account, int64_t callNo, int recordingId)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT state FROM sim_transcripts WHERE account = ? AND call_no = ? AND recording_id = ?");
    BindRecording(st, account, callNo, recordingId);
    CppSQLite3Query q = st.execQuery();
    // 0 stands for "no transcript stored", so it must not be used as a real state;
    // AdminAddTranscript accepts only 200 and 201.
    return q.eof() ? 0 : q.getIntField(0);
}

Json::Value RecordingStore::TranscriptOf(const std::string &account, int64_t callNo, int recordingId)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT lines FROM sim_transcripts WHERE account = ? AND call_no = ? AND recording_id = ?");
    BindRecording(st, account, callNo, recordingId);
    CppSQLite3Query q = st.execQuery();
    // Null means that no row exists; a transcript stored without lines comes back as an empty
    // array instead.
    return q.eof() ? Json::Value() : ParseJsonBody(q.getStringField(0));
}

// Builds one flat list: the title first with Kind 1, then each line with Kind 2, so a title and
// two lines make three objects. A call without a summary gives null, which GetRecordSummaryRequest
// takes as the sign to make one.
Json::Value RecordingStore::SummaryOf(const std::string &account, int64_t callNo)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT title, lines FROM sim_summaries WHERE account = ? AND call_no = ?");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(callNo));
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return Json::Value();
    Json::Value list(Json::arrayValue);
    Json::Value title(Json::objectValue);
    title["Kind"] = 1;
    title["Text"] = q.getStringField(0);
    list.append(ResultObject("HVDRTSummary", std::move(title)));
    for (const Json::Value &line : ParseJsonBody(q.getStringField(1))) {
        Json::Value props(Json::objectValue);
        props["Kind"] = 2;
        props["Text"] = line.asString();
        list.append(ResultObject("HVDRTSummary", std::move(props)));
    }
    return list;
}

Json::Value RecordingStore::FindCalls(const std::string &account, const std::string &from, const std::string &before,
                                      const std::string &caller, const std::string &line, const std::string &keyword)
{
    // The join keeps only recordings whose transcript is ready. Times are compared as text, from
    // included and before excluded, so both bounds must be written in the same format as
    // call_time. An empty caller, line or keyword switches its own condition off. DISTINCT folds
    // several matching recordings of a call into one row as long as the selected call columns
    // agree.
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT DISTINCT r.call_no, r.call_time, r.caller, r.callee, r.call_result, r.call_kind, r.ai_memo"
        " FROM sim_recordings r JOIN sim_transcripts t"
        "  ON t.account = r.account AND t.call_no = r.call_no AND t.recording_id = r.recording_id"
        " WHERE r.account = ? AND t.state = 200 AND r.call_time >= ? AND r.call_time < ?"
        "  AND (? = '' OR r.caller = ?) AND (? = '' OR r.caller = ? OR r.callee = ?)"
        "  AND (? = '' OR t.lines LIKE ? ESCAPE '\\')"
        " ORDER BY r.call_time DESC, r.call_no DESC");
    // Each question mark is a parameter of its own, so caller is bound twice and line three times.
    // A condition added to the query shifts the numbers of those after it.
    st.bind(1, account);
    st.bind(2, from);
    st.bind(3, before);
    st.bind(4, caller);
    st.bind(5, caller);
    st.bind(6, line);
    st.bind(7, line);
    st.bind(8, line);
    st.bind(9, keyword);
    st.bind(10, ContainsPattern(keyword));
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value props(Json::objectValue);
        props["DBID"] = std::to_string(q.getInt64Field(0));
        props["Date"] = q.getStringField(1);
        props["Caller"] = q.getStringField(2);
        props["Callee"] = q.getStringField(3);
        props["Result"] = std::to_string(q.getIntField(4));
        props["Kind"] = q.getIntField(5);
        // These two can be constants, since the join lets through only calls that have a recording
        // and a ready transcript.
        props["RecordFile"] = 1;
        props["AiRecord"] = 1;
        props["AiMemo"] = q.getIntField(6);
        props["Status"] = 0;
        list.append(ResultObject("HVDCallData", std::move(props)));
    }
    return list;
}

namespace {

CallResult GetRecord(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    // A call without recordings: an empty list.
    return {RecordingStore(ctx.storage.Db()).RecordsOf(*account, CallNoArg(req, 0)), kResultOk};
}

CallResult GetRecordFile(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(""), kNotLoggedIn};
    // Up to 64 MiB of audio, made and encoded as Base64 with the lock let go.
    return ReadUnlocked(ctx, "GetRecordFile", [&](CppSQLite3DB &db) {
        // The work goes through the db handed in, not ctx.storage, because the lock is not held
        // here. The session was resolved before, while ctx could still be used.
        const auto audio = RecordingStore(db).AudioOf(*account, CallNoArg(req, 0), req.Long(1));
        // AudioOf never returns an empty buffer for a stored recording, so this is the case of an
        // unknown call or recording id.
        if (audio.empty())
            return CallResult{Json::Value(""), kNoSuchLine};
        return CallResult{Json::Value(Base64Encode(audio.data(), audio.size())), kResultOk};
    });
}

CallResult GetRecordText(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    RecordingStore store(ctx.storage.Db());
    const int64_t callNo = CallNoArg(req, 0);
    const int state = store.TranscriptState(*account, callNo, req.Long(1));
    // Three outcomes follow from the state. Without a transcript the answer is null with
    // kResultOk; a state other than ready is passed on as the last result, so a converting one
    // gives null with 201; a ready one gives the list of lines.
    if (state == 0)
        return {Json::Value(), kResultOk};
    if (state != kTranscriptReady)
        return {Json::Value(), state};
    return {store.TranscriptOf(*account, callNo, req.Long(1)), kResultOk};
}

CallResult FindRecordText(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    // A search may go over every transcript of the account.
    return ReadUnlocked(ctx, "FindRecordText", [&](CppSQLite3DB &db) {
        return CallResult{OrNull(RecordingStore(db).FindCalls(*account, req.Text(0), req.Text(1), req.Text(2),
                                                              req.Text(3), req.Text(4))),
                          kResultOk};
    });
}

CallResult GetRecordSummary(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    return {RecordingStore(ctx.storage.Db()).SummaryOf(*account, CallNoArg(req, 0)), kResultOk};
}

// Answers with a code only; the client fetches the text through GetRecordSummary afterwards.
CallResult GetRecordSummaryRequest(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {kNotLoggedIn, kNotLoggedIn};
    RecordingStore store(ctx.storage.Db());
    const int64_t callNo = CallNoArg(req, 0);
    // Only recording 0 of the call counts. A call whose sole transcript belongs to recording 1 is
    // refused here.
    if (store.TranscriptState(*account, callNo, 0) != kTranscriptReady)
        return {kNoSuchLine, kNoSuchLine};
    // A summary that exists is left alone, so asking twice does no harm to one given by
    // AdminAddTranscript.
    if (store.SummaryOf(*account, callNo).isNull()) {
        // The summary the service makes: the transcript's first lines.
        std::vector<std::string> lines;
        for (const Json::Value &line : store.TranscriptOf(*account, callNo, 0)) {
            // Takes at most two lines: a transcript of three keeps the first two, and one without
            // lines leaves a summary of the title alone, which still counts as present next time.
            if (lines.size() == 2)
                break;
            lines.push_back(line["props"]["Script"].asString());
        }
        store.SetSummary(*account, callNo, "통화 요약", lines);
    }
    return {kResultOk, kResultOk};
}

} // namespace

// The kinds listed here must agree with what the handlers read by index, since CheckArgs relies on
// them: GetRecordFile and GetRecordText call Long(1), so their second kind is Long. The five texts
// of FindRecordText are from, before, caller, line and keyword, in the order FindCalls takes them.
void RegisterRecordingMethods(MethodTable &table)
{
    using K = ArgKind;
    table.Add({"GetRecord", 105, {K::Text}, GetRecord});
    table.Add({"GetRecordFile", 106, {K::Text, K::Long}, GetRecordFile});
    table.Add({"GetRecordText", 122, {K::Text, K::Long}, GetRecordText});
    table.Add({"FindRecordText", 123, {K::Text, K::Text, K::Text, K::Text, K::Text}, FindRecordText});
    table.Add({"GetRecordSummary", 124, {K::Text}, GetRecordSummary});
    table.Add({"GetRecordSummaryRequest", 125, {K::Text}, GetRecordSummaryRequest});
}

namespace {

std::string RequireAccountOf(SimContext &ctx, const Json::Value &body)
{
    // The tables refer to accounts(identifier), so the account has to exist before a row is
    // written for it.
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    return user;
}

int64_t RequiredCallNo(const Json::Value &body)
{
    int64_t callNo = 0;
    // A callNo that cannot be read is refused together with zero and negative ones, which keeps -1
    // free for CallNoArg.
    if (!OptionalInt64(body, "callNo", callNo) || callNo <= 0)
        throw BadRequest("\"callNo\" must be a record number above 0");
    return callNo;
}

} // namespace

// Reads and checks the whole body first, then stores the recording and updates the call history in
// one transaction, and tells the client last. The call need not be in the history: the recording
// is then stored by itself.
HttpAnswer AdminAddRecording(SimContext &ctx, const Json::Value &body)
{
    const std::string account = RequireAccountOf(ctx, body);
    SimRecording r;
    r.callNo = RequiredCallNo(body);
    OptionalInt(body, "recordingId", r.recordingId);
    r.caller = RequiredText(body, "caller");
    r.callee = RequiredText(body, "callee");
    r.callTime = RequiredText(body, "callTime");
    // The defaults build on each other, so the order matters. With only callTime given, all three
    // times are equal; with beginTime given as well, endTime follows beginTime and not callTime.
    r.beginTime = r.callTime;
    OptionalText(body, "beginTime", r.beginTime);
    r.endTime = r.beginTime;
    OptionalText(body, "endTime", r.endTime);
    OptionalInt(body, "source", r.source);
    OptionalInt(body, "callKind", r.callKind);
    OptionalInt(body, "aiMemo", r.aiMemo);
    const bool resultGiven = OptionalInt(body, "callResult", r.callResult);
    OptionalInt64(body, "audioBytes", r.audioBytes);
    // The upper bound also limits the memory AudioOf fills later, as it builds the audio up to
    // this size.
    if (r.recordingId < 0 || r.audioBytes < 0 ||
        r.audioBytes > static_cast<int64_t>(tellane_wire::kRecordingMaxAudioBytes))
        throw BadRequest("\"recordingId\" and \"audioBytes\" must be from 0 (audio at most 64 MiB)");

    // The recording of a call with a transcript memo carries that memo, and
    // the service then reports the call as an AI memo that is ready: the
    // program's AI-memo popup of a synchronised recording looks for 209.
    SimTransaction tx(ctx.storage.Db());
    CallHistoryStore calls(ctx.storage.Db());
    const std::optional<CallRow> call = calls.FindCall(account, r.callNo);
    // The history can only raise the flag: a request with aiMemo 0 for a call marked 1 is stored
    // as 1, and a request with 1 stays 1 whatever the history holds.
    if (call && call->aiMemo == 1)
        r.aiMemo = 1;
    // A callResult in the request wins over the ready code, which lets a test set up a memo call
    // with another outcome.
    if (r.aiMemo == 1 && !resultGiven)
        r.callResult = kResultAiMemoReady;
    RecordingStore(ctx.storage.Db()).AddRecording(account, r);
    // Without a memo and without a given result, r.callResult holds just its default, and writing
    // that would overwrite the outcome the history already has.
    if (call && (r.aiMemo == 1 || resultGiven))
        calls.SetRecordedOutcome(account, r.callNo, r.callResult, r.aiMemo);
    // Committing before the push means the client hears only of a recording that is stored and can
    // ask for it at once.
    tx.Commit();

    // The service streams the recording's record to the account's client.
    Json::Value out(Json::objectValue);
    const auto client = ctx.sessions.ClientOf(account);
    // The arguments must keep the order and types SyncRecordData uses for the same event, with the
    // call number as text. An account with no client gets no event, which "notified" reports as
    // false; SyncRecordData can send the record later.
    if (client) {
        Json::Value args(Json::arrayValue);
        args.append(0);
        args.append(std::to_string(r.callNo));
        args.append(r.recordingId);
        args.append(r.beginTime);
        args.append(r.endTime);
        args.append(r.source);
        args.append("");
        ctx.events.Push(*client, kEventSyncRecord, kDispidSyncRecord, std::move(args));
    }
    out["ok"] = true;
    out["notified"] = client.has_value();
    return {200, out};
}

HttpAnswer AdminAddTranscript(SimContext &ctx, const Json::Value &body)
{
    const std::string account = RequireAccountOf(ctx, body);
    const int64_t callNo = RequiredCallNo(body);
    int recordingId = 0;
    OptionalInt(body, "recordingId", recordingId);
    RecordingStore store(ctx.storage.Db());
    // Checked before anything is written, since the transcript table itself would take a row for a
    // recording that does not exist.
    if (!store.HasRecording(account, callNo, recordingId))
        throw NotFound("no recording " + std::to_string(recordingId) + " of call " + std::to_string(callNo));
    int state = kTranscriptReady;
    OptionalInt(body, "state", state);
    // Lines may be given with 201 too. They are stored, but GetRecordText and FindCalls hold them
    // back until the transcript is set again with 200.
    if (state != kTranscriptReady && state != kTranscriptConverting)
        throw BadRequest("\"state\" must be 200 (ready) or 201 (converting)");
    std::vector<SimTranscriptLine> lines;
    // The body is const, so a missing key reads as null and adds nothing to it. Null passes the
    // check and the loop runs zero times, which stores a transcript without lines.
    const Json::Value &given = body["lines"];
    if (!given.isNull() && !given.isArray())
        throw BadRequest("\"lines\" must be an array");
    for (const Json::Value &l : given) {
        SimTranscriptLine line;
        line.script = RequiredText(l, "text");
        OptionalInt(l, "type", line.type);
        OptionalInt(l, "start", line.startMs);
        OptionalInt(l, "end", line.endMs);
        lines.push_back(std::move(line));
    }
    // Transcript and summary share one transaction because bad "summaryLines" come to light only
    // after SetTranscript has run; the throw then leaves before Commit.
    SimTransaction tx(ctx.storage.Db());
    store.SetTranscript(account, callNo, recordingId, state, lines);
    std::string title;
    // "summaryLines" are looked at only when a title is given. The summary replaces whatever the
    // call had, including one made by GetRecordSummaryRequest, and whichever recording the
    // transcript belongs to.
    if (OptionalText(body, "summaryTitle", title)) {
        std::vector<std::string> summary;
        const Json::Value &sl = body["summaryLines"];
        if (!sl.isNull() && !sl.isArray())
            throw BadRequest("\"summaryLines\" must be an array");
        for (const Json::Value &s : sl) {
            if (!s.isString())
                throw BadRequest("\"summaryLines\" must hold texts");
            summary.push_back(s.asString());
        }
        store.SetSummary(account, callNo, title, summary);
    }
    tx.Commit();
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    return {200, out};
}

} // namespace hvsim
