// The main window's side of the restores for tests over the facade: memos
// go through the facade's memo requests; the calls the service knows are
// given (none by default); every question to the service is written down
// in the order asked.
#pragma once

#include "CQDBManager.h"
#include "IUserDataRestoreHost.h"
#include "MemoServiceRequests.h"
#include "daily_log.h"
#include "text_util.h"

#include <set>
#include <string>
#include <vector>

class ServiceRestoreHost final : public IUserDataRestoreHost {
public:
    ServiceRestoreHost(CQDBManager &db, CMemoServiceRequests &requests, std::set<int64_t> known = {})
        : m_db(db), m_requests(requests), m_known(std::move(known))
    {
    }
    CDailyLog &Log() override { return m_log; }
    CQDBManager &Db() override { return m_db; }
    std::string WorkDbPath() override { return {}; }
    int ImportWorkDatabase() override { return 0; }
    bool CallKnown(int64_t llCallLogNo) override
    {
        asked.push_back("GetCall " + std::to_string(llCallLogNo));
        return m_known.count(llCallLogNo) != 0;
    }
    int NewCallMemo(const CCallMemoTbData &memo, int64_t *pllNewNo) override
    {
        made.push_back(StringFormat("NewCallMemo %d %lld %s %s", memo.m_nMemoType,
                                    static_cast<long long>(memo.m_llCallLogNo), memo.m_strMemoTitle.c_str(),
                                    memo.m_strMemo.c_str()));
        int nDetail = 0;
        return m_requests.NewCallMemo(memo.m_nMemoType, memo.m_llCallLogNo, memo.m_strMemoTitle, memo.m_strMemo,
                                      pllNewNo, &nDetail);
    }
    bool AddLocalCallMemo(const CCallMemoTbData &memo) override { return m_requests.AddRestoredPrivateMemo(memo); }
    bool AddLocalCallMemos(const std::vector<CCallMemoTbData> &memos) override
    {
        return m_requests.AddRestoredPrivateMemos(memos);
    }
    int WorkAreaWidth() override { return 1000; }
    int WorkAreaHeight() override { return 700; }
    std::time_t Now() override { return 0; }
    std::string NowText() override { return "2026-01-02 09:00:00.000"; }

    std::vector<std::string> asked; // calls looked up, in order
    std::vector<std::string> made;  // memos of a call made, in order

private:
    CQDBManager &m_db;
    CMemoServiceRequests &m_requests;
    std::set<int64_t> m_known;
    CDailyLog m_log{"", "test"};
};
