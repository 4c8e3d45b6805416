// The operator's notices: the list text of the launcher and the my-info
// reply, the suppression of a notice for a number of days, the row the
// notice windows are laid in, and what each page element of a notice asks.
#pragma once

#include "block_notice_template.h"
#include "web_bridge.h"

#include <cstdint>
#include <string>
#include <vector>

// "<{NotiId=..}{Seq=..}{Url=..}{Width=..}{Height=..}>..." into notices;
// damaged items are left out.
std::vector<CClientNotiPopup> ParseNotiPopupList(const std::string &text);

// The settings name of a notice's suppression ("NEXT_NOTI_TIME_<id>_<seq>",
// group "CLIENTNOTIPOPUP").
inline constexpr const char kNoticeSuppressGroup[] = "CLIENTNOTIPOPUP";
std::string NoticeSuppressName(const std::string &strNotiId, const std::string &strSeq);

// The time until which a notice stays hidden for the page's callback text
// (its digits give days): now + days x 86400 seconds, as 64-bit seconds
// (the time outlives 2038); 0 when nothing is to be suppressed.
int64_t NoticeSuppressUntil(int64_t now, const std::string &callbackText);

struct NoticeRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const NoticeRect &) const = default;
};

// Where each notice window of the row goes: centred on the primary screen,
// or on the second of exactly two screens when the main area's top-left
// corner lies there; overlapping (step at least 50) when the row is wider
// than the primary screen.
std::vector<NoticeRect> PlaceNoticeRow(const std::vector<NoticeRect> &sizes, const std::vector<NoticeRect> &screens,
                                       int mainAreaX, int mainAreaY);

// What a page element of a notice asks of the main window.
struct NoticeAction {
    enum class Kind { None, Result1, Result2, Action, Help, HelpAndResult1, MyInfo, MyInfoAndResult1, Dial,
                      DialAndResult1 };
    Kind kind = Kind::None;
    int code = 0; // the action code of Result2 and Action
};
NoticeAction NoticeActionOf(const std::string &elementId);

// The page of the control's own information window that a notice asks for:
// the number in its "SetMyInfoOpt" element (digits), the general page when
// the element is missing or empty.
int NoticeMyInfoPage(const std::string &setMyInfoOpt);

// The caption of a notice window: the page's title; where the page has no
// title, or could not be loaded (then the window shows
// kNoticeLoadFailedText instead of the page), a caption of the program's own,
// so that the window always shows what it is.
std::string NoticeCaption(const std::string &pageTitle, bool bLoadFailed);
inline constexpr const char kNoticeLoadFailedText[] = "공지사항을 표시할 수 없습니다.";

// The element events a notice page may send (remote pages of the
// configured host), with the element texts each reads.
const std::vector<BridgeEventRule> &NoticePageEvents();
