// The transcript window's reading of the page's corrections
// (calls/ai_script_core, CAIScriptCore::SaveModifyScript): the JSON array
// the page sends when the user leaves edit mode, against a transcript of as
// many lines as the first byte says. The second byte says whether storing
// fails; the rest is the page's text.
#include "FuzzInput.h"
#include "ai_script_core.h"
#include "daily_log.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs one arbitrary text through CAIScriptCore over an in-memory transcript and compares the
// number returned with what reached the source. The source offers numbered lines and keeps each
// batch handed to SaveCorrections, whether or not it then reports failure. The core is opened on a
// fixed call and recording before the text is given to it, and the kept batch must carry those
// same two numbers. A result of -1 means refused or not stored, 0 nothing to store, and a positive
// one the count stored.
class TranscriptSource final : public IAIScriptSource {
public:
    int lines = 0;
    bool storeFails = false;
    std::vector<CScriptTbDataList> stored;

    int GetRecordText(CScriptTbDataList &list, int *pnErrDetail) override
    {
        *pnErrDetail = 200;
        for (int i = 0; i < lines; ++i) {
            CScriptTbData line;
            line.m_nScriptNo = i;
            // Even line numbers get type 2 and odd ones type 4, so a transcript of two or more
            // lines holds both.
            line.m_nType = i % 2 ? 4 : 2;
            line.m_strScript = "줄 " + std::to_string(i);
            list.AddTail_Copy(&line);
        }
        return 0;
    }
    std::string GetRecordFile(int64_t, int) override { return {}; }
    int GetRecords(int64_t, CRecordLogTbDataList &) override { return -1; }
    int GetCall(int64_t, CCallLogTbData &) override { return -1; }
    int GetPrevNext(int64_t, int64_t *pllPrev, int64_t *pllNext) override
    {
        *pllPrev = *pllNext = -1;
        return 0;
    }
    int SaveCorrections(const CScriptTbDataList &edits) override
    {
        // The edits belong to the caller and are checked only after SaveModifyScript has returned,
        // so the batch is rebuilt here.
        CScriptTbDataList copy;
        copy.m_llCallLogNo = edits.m_llCallLogNo;
        copy.m_nRecordingId = edits.m_nRecordingId;
        for (const auto &line : edits.m_listData)
            copy.AddTail_Copy(line.get());
        // Kept before the answer is chosen, so a failed store still leaves its batch for the
        // checks.
        stored.push_back(std::move(copy));
        return storeFails ? -1 : 0;
    }
    int RecordPermissionOf(const std::string &) override { return 2; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputReader in(data, size);
    TranscriptSource source;
    // Gives 0 to 63 lines: a byte of 70 gives 6, and 0 an empty transcript.
    source.lines = in.Byte() % 64;
    source.storeFails = (in.Byte() & 1) != 0;
    const std::string json(in.Rest());

    CDailyLog log("/nonexistent/", "HalvickLog");
    log.SetEnabled(false);
    CAIScriptCore core(source, log);
    AIScriptWindowFields fields;
    fields.llCallLogNo = 9000000001;
    fields.nIndex = 1;
    fields.nLastIndex = 2;
    core.Open(fields);

    const int ret = core.SaveModifyScript(json);
    fuzz::Require(ret >= -1 && ret <= source.lines, "more corrections than the window shows lines");
    fuzz::Require(json.size() <= kAIScriptCorrectionsMaxBytes || ret == -1, "a text over the bound was read");
    fuzz::Require(source.stored.size() <= 1, "the corrections were stored more than once");
    if (ret == 0)
        fuzz::Require(source.stored.empty(), "nothing to store was stored");
    if (ret > 0)
        fuzz::Require(source.stored.size() == 1 && static_cast<int>(source.stored[0].GetCount()) == ret,
                      "the number returned is not the number stored");
    // A stored batch together with -1 is right only when the source itself failed the store.
    if (ret == -1 && !source.stored.empty())
        fuzz::Require(source.storeFails, "corrections stored although the text was refused");
    if (source.stored.empty())
        return 0;
    const CScriptTbDataList &edits = source.stored[0];
    fuzz::Require(edits.m_llCallLogNo == fields.llCallLogNo && edits.m_nRecordingId == fields.nIndex,
                  "corrections of another call or recording");
    std::set<int> seen;
    for (const auto &line : edits.m_listData) {
        // Numbers start at 0, so with 3 lines only 0, 1 and 2 pass.
        fuzz::Require(line->m_nScriptNo >= 0 && line->m_nScriptNo < source.lines, "a correction of a line not shown");
        fuzz::Require(seen.insert(line->m_nScriptNo).second, "a line corrected twice");
        fuzz::Require(line->m_strScript.size() <= json.size(), "a correction longer than the page's text");
    }
    return 0;
}
