// The calls the service reports as being recorded, as the recording events
// tell them, so that a popup opened after a recording started offers to
// stop it rather than to start it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

class CidRecordingCalls {
public:
    // At most this many calls are remembered; the oldest (lowest number) goes
    // first, so that calls whose stop was never reported cannot pile up.
    static constexpr std::size_t kMaxCalls = 64;

    void Set(int64_t llLogNo, bool bRecording);
    // A provisional number replaced by the call's real one.
    void Renumber(int64_t llNewLogNo, int64_t llOldLogNo);
    bool IsRecording(int64_t llLogNo) const { return m_calls.count(llLogNo) > 0; }

private:
    std::set<int64_t> m_calls;
};
