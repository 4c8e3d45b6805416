/*
 * Keeps the numbers of calls under recording in an ordered set, trimmed from its low end.
 */
#include "cid_recording_calls.h"

void CidRecordingCalls::Set(int64_t llLogNo, bool bRecording)
{
    if (!bRecording) {
        m_calls.erase(llLogNo);
        return;
    }
    m_calls.insert(llLogNo);
    while (m_calls.size() > kMaxCalls)
        m_calls.erase(m_calls.begin());
}

void CidRecordingCalls::Renumber(int64_t llNewLogNo, int64_t llOldLogNo)
{
    // Erasing doubles as the test: an unknown old number adds nothing.
    if (llNewLogNo == llOldLogNo || m_calls.erase(llOldLogNo) == 0)
        return;
    Set(llNewLogNo, true);
}
