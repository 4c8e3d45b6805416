// The rows of a call list: the records of the page shown, read from the
// list's page source, and their rows, built once per page however often
// they are drawn.
#pragma once

#include "list_page_source.h"
#include "list_row.h"
#include "row_texts.h"

#include "call_records.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct CallLogRowContext {
    // The recording plan of the user's line with that number; none when the
    // number is not one of the user's lines.
    std::function<std::optional<int>(const std::string &strNumber)> lineRecordSvcType;
    // The memo progress stored for a call (0 none).
    std::function<int(int64_t llCallLogNo)> memoProgress;
    std::map<int, std::string> classNames;
    // The summary title of a call's AI recording or memo ("" for none); asked
    // only for the rows that are shown.
    std::function<std::string(int64_t llCallLogNo)> summaryTitle;
    std::function<std::chrono::system_clock::time_point()> now;
};

class CCallLogRowSource final : public IListRowSource {
public:
    using Pages = IListPageSource<CCallLogTbDataList>;

    CCallLogRowSource(std::unique_ptr<Pages> pages, CallLogRowContext context);

    int CountRows(int nLimit) override;
    int ShowRows(int nFirst, int nCount) override;
    const ListRowView &Row(int index) override;

    // The record of a row of the page shown; null for any other index.
    CCallLogTbData *Record(int index) const;
    int FirstShown() const { return m_nFirst; }
    int ShownCount() const { return static_cast<int>(m_records.size()); }
    Pages &Source() { return *m_pages; }
    // The recording-button states reported for calls, on any page (a state
    // below 0 forgets it).
    void SetRecordState(int64_t llCallLogNo, int nState);
    int RecordStateOf(int64_t llCallLogNo) const;
    const std::map<int64_t, int> &RecordStates() const { return m_recordStates; }
    // The page's records changed (class change, renumbering): rows are built anew.
    void Invalidate() { m_rows.clear(); }
    void Invalidate(int index) { m_rows.erase(index); }

private:
    std::unique_ptr<Pages> m_pages;
    CallLogRowContext m_context;
    CCallLogTbDataList m_page;
    int m_nFirst = 0;
    std::vector<CCallLogTbData *> m_records;
    CDayOfWeekText m_dayOfWeek;
    std::unordered_map<int, ListRowView> m_rows;
    std::map<int64_t, int> m_recordStates;
};

// A call's row, from its record (what the paged list shows).
ListRowView BuildCallLogRow(const CCallLogTbData &call, const CallLogRowContext &context, CDayOfWeekText &dayOfWeek,
                            int nRecordState);
