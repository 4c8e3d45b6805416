#include "fake_restore_host.h"

#include "CQDBManager.h"

int FakeRestoreHost::NewCallMemo(const CCallMemoTbData &memo, int64_t *pllNewNo)
{
    if (failNewMemo)
        return -1;
    CCallMemoTbData row = memo;
    row.m_llCallMemoNo = *pllNewNo = nextServiceNo++;
    row.m_strUserID = m_db->GetUserID();
    return m_db->CallMemo_Add(row);
}

bool FakeRestoreHost::AddLocalCallMemo(const CCallMemoTbData &memo)
{
    CCallMemoTbData row = memo;
    row.m_strUserID = m_db->GetUserID();
    return m_db->CallMemo_Add(row) == 0;
}

bool FakeRestoreHost::AddLocalCallMemos(const std::vector<CCallMemoTbData> &memos)
{
    ++nMemoBlocks;
    if (failMemoBlocks)
        return false;
    std::vector<CCallMemoTbData> rows = memos;
    for (CCallMemoTbData &row : rows)
        row.m_strUserID = m_db->GetUserID();
    return m_db->CallMemo_AddRows(rows) == 0;
}
