// The rows of the call-memo and to-do lists, built from the records of the
// page shown (the paged list asks only for the count and that page).
#pragma once

#include "list_page_source.h"
#include "list_row.h"
#include "row_texts.h"

#include "call_records.h"
#include "todo_record.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A call memo's row: its kind icon, the call's title, the insert time, the
// memo on one line ("[title] text" when it has a title), class and progress.
ListRowView BuildCallMemoRow(const CCallMemoTbData &memo, const std::map<int, std::string> &classNames,
                             CDayOfWeekText &dayOfWeek);
// A to-do memo's row: the note icon, the insert time and the memo on one line.
ListRowView BuildTodoMemoRow(const CTodoMemoTbData &memo, CDayOfWeekText &dayOfWeek);

// The rows of a memo list: the records of the page shown, read from the
// list's page source, and their rows (a new listing makes a new source).
template <class Record, class List>
class CMemoRowSource final : public IListRowSource {
public:
    using BuildFn = std::function<ListRowView(const Record &, CDayOfWeekText &)>;
    using Pages = IListPageSource<List>;

    CMemoRowSource(std::unique_ptr<Pages> pages, BuildFn build) : m_pages(std::move(pages)), m_build(std::move(build))
    {
    }

    int CountRows(int nLimit) override { return m_pages ? m_pages->CountUpTo(nLimit) : 0; }
    int ShowRows(int nFirst, int nCount) override
    {
        m_page.RemoveAll();
        m_records.clear();
        m_rows.clear();
        m_nFirst = nFirst;
        if (m_pages && nCount > 0)
            m_pages->ReadPage(nFirst, nCount, m_page);
        for (const auto &record : m_page.m_listData)
            m_records.push_back(record.get());
        return ShownCount();
    }
    const ListRowView &Row(int index) override
    {
        const auto it = m_rows.find(index);
        if (it != m_rows.end())
            return it->second;
        const Record *record = RecordAt(index);
        if (!record || !m_build) {
            static const ListRowView none;
            return none;
        }
        return m_rows.emplace(index, m_build(*record, m_dayOfWeek)).first->second;
    }
    // The record of a row of the page shown; null for any other index.
    Record *RecordAt(int index) const
    {
        const int i = index - m_nFirst;
        if (i < 0 || i >= ShownCount())
            return nullptr;
        return m_records[static_cast<size_t>(i)];
    }
    int FirstShown() const { return m_nFirst; }
    int ShownCount() const { return static_cast<int>(m_records.size()); }

private:
    std::unique_ptr<Pages> m_pages;
    BuildFn m_build;
    List m_page;
    int m_nFirst = 0;
    std::vector<Record *> m_records;
    CDayOfWeekText m_dayOfWeek;
    std::unordered_map<int, ListRowView> m_rows;
};

using CCallMemoRowSource = CMemoRowSource<CCallMemoTbData, CCallMemoTbDataList>;
using CTodoMemoRowSource = CMemoRowSource<CTodoMemoTbData, CTodoMemoTbDataList>;
