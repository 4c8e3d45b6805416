// What the conversation page is told, as page calls: the first page and
// its followers, more rows at the top or the bottom, a received message, a
// just-sent one, a delivery result and the emptying. Rows of type 2 ask for
// their pictures through the reader (the service), once per row shown.
#pragma once

#include "chat_pager.h"
#include "row_texts.h"

#include <json/value.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ChatPageCall {
    std::string function; // AddMessage, RefreshMessageResult or DelMessageAll
    std::string text;
};

class CSmsChatFeed {
public:
    using PictureReader = std::function<void(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list)>;

    explicit CSmsChatFeed(PictureReader readPictures) : m_readPictures(std::move(readPictures)) {}

    // Every row of the list goes: the first page (AddMessage, above, scroll
    // to the bottom), then up to five newer rows one call each.
    std::vector<ChatPageCall> FirstPage(CSmsLogTbDataList &rows, int64_t llStart);
    // nullopt when no row waits there.
    std::optional<ChatPageCall> MoreTop();
    std::optional<ChatPageCall> MoreBottom();
    // nullopt when the row waits behind newer unseen rows.
    std::optional<ChatPageCall> Received(const CSmsLogTbData &rec);
    // One row appended below; nScroll as the page's "setScroll".
    ChatPageCall Row(const CSmsLogTbData &rec, int nScroll);
    ChatPageCall Result(int64_t llSmsLogNo, int nResult) const;
    ChatPageCall DeleteAll();

    const CSmsChatPager &Pager() const { return m_pager; }

private:
    Json::Value Items(const ChatRows &rows);
    Json::Value RowOf(const CSmsLogTbData &rec);

    PictureReader m_readPictures;
    CSmsChatPager m_pager;
    CDayOfWeekText m_dayText;
};
