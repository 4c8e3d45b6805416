// The memo editor's and the import grid's requests, carried out by the
// facade's call-history service.
#pragma once

#include "CCallMemoEditorCore.h"
#include "call_memo_import.h"

#include <functional>
#include <vector>

class CCallLogService;

class CMemoServiceRequests : public ICallMemoRequests, public ICallMemoImportService {
public:
    struct Progress {
        std::function<void(int, const std::string &)> start;
        std::function<void(int)> setPos;
        std::function<void()> end;
    };
    CMemoServiceRequests(CCallLogService &service, Progress progress = {})
        : m_service(service), m_progress(std::move(progress))
    {
    }

    int EditCallMemo(int nMemoType, int64_t llCallMemoNo, const std::string &strTitle, const std::string &strText,
                     int *pnErrDetail) override;
    int NewCallMemo(int nMemoType, int64_t llCallLogNo, const std::string &strTitle, const std::string &strText,
                    int64_t *pllNewCallMemoNo, int *pnErrDetail) override;
    CallFound GetCall(int64_t llCallLogNo) override;
    void SyncAddPrivateMemo(const CCallMemoTbData &memo) override;
    // A restored personal memo without call, stored under its own call
    // title (CCallMemoSync::AddTitledPrivateMemo); whether it was stored.
    bool AddRestoredPrivateMemo(const CCallMemoTbData &memo);
    // Restored memos of no call stored together: all of them, or none
    // (CCallMemoSync::AddTitledPrivateMemos).
    bool AddRestoredPrivateMemos(const std::vector<CCallMemoTbData> &memos);
    void ProgressStart(int nTotal, const std::string &strText) override;
    void ProgressSetPos(int nPos) override;
    void ProgressEnd() override;

private:
    CCallLogService &m_service;
    Progress m_progress;
};
