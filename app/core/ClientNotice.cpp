/*
 * Parses the list of notice popups, places their windows in a row and decides what each button of
 * a notice page does. The parser drops malformed items one by one, so the rest of the list still
 * comes through. NoticePageEvents states what a page may send, NoticeActionOf maps the same ids to
 * actions, and the small helpers interpret the values that come along. Nothing here changes state
 * between calls; the two tables are static and constant.
 */
#include "ClientNotice.h"

#include "TellaneMyInfo.h"
#include "daily_log.h"
#include "text_util.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string Trim(const std::string &s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Empty and blank parts are dropped, so a trailing separator adds none. Without a further
// separator the end is the text's size, and start then passes it and ends the loop.
std::vector<std::string> SplitTrimmed(const std::string &text, char at)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(at, start), text.size());
        if (std::string part = Trim(text.substr(start, end - start)); !part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// The marker may stand anywhere in the field; a missing marker and an empty value both give an
// empty string, which makes the parser skip the item.
std::string After(const std::string &field, const std::string &marker)
{
    const size_t pos = field.find(marker);
    return pos == std::string::npos ? std::string() : field.substr(pos + marker.size());
}

} // namespace

std::vector<CClientNotiPopup> ParseNotiPopupList(const std::string &text)
{
    std::vector<CClientNotiPopup> list;
    for (const std::string &item : SplitTrimmed(text, '>')) {
        const std::vector<std::string> fields = SplitTrimmed(item, '}');
        // The closing brace is the separator, so {Seq=2} arrives as {Seq=2 and then yields 2. The
        // five fields must come in this fixed order; a brace inside the address would make a sixth
        // field and drop the notice.
        if (fields.size() != 5)
            continue;
        const std::string id = After(fields[0], "<{NotiId="), seq = After(fields[1], "{Seq="),
                          url = After(fields[2], "{Url="), width = GetDigitsOnly(After(fields[3], "{Width=")),
                          height = GetDigitsOnly(After(fields[4], "{Height="));
        if (id.empty() || seq.empty() || url.empty() || width.empty() || height.empty())
            continue;
        CClientNotiPopup notice;
        notice.m_strNotiId = id;
        notice.m_strSeq = seq;
        notice.m_strUrl = url;
        notice.m_nWidth = std::atoi(width.c_str());
        notice.m_nHeight = std::atoi(height.c_str());
        list.push_back(notice);
    }
    return list;
}

std::string NoticeSuppressName(const std::string &strNotiId, const std::string &strSeq)
{
    return "NEXT_NOTI_TIME_" + strNotiId + "_" + strSeq;
}

int64_t NoticeSuppressUntil(int64_t now, const std::string &callbackText)
{
    const std::string digits = GetDigitsOnly(callbackText);
    // Days beyond a hundred years cannot be meant; they would only overflow.
    if (digits.empty() || digits.size() > 5)
        return 0;
    const int64_t days = std::atoll(digits.c_str());
    // The time is in seconds: 7 days from 1000 gives 605800. Zero days, like unusable text, gives
    // 0, which stands for no suppression time.
    return days > 0 ? now + days * 86400 : 0;
}

std::vector<NoticeRect> PlaceNoticeRow(const std::vector<NoticeRect> &sizes, const std::vector<NoticeRect> &screens,
                                       int mainAreaX, int mainAreaY)
{
    std::vector<NoticeRect> out;
    if (sizes.empty() || screens.empty())
        return out;
    int total = 0, rowHeight = 0;
    for (const NoticeRect &s : sizes) {
        // Each window counts with a 10 pixel gap, the last one included, so the centred row sits
        // slightly left of the true middle.
        total += s.width + 10;
        rowHeight = std::max(rowHeight, s.height + 10);
    }
    const NoticeRect &primary = screens[0];
    NoticeRect screen = primary;
    // The second screen is considered only when there are exactly two, and it is taken when the
    // main area's corner lies on it; its right and bottom edges do not belong to it.
    if (screens.size() == 2) {
        const NoticeRect &second = screens[1];
        if (mainAreaX >= second.x && mainAreaX < second.x + second.width && mainAreaY >= second.y &&
            mainAreaY < second.y + second.height)
            screen = second;
    }
    // A row larger than the screen would get a start before its edge; the maximum pins it to the
    // left and top edges instead.
    int x = std::max(screen.x, screen.x + (screen.width - total) / 2);
    const int y = std::max(screen.y, screen.y + (screen.height - rowHeight) / 2);
    const bool overlap = sizes.size() > 1 && total > primary.width;
    // Spreads the windows so that the last one ends at the primary width: three windows 400 wide
    // on 1000 give a step of 300 and offsets 0, 300 and 600. The step never falls below 50, so
    // many windows may still run past the edge. The cast keeps the division signed, as a last
    // window wider than the screen makes the numerator negative.
    const int overlapStep =
        overlap ? std::max(50, (primary.width - sizes.back().width) / static_cast<int>(sizes.size() - 1)) : 0;
    for (const NoticeRect &s : sizes) {
        out.push_back({x, y, s.width, s.height});
        x += overlap ? overlapStep : s.width + 10;
    }
    return out;
}

