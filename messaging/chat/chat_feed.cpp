/*
 * Turns stored records into the calls the conversation page receives, while m_pager decides which
 * records go now and which wait. A record passes through RowOf, which fetches its pictures and
 * builds the JSON row, and AddMessageCall then wraps one or more rows with a side and a scroll
 * mode. FirstPage starts a conversation over, because the pager drops its queues there.
 */
#include "chat_feed.h"

#include "chat_rows.h"

namespace {

constexpr int kSmsTypeLong = 2;
constexpr int kBelow = 1;
constexpr int kAbove = 0;
constexpr int kScrollNone = 0;
constexpr int kScrollBottom = 1;
constexpr int kScrollIfAtBottom = 2;

ChatPageCall AddMessageCall(const Json::Value &items, int isDirection, int setScroll)
{
    return {"AddMessage", BuildAddMessageText(items, isDirection, setScroll)};
}

} // namespace

Json::Value CSmsChatFeed::RowOf(const CSmsLogTbData &rec)
{
    ChatRowPictures pictures;
    // An empty reader is skipped, since calling an empty std::function throws; a type-2 row then
    // comes out without pictures, as "LMS".
    if (rec.m_nSmsType == kSmsTypeLong && m_readPictures) {
        pictures.asked = true;
        std::vector<_MMS_DATA> list;
        m_readPictures(rec.m_llSmsLogNo, list);
        for (const _MMS_DATA &mms : list)
            pictures.paths.push_back(mms.strPath);
    }
    return BuildChatRow(rec, pictures, m_dayText);
}

Json::Value CSmsChatFeed::Items(const ChatRows &rows)
{
    Json::Value items(Json::arrayValue);
    for (const auto &rec : rows)
        items.append(RowOf(*rec));
    return items;
}

std::vector<ChatPageCall> CSmsChatFeed::FirstPage(CSmsLogTbDataList &rows, int64_t llStart)
{
    CSmsChatPager::FirstPage page = m_pager.TakeFirstPage(rows, llStart);
    std::vector<ChatPageCall> calls;
    // This call goes out even with no items. The followers are appended below one by one, oldest
    // first, so the newest ends up last.
    calls.push_back(AddMessageCall(Items(page.items), kAbove, kScrollBottom));
    for (const auto &rec : page.followers)
        calls.push_back(Row(*rec, kScrollNone));
    return calls;
}

std::optional<ChatPageCall> CSmsChatFeed::MoreTop()
{
    ChatRows rows = m_pager.TakeOlder();
    if (rows.empty())
        return std::nullopt;
    return AddMessageCall(Items(rows), kAbove, kScrollNone);
}

std::optional<ChatPageCall> CSmsChatFeed::MoreBottom()
{
    ChatRows rows = m_pager.TakeNewer();
    if (rows.empty())
        return std::nullopt;
    return AddMessageCall(Items(rows), kBelow, kScrollNone);
}

std::optional<ChatPageCall> CSmsChatFeed::Received(const CSmsLogTbData &rec)
{
    // On false the pager has kept its own copy, and MoreBottom delivers it in its turn.
    if (!m_pager.QueueReceived(rec))
        return std::nullopt;
    return Row(rec, kScrollIfAtBottom);
}

ChatPageCall CSmsChatFeed::Row(const CSmsLogTbData &rec, int nScroll)
{
    Json::Value items(Json::arrayValue);
    items.append(RowOf(rec));
    return AddMessageCall(items, kBelow, nScroll);
}

ChatPageCall CSmsChatFeed::Result(int64_t llSmsLogNo, int nResult) const
{
    return {"RefreshMessageResult", BuildRefreshResultText(llSmsLogNo, nResult)};
}

ChatPageCall CSmsChatFeed::DeleteAll()
{
    // Emptying the queues too keeps waiting rows from coming back through MoreTop or MoreBottom.
    m_pager.Clear();
    return {"DelMessageAll", ""};
}
