// A main window for the restores: the databases of a test folder, a
// scripted service and a fixed screen and clock.
#pragma once

#include "IUserDataRestoreHost.h"

#include "daily_log.h"

#include <functional>
#include <set>
#include <string>

class FakeRestoreHost final : public IUserDataRestoreHost {
public:
    // db may be null where nothing asks for it.
    FakeRestoreHost(CQDBManager *db, std::string workPath) : m_db(db), m_workPath(std::move(workPath)) {}
    CDailyLog &Log() override { return m_log; }
    CQDBManager &Db() override { return *m_db; }
    std::string WorkDbPath() override { return m_workPath; }
    int ImportWorkDatabase() override
    {
        ++nImports;
        return onImport ? onImport() : nImportResult;
    }
    bool CallKnown(int64_t llCallLogNo) override { return knownCalls.count(llCallLogNo) != 0; }
    // Stored as the service's answer and its sync event would store it,
    // under the next local number.
    int NewCallMemo(const CCallMemoTbData &memo, int64_t *pllNewNo) override;
    bool AddLocalCallMemo(const CCallMemoTbData &memo) override;
    bool AddLocalCallMemos(const std::vector<CCallMemoTbData> &memos) override;
    int WorkAreaWidth() override { return 1000; }
    int WorkAreaHeight() override { return 700; }
    std::time_t Now() override { return 6 * 1000 + 4; }
    std::string NowText() override { return "2026-12-13 08:00:00.000"; }
    void RunAside(const std::function<void()> &work) override
    {
        ++nAside;
        if (runAside)
            runAside(work);
        else
            work();
    }

    int nImports = 0;
    int nImportResult = 0;
    // What the address-book import does, in place of nImportResult.
    std::function<int()> onImport;
    std::set<int64_t> knownCalls;
    bool failNewMemo = false;
    // How the work that keeps off the window's thread runs, and how often.
    std::function<void(const std::function<void()> &)> runAside;
    int nAside = 0;
    // The memos of a call asked of the service.
    int nNewMemos = 0;
    // How many blocks of memos were handed over to be stored together, and
    // whether each is refused (as when one of its memos is).
    int nMemoBlocks = 0;
    bool failMemoBlocks = false;
    // Memos of no call the database refuses, by title (and so the block
    // that holds one).
    std::set<std::string> refusedTitles;

private:
    CQDBManager *m_db;
    std::string m_workPath;
    CDailyLog m_log{"", "test"};
};