NoticeAction NoticeActionOf(const std::string &id)
{
    using K = NoticeAction::Kind;
    // Ids are matched exactly. The ids ending in _Close carry the same number as their plain form,
    // but with Result2 in place of Action, or with the kind that adds Result1 for help, my info
    // and dialling.
    static const struct {
        const char *id;
        NoticeAction action;
    } kActions[] = {
        {"ButtonOK", {K::Result1, 0}},
        {"ButtonCancel", {K::Result2, 0}},
        {"Button_UserDataBackup_Opt", {K::Result2, 1}},
        {"Button_Cid_Opt", {K::Action, 2}},
        {"Button_Cid_Opt_Close", {K::Result2, 2}},
        {"Button_Cid_Thank_Set_UserHelp", {K::Action, 3}},
        {"Button_Cid_Thank_Set_UserHelp_Close", {K::Result2, 3}},
        {"Button_Record_UserHelp", {K::Action, 4}},
        {"Button_Record_UserHelp_Close", {K::Result2, 4}},
        {"Button_MMS_UserHelp", {K::Action, 5}},
        {"Button_MMS_UserHelp_Close", {K::Result2, 5}},
        {"Button_UserHelp", {K::Help, 0}},
        {"Button_UserHelp_Close", {K::HelpAndResult1, 0}},
        {"Button_SetMyInfo", {K::MyInfo, 0}},
        {"Button_SetMyInfo_Close", {K::MyInfoAndResult1, 0}},
        {"Button_Call", {K::Dial, 0}},
        {"Button_Call_Close", {K::DialAndResult1, 0}},
    };
    for (const auto &a : kActions)
        if (id == a.id)
            return a.action;
    return {};
}

int NoticeMyInfoPage(const std::string &setMyInfoOpt)
{
    // The limit of nine digits holds without the page rule too: 999999999 still fits an int, so
    // stoi cannot throw here.
    const std::string digits = GetDigitsOnly(setMyInfoOpt);
    // The page rule caps the element at six digits, so the number fits.
    return digits.empty() || digits.size() > 9 ? kMyInfoPageGeneral : std::stoi(digits);
}

std::string NoticeCaption(const std::string &pageTitle, bool bLoadFailed)
{
    static constexpr char kOwnCaption[] = "공지사항";
    // A title of only white space counts as none; otherwise the page's title is returned
    // untrimmed.
    if (bLoadFailed || pageTitle.find_first_not_of(" \t\r\n") == std::string::npos)
        return kOwnCaption;
    return pageTitle;
}

const std::vector<BridgeEventRule> &NoticePageEvents()
{
    // Built once on the first call, so the returned reference stays valid for later callers. Each
    // id listed here has its row in NoticeActionOf, and the two must be extended together.
    static const std::vector<BridgeEventRule> kEvents = [] {
        const BridgeValueRule menus[] = {{"menu1", BridgeValueKind::Text, 64},
                                         {"menu2", BridgeValueKind::Text, 64},
                                         {"menu3", BridgeValueKind::Text, 64}};
        const BridgeValueRule number{"textParameter1", BridgeValueKind::Digits, 20};
        const BridgeValueRule myInfo{"SetMyInfoOpt", BridgeValueKind::Digits, 6};
        std::vector<BridgeEventRule> events;
        for (const char *id : {"ButtonCancel", "Button_UserDataBackup_Opt", "Button_Cid_Opt", "Button_Cid_Opt_Close",
                               "Button_Cid_Thank_Set_UserHelp", "Button_Cid_Thank_Set_UserHelp_Close",
                               "Button_Record_UserHelp", "Button_Record_UserHelp_Close", "Button_MMS_UserHelp",
                               "Button_MMS_UserHelp_Close"})
            events.push_back({id, true, {}});
        // The five digits match the longest day count NoticeSuppressUntil accepts.
        events.push_back({"ButtonOK", true, {{"callbackText", BridgeValueKind::Digits, 5}}});
        for (const char *id : {"Button_UserHelp", "Button_UserHelp_Close"})
            events.push_back({id, true, {menus[0], menus[1], menus[2]}});
        for (const char *id : {"Button_SetMyInfo", "Button_SetMyInfo_Close"})
            events.push_back({id, true, {myInfo}});
        for (const char *id : {"Button_Call", "Button_Call_Close"})
            events.push_back({id, true, {number}});
        return events;
    }();
    return kEvents;
}
