/*
 * Splits a newest-first list into the rows shown now and two waiting queues, moving the record
 * pointers instead of copying records. Both queues are ordered outwards from the shown rows, which
 * lets TakeHead serve either one from its front.
 */
#include "chat_pager.h"

CSmsChatPager::FirstPage CSmsChatPager::TakeFirstPage(CSmsLogTbDataList &rows, int64_t llStart)
{
    Clear();
    auto &list = rows.m_listData;
    if (llStart != 0) {
        while (!list.empty() && list.front()->m_llSmsLogNo != llStart) {
            // push_front reverses the order: rows 9 8 7 6 opened at 7 leave 8 9 in m_newer, and 7
            // 6 for the page.
            m_newer.push_front(std::move(list.front()));
            list.pop_front();
        }
    }
    FirstPage page;
    while (!list.empty() && page.items.size() < kPageRows) {
        page.items.push_back(std::move(list.front()));
        list.pop_front();
    }
    for (auto &rest : list)
        m_older.push_back(std::move(rest));
    list.clear();
    page.followers = TakeHead(m_newer, kFollowRows);
    return page;
}

ChatRows CSmsChatPager::TakeOlder()
{
    return TakeHead(m_older, kPageRows);
}

ChatRows CSmsChatPager::TakeNewer()
{
    return TakeHead(m_newer, kPageRows);
}

bool CSmsChatPager::QueueReceived(const CSmsLogTbData &rec)
{
    if (m_newer.empty())
        return true;
    auto copy = std::make_unique<CSmsLogTbData>();
    copy->Copy(&rec);
    m_newer.push_back(std::move(copy));
    return false;
}

void CSmsChatPager::Clear()
{
    m_older.clear();
    m_newer.clear();
}

ChatRows CSmsChatPager::TakeHead(std::deque<std::unique_ptr<CSmsLogTbData>> &queue, size_t count)
{
    ChatRows out;
    while (!queue.empty() && out.size() < count) {
        out.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    return out;
}
