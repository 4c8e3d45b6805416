// The rows of the call-memo and to-do lists, built from their records on
// demand (the paged list asks only for the rows it shows).
#pragma once

#include "list_row.h"
#include "row_texts.h"

#include "call_records.h"
#include "todo_record.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// A call memo's row: its kind icon, the call's title, the insert time, the
// memo on one line ("[title] text" when it has a title), class and progress.
ListRowView BuildCallMemoRow(const CCallMemoTbData &memo, const std::map<int, std::string> &classNames,
                             CDayOfWeekText &dayOfWeek);
// A to-do memo's row: the note icon, the insert time and the memo on one line.
ListRowView BuildTodoMemoRow(const CTodoMemoTbData &memo, CDayOfWeekText &dayOfWeek);

// The records of one list as a row source; the list must not change while
// the source lives (a new listing makes a new source).
template <class Record, class List>
class CMemoRowSource final : public IListRowSource {
public:
    using BuildFn = std::function<ListRowView(const Record &, CDayOfWeekText &)>;

    CMemoRowSource(const List &list, BuildFn build) : m_build(std::move(build))
    {
        m_records.reserve(list.m_listData.size());
        for (const auto &record : list.m_listData)
            m_records.push_back(record.get());
    }

    int RowCount() const override { return static_cast<int>(m_records.size()); }
    const ListRowView &Row(int index) override
    {
        const auto it = m_rows.find(index);
        if (it != m_rows.end())
            return it->second;
        // A page of rows at most is kept.
        if (m_rows.size() > 400)
            m_rows.clear();
        return m_rows.emplace(index, m_build(*m_records.at(static_cast<size_t>(index)), m_dayOfWeek)).first->second;
    }
    Record *RecordAt(int index) const
    {
        if (index < 0 || index >= RowCount())
            return nullptr;
        return m_records[static_cast<size_t>(index)];
    }

private:
    std::vector<Record *> m_records;
    BuildFn m_build;
    CDayOfWeekText m_dayOfWeek;
    std::unordered_map<int, ListRowView> m_rows;
};

using CCallMemoRowSource = CMemoRowSource<CCallMemoTbData, CCallMemoTbDataList>;
using CTodoMemoRowSource = CMemoRowSource<CTodoMemoTbData, CTodoMemoTbDataList>;
