// A transcript source of calls held in memory, for the transcript window's
// tests: each call with its recordings, transcript and result.
#pragma once

#include "ai_script_core.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct FakeAIScriptCall {
    CCallLogTbData call;
    int recordings = 1;
    std::vector<std::string> lines; // the transcript of every recording
    // 200 lets GetRecordText deliver the lines; another value makes it fail and is handed out as
    // the error detail.
    int textResult = 200;
    int64_t prev = -1, next = -1;
};

// Answers from `calls` at the moment of asking, so a test can change an entry between two requests
// and the next answer shows it. Saved corrections stay apart from the calls and are laid over the
// lines on reading. The public fields serve both to set up answers and to look up afterwards what
// was asked.
class FakeAIScriptSource : public IAIScriptSource {
public:
    int GetRecordText(CScriptTbDataList &list, int *pnErrDetail) override
    {
        const auto it = calls.find(list.m_llCallLogNo);
        if (it == calls.end()) {
            *pnErrDetail = -1;
            // An unknown call gives -2 with detail -1, which sets it apart from a known call whose
            // text is not available: -1 with that call's textResult.
            return -2;
        }
        *pnErrDetail = it->second.textResult;
        if (it->second.textResult != 200)
            return -1;
        int i = 0;
        for (const std::string &text : it->second.lines) {
            CScriptTbData line;
            line.m_nScriptNo = i;
            line.m_nType = i % 2 ? 4 : 2;
            line.m_nStartTime = i * 1000;
            line.m_nEndTime = i * 1000 + 900;
            // The suffix tells recordings of a call apart, as they share the same lines: recording
            // 1 ends in " #1".
            line.m_strScript = text + " #" + std::to_string(list.m_nRecordingId);
            // There is no break, so when a line was corrected twice the later correction wins. The
            // corrected text replaces the suffix too.
            for (const CScriptTbData &c : corrections)
                if (c.m_nScriptNo == i && correctedCall == list.m_llCallLogNo) {
                    line.m_strScript = c.m_strScript;
                    line.m_strModifyDate = "2026-12-13";
                }
            list.AddTail_Copy(&line);
            ++i;
        }
        return 0;
    }
    std::string GetRecordFile(int64_t llCallLogNo, int nRecordingId) override
    {
        // Noted before the lookup, so a request for an unknown call is recorded as well.
        fileRequests.emplace_back(llCallLogNo, nRecordingId);
        return calls.count(llCallLogNo) ? b64 : std::string();
    }
    int GetRecords(int64_t llCallLogNo, CRecordLogTbDataList &list) override
    {
        const auto it = calls.find(llCallLogNo);
        if (it == calls.end())
            return -1;
        // Ids run from 0 to recordings - 1, the same range FieldsOf gives through nLastIndex.
        for (int i = 0; i < it->second.recordings; ++i) {
            CRecordLogTbData r;
            r.m_llCallLogNo = llCallLogNo;
            r.m_nRecordingId = i;
            r.m_strBeginTime = "2024-05-01 10:20:30";
            r.m_strEndTime = "2024-05-01 10:21:35";
            list.AddTail_Copy(&r);
        }
        return 0;
    }
    int GetCall(int64_t llCallLogNo, CCallLogTbData &call) override
    {
        const auto it = calls.find(llCallLogNo);
        if (it == calls.end())
            return 404;
        call = it->second.call;
        return 0;
    }
    int GetPrevNext(int64_t llCallLogNo, int64_t *pllPrev, int64_t *pllNext) override
    {
        // An unknown call still returns 0 and looks like one without neighbours, -1 on both sides.
        const auto it = calls.find(llCallLogNo);
        *pllPrev = it == calls.end() ? -1 : it->second.prev;
        *pllNext = it == calls.end() ? -1 : it->second.next;
        return 0;
    }
    int SaveCorrections(const CScriptTbDataList &edits) override
    {
        correctedCall = edits.m_llCallLogNo;
        // Appends and never replaces, so a test can count every saved line in order, repeats
        // included.
        for (const auto &e : edits.m_listData)
            corrections.push_back(*e);
        return 0;
    }
    int RecordPermissionOf(const std::string &line) override
    {
        permissionAskedFor = line;
        return permission;
    }
    std::string LastScriptFolder() override { return lastFolder; }
    bool StoreLastScriptFolder(const std::string &folder) override
    {
        lastFolder = folder;
        return true;
    }

    // A call with the user's line 0212345678 and the peer 01011112222.
    void AddCall(int64_t no, int recordingsCount, int result, int64_t prev, int64_t next)
    {
        FakeAIScriptCall c;
        c.call.m_llCallLogNo = no;
        c.call.m_nCallKind = 1;
        c.call.m_strCallerPhone = "01011112222";
        c.call.m_strCalleePhone = "0212345678";
        c.call.m_strPeerName = "홍길동";
        // The remainder keeps the day to one digit after the "0": call 7 falls on 2024-05-08, call
        // 9 on 2024-05-01.
        c.call.m_strCallTime = "2024-05-0" + std::to_string(no % 9 + 1) + " 10:20:30";
        c.recordings = recordingsCount;
        // The markup in the first line shows whether a page treats the transcript as text, and the
        // second holds a line break to carry through display and saving.
        c.lines = {"안녕하세요 <script>window.hacked=1</script>", "네, 말씀하세요\n둘째 줄", "감사합니다"};
        c.textResult = result;
        c.prev = prev;
        c.next = next;
        calls[no] = c;
    }
    AIScriptWindowFields FieldsOf(int64_t no, int index) const
    {
        // at() throws for a number that was not added, so AddCall comes first.
        const FakeAIScriptCall &c = calls.at(no);
        AIScriptWindowFields f;
        f.llCallLogNo = no;
        f.nIndex = index;
        f.nLastIndex = c.recordings - 1;
        f.record.m_llCallLogNo = no;
        f.record.m_nRecordingId = index;
        // Written out by hand to match the numbers and name in AddCall; a change there has to be
        // repeated here.
        f.strPeerPhone = "010-1111-2222";
        f.strUserPhone = "02-1234-5678";
        f.nRecordPermission = 2;
        f.strTitle = "홍길동(010-1111-2222)";
        f.nCallKind = 1;
        f.strCallTime = c.call.m_strCallTime;
        return f;
    }

    std::map<int64_t, FakeAIScriptCall> calls;
    std::string b64 = "AAAA";
    std::vector<std::pair<int64_t, int>> fileRequests;
    std::vector<CScriptTbData> corrections;
    // Stays -1 until the first save.
    int64_t correctedCall = -1;
    int permission = 2;
    std::string permissionAskedFor;
    std::string lastFolder;
};
