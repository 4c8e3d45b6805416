// Opening the transcript window on one recording of a call (ShowAIScript):
// the checks and reads that decide what the window shows. The window itself
// is IRecordUi's. Owned by CTellaneService. Main thread only.
#pragma once

#include "CRecordService.h"
#include "IRecordUi.h"
#include "IServiceUi.h"
#include "UserPhoneInfo.h"

#include <cstdint>
#include <functional>
#include <string>

class CDailyLog;

class CTranscriptOpener {
public:
    struct Deps {
        CRecordService &records;
        CDailyLog &log;
        IServiceUi &ui;
        IRecordUi &recordUi;
        CallFetchFn fetchCall;
        // GetUserPhoneInfo: the line whose number this is; null for none.
        std::function<const CUserPhone_Info_Data *(const std::string &)> userPhoneInfo;
    };

    explicit CTranscriptOpener(Deps deps) : m_deps(std::move(deps)) {}

    // nIndex: the recording, 0-based; bAiMemo 1 from a popup or a history
    // row, 0 from the recording list.
    void ShowAIScript(int64_t llCallLogNo, int nIndex, int bAiMemo);

private:
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void Inform(const std::string &text);

    Deps m_deps;
};
