// The portions in which the conversation page receives its rows: a first
// page of up to ten rows around the message the conversation opens at, then
// ten at a time from the older queue (scrolling to the top) and from the
// newer queue (scrolling to the bottom). A received message joins the end
// of the newer queue while that queue still holds rows, so it never shows
// before older unseen ones.
#pragma once

#include "sms_records.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

using ChatRows = std::vector<std::unique_ptr<CSmsLogTbData>>;

class CSmsChatPager {
public:
    static constexpr size_t kPageRows = 10;
    static constexpr size_t kFollowRows = 5;

    struct FirstPage {
        ChatRows items;     // the start message and older ones, newest first
        ChatRows followers; // newer ones shown right after, each alone, oldest first
    };

    // Takes every row of the list (newest first), which is empty afterwards.
    // llStart 0 opens at the newest message; a number not among the rows
    // opens with an empty page followed by the oldest rows.
    FirstPage TakeFirstPage(CSmsLogTbDataList &rows, int64_t llStart);
    // Up to ten rows older than those shown, newest first.
    ChatRows TakeOlder();
    // Up to ten rows newer than those shown, oldest first.
    ChatRows TakeNewer();
    // True when the row may show at once; else a copy waits in the newer queue.
    bool QueueReceived(const CSmsLogTbData &rec);
    void Clear();

    size_t OlderCount() const { return m_older.size(); }
    size_t NewerCount() const { return m_newer.size(); }

private:
    static ChatRows TakeHead(std::deque<std::unique_ptr<CSmsLogTbData>> &queue, size_t count);

    std::deque<std::unique_ptr<CSmsLogTbData>> m_older; // newest first
    std::deque<std::unique_ptr<CSmsLogTbData>> m_newer; // oldest first
};
