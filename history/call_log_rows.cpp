/*
 * Turns call records into drawable rows and keeps those of the page shown. ShowRows reads a page
 * and drops the previous one's rows; Row then builds a row at its first request and keeps it by
 * list index. Recording-button states live apart from the page, keyed by call number, so they
 * survive paging and go into rows as these are built.
 */
#include "call_log_rows.h"

#include "call_class_change.h"
#include "record_retention.h"

ListRowView BuildCallLogRow(const CCallLogTbData &call, const CallLogRowContext &context, CDayOfWeekText &dayOfWeek,
                            int nRecordState)
{
    ListRowView row;
    row.nType = QLISTITEM_TYPE_CALLLOG;
    row.nHeadBitmap = CallKindBitmap(call);
    row.strPeerText = CallPeerText(call);
    row.strTimeText = dayOfWeek.AddDayOfWeek(call.m_strCallTime);
    row.strClockText = RowClockText(row.strTimeText);
    if (call.m_llCallMemoNo > 0) {
        row.bHasMemo = true;
        if (context.memoProgress)
            row.strProgressText = CallProgressText(context.memoProgress(call.m_llCallLogNo));
    }
    if (call.m_bIsRecordFile != 0) {
        // Kind 2 looks up the caller's number as the user's line, other kinds the callee's;
        // without a plan for it nRecordFileState stays -1.
        const std::string &line = call.m_nCallKind == 2 ? call.m_strCallerPhone : call.m_strCalleePhone;
        const std::optional<int> svc = context.lineRecordSvcType ? context.lineRecordSvcType(line) : std::nullopt;
        if (svc)
            row.nRecordFileState = RecordFileState(*svc, call.m_strCallTime,
                                                   context.now ? context.now() : std::chrono::system_clock::now());
    }
    // The memo flag wins: a call with both flags set gets kind 2.
    row.nAiKind = call.m_nAiMemo == 1 ? 2 : call.m_nAiRecord == 1 ? 1 : 0;
    if (row.nAiKind > 0 && context.summaryTitle)
        row.strContentText = context.summaryTitle(call.m_llCallLogNo);
    row.nRecordState = nRecordState;
    row.nCallClass = call.m_nClass;
    row.strClassText = CallClassText(call.m_nClass, context.classNames);
    return row;
}

CCallLogRowSource::CCallLogRowSource(std::unique_ptr<Pages> pages, CallLogRowContext context)
    : m_pages(std::move(pages)), m_context(std::move(context))
{
}

int CCallLogRowSource::CountRows(int nLimit)
{
    return m_pages ? m_pages->CountUpTo(nLimit) : 0;
}

int CCallLogRowSource::ShowRows(int nFirst, int nCount)
{
    // m_records points into m_page and m_rows is keyed by list index, so all three are emptied
    // together. ReadPage appends, and would otherwise add to the old page.
    m_page.RemoveAll();
    m_records.clear();
    m_rows.clear();
    m_nFirst = nFirst;
    if (m_pages && nCount > 0)
        m_pages->ReadPage(nFirst, nCount, m_page);
    for (const auto &call : m_page.m_listData)
        m_records.push_back(call.get());
    return ShownCount();
}

const ListRowView &CCallLogRowSource::Row(int index)
{
    const auto it = m_rows.find(index);
    if (it != m_rows.end())
        return it->second;
    const CCallLogTbData *call = Record(index);
    if (!call) {
        static const ListRowView none;
        return none;
    }
    // The returned reference survives the building of other rows, but not Invalidate or the next
    // ShowRows.
    return m_rows.emplace(index, BuildCallLogRow(*call, m_context, m_dayOfWeek, RecordStateOf(call->m_llCallLogNo)))
        .first->second;
}

CCallLogTbData *CCallLogRowSource::Record(int index) const
{
    // With m_nFirst 40 and 20 records, index 45 gives 5; 39 gives -1 and 60 gives 20, both null.
    const int i = index - m_nFirst;
    if (i < 0 || i >= ShownCount())
        return nullptr;
    return m_records[static_cast<size_t>(i)];
}

void CCallLogRowSource::SetRecordState(int64_t llCallLogNo, int nState)
{
    if (nState < 0)
        m_recordStates.erase(llCallLogNo);
    else
        m_recordStates[llCallLogNo] = nState;
    // Rows already built are patched in place; the others pick up the state when Row builds them.
    for (auto &[index, row] : m_rows) {
        if (Record(index) && Record(index)->m_llCallLogNo == llCallLogNo)
            row.nRecordState = nState;
    }
}

int CCallLogRowSource::RecordStateOf(int64_t llCallLogNo) const
{
    const auto it = m_recordStates.find(llCallLogNo);
    return it == m_recordStates.end() ? -1 : it->second;
}
