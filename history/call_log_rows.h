// The rows of the call history, built from its records on demand and kept
// while the list lives (a page's rows are built once, however often they
// are drawn).
#pragma once

#include "list_row.h"
#include "row_texts.h"

#include "call_records.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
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
    // The list's records are indexed once; the list must not change while
    // this source lives.
    CCallLogRowSource(const CCallLogTbDataList &list, CallLogRowContext context);

    int RowCount() const override { return static_cast<int>(m_records.size()); }
    const ListRowView &Row(int index) override;

    CCallLogTbData *Record(int index) const;
    // The recording-button states reported for calls (a state below 0 forgets it).
    void SetRecordState(int64_t llCallLogNo, int nState);
    int RecordStateOf(int64_t llCallLogNo) const;
    // The list changed (reload, class change, renumbering): rows are built anew.
    void Invalidate() { m_rows.clear(); }
    void Invalidate(int index) { m_rows.erase(index); }

private:
    ListRowView Build(const CCallLogTbData &call);

    std::vector<CCallLogTbData *> m_records;
    CallLogRowContext m_context;
    CDayOfWeekText m_dayOfWeek;
    std::unordered_map<int, ListRowView> m_rows;
    std::map<int64_t, int> m_recordStates;
};

// A call's row, from its record (what the paged list shows).
ListRowView BuildCallLogRow(const CCallLogTbData &call, const CallLogRowContext &context, CDayOfWeekText &dayOfWeek,
                            int nRecordState);
