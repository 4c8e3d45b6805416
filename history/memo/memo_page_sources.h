// The call-memo and to-do lists as pages read from the database: a count and
// one page at a time, with the memo page's filters (kind, class, progress,
// search text).
#pragma once

#include "list_page_source.h"

#include "call_records.h"
#include "memo_message_queries.h"
#include "todo_record.h"

class CQDBManager;

class CCallMemoPageSource final : public IListPageSource<CCallMemoTbDataList> {
public:
    // db outlives the source.
    CCallMemoPageSource(CQDBManager &db, CallMemoListFilter filter) : m_db(db), m_filter(std::move(filter)) {}

    int CountUpTo(int nLimit) override;
    int ReadPage(int nFirst, int nCount, CCallMemoTbDataList &page) override;

private:
    CQDBManager &m_db;
    CallMemoListFilter m_filter;
};

class CTodoMemoPageSource final : public IListPageSource<CTodoMemoTbDataList> {
public:
    explicit CTodoMemoPageSource(CQDBManager &db) : m_db(db) {}

    int CountUpTo(int nLimit) override;
    int ReadPage(int nFirst, int nCount, CTodoMemoTbDataList &page) override;

private:
    CQDBManager &m_db;
};
