// The import grid's call-memo import: the rows ticked in the grid become
// memos through the facade (new or edited at the service, or private memos
// made locally), with their class, progress, author and age.
#pragma once

#include "CImportGridModel.h"
#include "call_records.h"

#include <map>

class ICallMemoImportService {
public:
    enum class CallFound { Yes, No, RequestFailed };
    virtual ~ICallMemoImportService() = default;
    virtual CallFound GetCall(int64_t llCallLogNo) = 0;
    virtual int NewCallMemo(int nKind, int64_t llCallLogNo, const std::string &strTitle, const std::string &strText,
                            int64_t *pllNewNo, int *pnErrDetail) = 0;
    virtual int EditCallMemo(int nKind, int64_t llCallMemoNo, const std::string &strTitle,
                             const std::string &strText, int *pnErrDetail) = 0;
    // Stores a private memo made locally, as if the service had reported it.
    virtual void SyncAddPrivateMemo(const CCallMemoTbData &memo) = 0;
    virtual void ProgressStart(int nTotal, const std::string &strText) = 0;
    virtual void ProgressSetPos(int nPos) = 0;
    virtual void ProgressEnd() = 0;
};

// False while the window stays open, true when it ends with OK.
bool ImportCallMemos(CImportGridModel &grid, CQDBManager &db, IImportGridUi &ui, ICallMemoImportService &service,
                     CDailyLog &log, const std::map<int, std::string> &classNames, const std::string &strNow);
