/*
 * Plays the service and the window's memo storage by writing straight to the test database.
 * Switches on the host force refusals, and the counters rise before a refusal is decided, so
 * refused requests count too.
 */
#include "fake_restore_host.h"

#include "CQDBManager.h"

int FakeRestoreHost::NewCallMemo(const CCallMemoTbData &memo, int64_t *pllNewNo)
{
    ++nNewMemos;
    if (failNewMemo)
        return -1;
    // A personal memo of a call is numbered here, in the local range, as
    // the service's request numbers it.
    if (m_db->CallMemo_GetNewCallMemoNo(*pllNewNo) != 0)
        return -1;
    // The caller's memo is const, so the number and the user are set on a copy.
    CCallMemoTbData row = memo;
    row.m_llCallMemoNo = *pllNewNo;
    row.m_strUserID = m_db->GetUserID();
    return m_db->CallMemo_Add(row);
}

bool FakeRestoreHost::AddLocalCallMemo(const CCallMemoTbData &memo)
{
    if (refusedTitles.count(memo.m_strMemoTitle))
        return false;
    CCallMemoTbData row = memo;
    row.m_strUserID = m_db->GetUserID();
    return m_db->CallMemo_Add(row) == 0;
}

bool FakeRestoreHost::AddLocalCallMemos(const std::vector<CCallMemoTbData> &memos)
{
    ++nMemoBlocks;
    if (failMemoBlocks)
        return false;
    // Titles are all checked before anything is written, so one refused memo leaves the whole
    // block unstored.
    for (const CCallMemoTbData &memo : memos)
        if (refusedTitles.count(memo.m_strMemoTitle))
            return false;
    std::vector<CCallMemoTbData> rows = memos;
    for (CCallMemoTbData &row : rows)
        row.m_strUserID = m_db->GetUserID();
    return m_db->CallMemo_AddRows(rows) == 0;
}
