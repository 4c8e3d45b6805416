// The call history's list as pages: the page's filters (line, log kind,
// search text, class, list or search mode) read through the data layer's
// typed list queries, a count and a page at a time.
#pragma once

#include "list_page_source.h"

#include "CQDBManager.h"
#include "call_records.h"

class CCallLogPageSource final : public IListPageSource<CCallLogTbDataList> {
public:
    // db outlives the source.
    CCallLogPageSource(CQDBManager &db, CQDBManager::CallLogListFilter filter)
        : m_db(db), m_filter(std::move(filter))
    {
    }

    int CountUpTo(int nLimit) override;
    int ReadPage(int nFirst, int nCount, CCallLogTbDataList &page) override;
    const CQDBManager::CallLogListFilter &Filter() const { return m_filter; }

private:
    CQDBManager &m_db;
    CQDBManager::CallLogListFilter m_filter;
};
