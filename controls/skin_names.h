// The skin bitmaps that resources/skin/make_skins.sh draws, by the resource
// numbers the windows know them by. Button strips hold four cells side by
// side (normal, hover, pressed, disabled); pictures hold one.
#pragma once

#include <span>
#include <string_view>

struct SkinInfo {
    unsigned id;           // resource number; 0 for a picture without one
    std::string_view name; // file name under resources/skin/
    int cellWidth;         // one cell (the whole picture when cells is 1)
    int cellHeight;
    int cells;             // 4 for a button strip, 1 for a picture or icon
};

// Every skin file, in the order make_skins.sh draws them.
std::span<const SkinInfo> AllSkins();
// The entry of a resource number or a file name; nullptr when there is none.
const SkinInfo *FindSkin(unsigned id);
const SkinInfo *FindSkin(std::string_view name);

// Login window.
inline constexpr unsigned IDB_LOGIN_BACKGROUND = 164;
inline constexpr unsigned IDB_LOGIN_BTN_LOGIN = 160;
inline constexpr unsigned IDB_LOGIN_BTN_JOIN = 163;
inline constexpr unsigned IDB_LOGIN_BTN_FIND_PASSWORD = 158;
inline constexpr unsigned IDB_LOGIN_BTN_HELP = 162;
inline constexpr unsigned IDB_LOGIN_BTN_LINE_JOIN = 159;
inline constexpr unsigned IDB_LOGIN_BTN_CLOSE = 161;
// Password-change window.
inline constexpr unsigned IDB_PWCHANGE_BTN_NOW = 930;
inline constexpr unsigned IDB_PWCHANGE_BTN_LATER = 929;
inline constexpr unsigned IDB_PWCHANGE_BTN_OK = 260;
inline constexpr unsigned IDB_PWCHANGE_BTN_BACK = 259;
// Progress window.
inline constexpr unsigned IDB_PROGRESS_BACKGROUND = 348;
inline constexpr unsigned IDB_PROGRESS_BTN_CANCEL = 333;
inline constexpr unsigned IDB_PROGRESS_BTN_CLOSE = 332;
// Main window.
inline constexpr unsigned IDB_MAIN_GRIP = 131;
inline constexpr unsigned IDB_MAIN_BTN_DIALPAD = 142;
inline constexpr unsigned IDB_MAIN_BTN_SMS = 143;
inline constexpr unsigned IDB_MAIN_BTN_HELP = 412;
inline constexpr unsigned IDB_MAIN_BTN_OPTIONS = 375;
inline constexpr unsigned IDB_MAIN_BTN_LOGOUT = 198;
inline constexpr unsigned IDB_MAIN_BTN_MINIMODE = 200;
inline constexpr unsigned IDB_MAIN_BTN_MINIMIZE = 199;
inline constexpr unsigned IDB_MAIN_BTN_CLOSE = 197;
inline constexpr unsigned IDB_MAIN_NOTICE_FRAME = 205;
inline constexpr unsigned IDB_MAIN_BTN_CUSTOMER = 358;
// The connection-state bitmaps (also named in service/ServiceUiIds.h).
inline constexpr unsigned IDB_MAIN_CONNECT_NOT_IN_USE = 570;
inline constexpr unsigned IDB_MAIN_CONNECT_CONNECTED = 206;
inline constexpr unsigned IDB_MAIN_CONNECT_DISCONNECTED = 204;
// Main area.
inline constexpr unsigned IDB_MAINAREA_TAB_ADDRESSBOOK = 147;
inline constexpr unsigned IDB_MAINAREA_TAB_CALLLOG = 148;
inline constexpr unsigned IDB_MAINAREA_TAB_SMSLOG = 151;
inline constexpr unsigned IDB_MAINAREA_TAB_CALLMEMO = 149;
inline constexpr unsigned IDB_MAINAREA_TAB_TODOMEMO = 152;
inline constexpr unsigned IDB_MAINAREA_BTN_SETTINGS = 196;
inline constexpr unsigned IDB_MAINAREA_BTN_LINESTATE = 195;
// Mini mode bar.
inline constexpr unsigned IDB_MINI_BACKGROUND = 280;
inline constexpr unsigned IDB_MINI_BTN_PHONE = 288;
inline constexpr unsigned IDB_MINI_BTN_SMS = 289;
inline constexpr unsigned IDB_MINI_BTN_ADDRESSBOOK = 281;
inline constexpr unsigned IDB_MINI_BTN_CALLLOG = 282;
inline constexpr unsigned IDB_MINI_BTN_SMSLOG = 290;
inline constexpr unsigned IDB_MINI_BTN_CALLMEMO = 283;
inline constexpr unsigned IDB_MINI_BTN_TODOMEMO = 291;
inline constexpr unsigned IDB_MINI_BTN_PINNED = 285;
inline constexpr unsigned IDB_MINI_BTN_UNPINNED = 286;
inline constexpr unsigned IDB_MINI_BTN_NORMAL = 287;
inline constexpr unsigned IDB_MINI_BTN_CLOSE = 284;
// Help window.
inline constexpr unsigned IDB_HELP_BTN_CLOSE = 301;
// 301 on the purple title band of the conversation and recording-search
// windows.
inline constexpr const char *kTitleCloseSkin = "title_btn_close.png";
// Launcher window: its background, and the cancel button's pictures
// (normal, also shown disabled; pressed; lit while the mouse rests on it).
inline constexpr unsigned IDB_LAUNCHER_BACKGROUND = 129;
inline constexpr unsigned IDB_LAUNCHER_BTN_CANCEL = 135;
inline constexpr unsigned IDB_LAUNCHER_BTN_CANCEL_DOWN = 133;
inline constexpr unsigned IDB_LAUNCHER_BTN_CANCEL_FOCUS = 134;
// The check list's header: left cap, middle, right cap.
inline constexpr unsigned IDB_HEADER_BG_LEFT = 352;
inline constexpr unsigned IDB_HEADER_BG_MIDDLE = 351;
inline constexpr unsigned IDB_HEADER_BG_RIGHT = 350;
// The image combo boxes' images: two 1 x 8 marks; two 13 x 12 marks.
inline constexpr unsigned IDB_COMBO_MARK_LINE = 445;
inline constexpr unsigned IDB_COMBO_MARK_STATE = 188;
// Icons: the window's, and the tray's for the two login states.
inline constexpr unsigned IDI_MAIN_ICON = 130;
inline constexpr unsigned IDI_TRAY_LOGIN = 292;
inline constexpr unsigned IDI_TRAY_LOGOUT = 293;
inline constexpr unsigned IDI_LAUNCHER_ICON = 128;
// Call settings, number blocking, call classes and the call-end windows.
inline constexpr unsigned IDB_CALLSET_TAB_LINES = 414;
inline constexpr unsigned IDB_CALLSET_TAB_NUMBERS = 415;
inline constexpr unsigned IDB_CALLSET_BTN_STATE = 434;
inline constexpr unsigned IDB_CALLSET_BTN_SAVE = 435;
inline constexpr unsigned IDB_CALLSET_BTN_STORE = 447;
inline constexpr unsigned IDB_CALLSET_BTN_CHECK_ALL = 239;
inline constexpr unsigned IDB_CALLSET_BTN_UNCHECK_ALL = 238;
inline constexpr const char *kCallEndCancelSkin = "callset_btn_cancel.png";
// Markers of call classes 1 to 8: 851 to 858.
inline constexpr unsigned IDB_CALLCLASS_MARK_FIRST = 851;
// The to-do note menu's colour samples (13 x 13): 파랑, 회색, 녹색, 분홍,
// 자주, 노랑; the note's colour table names each colour's sample.
inline constexpr unsigned IDB_TODO_MENU_BLUE = 437;
inline constexpr unsigned IDB_TODO_MENU_GREY = 438;
inline constexpr unsigned IDB_TODO_MENU_GREEN = 439;
inline constexpr unsigned IDB_TODO_MENU_PINK = 440;
inline constexpr unsigned IDB_TODO_MENU_PURPLE = 441;
inline constexpr unsigned IDB_TODO_MENU_YELLOW = 442;
// The main area's pages: the search and refresh buttons, the kind tabs, the
// line mark and the lists' command buttons (449 is the send button's blink
// face).
inline constexpr unsigned IDB_PAGE_BTN_SEARCH = 182;
inline constexpr unsigned IDB_PAGE_BTN_REFRESH = 684;
inline constexpr unsigned IDB_PAGE_TAB_ALL = 208;
inline constexpr unsigned IDB_PAGE_TAB_OUT = 211;
inline constexpr unsigned IDB_PAGE_TAB_IN = 210;
inline constexpr unsigned IDB_PAGE_TAB_MISSED = 207;
inline constexpr unsigned IDB_PAGE_TAB_RECORD = 603;
inline constexpr unsigned IDB_PAGE_TAB_AIMEMO = 810;
inline constexpr unsigned IDB_PAGE_TAB_PRIVATE = 266;
inline constexpr unsigned IDB_PAGE_TAB_SHARED = 267;
inline constexpr unsigned IDB_PAGE_TAB_RESERVED = 236;
inline constexpr unsigned IDB_PAGE_TAB_FAILED = 235;
inline constexpr unsigned IDB_PAGE_TAB_BLOCKED = 783;
inline constexpr unsigned IDB_PAGE_LINE_PICTURE = 443;
inline constexpr unsigned IDB_PAGE_BTN_DELETE = 240;
// 240's face 60 pixels wide, for the call-memo list's row of 60-pixel buttons.
inline constexpr const char *kPageDeleteWideSkin = "page_btn_delete_wide.png";
// The remove mark of a picture row (image 0 of the mark strip 188): the
// conversation window's slots and the compose panel's picture list.
inline constexpr const char *kAttachRemoveSkin = "chat_attach_remove.png";
inline constexpr unsigned IDB_PAGE_BTN_PERIOD_DELETE = 778;
// The delete by period window's delete: calls, messages.
inline constexpr unsigned IDB_PERIOD_DELETE_BTN_CALLS = 782;
inline constexpr unsigned IDB_PERIOD_DELETE_BTN_SMS = 920;
// The manual recording sync window: confirm, the cancel of the per-line
// list, and a line's sync while idle, syncing and done.
inline constexpr unsigned IDB_RECSYNC_BTN_OK = 926;
inline constexpr unsigned IDB_RECSYNC_BTN_CLOSE = 928;
inline constexpr unsigned IDB_RECSYNC_LINE_SYNC = 925;
inline constexpr unsigned IDB_RECSYNC_LINE_SYNCING = 927;
inline constexpr unsigned IDB_RECSYNC_LINE_DONE = 924;
inline constexpr unsigned IDB_PAGE_BTN_EXPORT = 184;
inline constexpr unsigned IDB_PAGE_BTN_IMPORT = 186;
inline constexpr unsigned IDB_PAGE_BTN_NEW = 275;
inline constexpr unsigned IDB_PAGE_BTN_RECORD_SEARCH = 685;
inline constexpr unsigned IDB_PAGE_BTN_FORWARD = 921;
inline constexpr unsigned IDB_PAGE_BTN_SEND_SMS = 417;
inline constexpr unsigned IDB_PAGE_BTN_SEND_SMS_BLINK = 449;
inline constexpr unsigned IDB_PAGE_BTN_RECORD_SYNC = 923;
inline constexpr unsigned IDB_PAGE_BTN_GROUP_ADD = 187;
inline constexpr unsigned IDB_PAGE_BTN_ADDRESS_ADD = 183;
inline constexpr unsigned IDB_PAGE_BTN_ADDRESSBOOK_HOME = 185;
// The address-book entry window: its body, group change, postal search, save in add
// and in modify mode, cancel.
inline constexpr unsigned IDB_ADDRINPUT_BACKGROUND = 242;
inline constexpr unsigned IDB_ADDRINPUT_BTN_GROUP = 244;
inline constexpr unsigned IDB_ADDRINPUT_BTN_POSTAL = 247;
inline constexpr unsigned IDB_ADDRINPUT_BTN_ADD = 246;
inline constexpr unsigned IDB_ADDRINPUT_BTN_MODIFY = 300;
inline constexpr unsigned IDB_ADDRINPUT_BTN_CANCEL = 245;
// Beside each of its numbers: the block settings button and the mark of a
// blocked number.
inline constexpr unsigned IDB_ADDRINPUT_BTN_BLOCK = 785;
inline constexpr unsigned IDB_ADDRINPUT_MARK_BLOCK = 789;
// The recording search's body (frame and the filters' captions), its search
// and its four saves (checked sound, checked transcript, every sound, every
// transcript).
inline constexpr unsigned IDB_RECSEARCH_BACKGROUND = 686;
inline constexpr unsigned IDB_RECSEARCH_BTN_SEARCH = 687;
inline constexpr unsigned IDB_RECSEARCH_BTN_SAVE_SOUND = 688;
inline constexpr unsigned IDB_RECSEARCH_BTN_SAVE_TEXT = 804;
inline constexpr unsigned IDB_RECSEARCH_BTN_SAVE_SOUNDS = 693;
inline constexpr unsigned IDB_RECSEARCH_BTN_SAVE_TEXTS = 805;
// The recording download window's body, its 닫기 and 폴더 열기 후 닫기, and
// the retry mark of a failed row (its X is the help window's 301).
inline constexpr unsigned IDB_RECDOWN_BACKGROUND = 689;
inline constexpr unsigned IDB_RECDOWN_BTN_CLOSE = 690;
inline constexpr unsigned IDB_RECDOWN_BTN_OPEN_FOLDER = 691;
inline constexpr unsigned IDB_RECDOWN_RETRY = 692;
// The click-to-call announcement's body and close button.
inline constexpr unsigned IDB_CTC_ANNOUNCE_BACKGROUND = 241;
inline constexpr unsigned IDB_CTC_ANNOUNCE_BTN_CLOSE = 557;
// The paged list's bar: a page number's button and the four arrows.
inline constexpr unsigned IDB_PAGE_NO = 229;
inline constexpr unsigned IDB_PAGE_FIRST = 232;
inline constexpr unsigned IDB_PAGE_PREV = 231;
inline constexpr unsigned IDB_PAGE_NEXT = 230;
inline constexpr unsigned IDB_PAGE_LAST = 233;
// The list rows: the kind icons (20 x 20, by the numbers the rows carry),
// the memo mark 220 (13 x 13) and the round buttons of a call's recording.
inline constexpr unsigned IDB_ROW_MEMO = 220;
inline constexpr unsigned IDB_ROW_PLAY = 578;
inline constexpr unsigned IDB_ROW_PLAY_EXPIRED = 579;
inline constexpr unsigned IDB_ROW_AI_RECORD = 791;
inline constexpr unsigned IDB_ROW_AI_MEMO = 790;
inline constexpr unsigned IDB_ROW_RECORD_START = 780;
inline constexpr unsigned IDB_ROW_RECORD_STOP = 781;
// A call memo's delete and edit buttons (13 x 13); a message's conversation
// button, picture mark, reserved message's edit and cancel and reuse.
inline constexpr unsigned IDB_ROW_MEMO_DELETE = 221;
inline constexpr unsigned IDB_ROW_MEMO_EDIT = 222;
inline constexpr unsigned IDB_ROW_MSG_DETAIL = 608;
inline constexpr unsigned IDB_ROW_MSG_PICTURES = 612;
inline constexpr unsigned IDB_ROW_RESERVE_EDIT = 775;
inline constexpr unsigned IDB_ROW_RESERVE_CANCEL = 774;
inline constexpr unsigned IDB_ROW_RESEND = 922;
// The dial pad: its body, keys 0 to 9 (167, then 168 to 176), star, hash,
// and the call, cancel and erase keys.
inline constexpr unsigned IDB_DIAL_BACKGROUND = 144;
inline constexpr unsigned IDB_DIAL_KEY_0 = 167;
inline constexpr unsigned IDB_DIAL_KEY_1 = 168;
inline constexpr unsigned IDB_DIAL_KEY_STAR = 177;
inline constexpr unsigned IDB_DIAL_KEY_HASH = 178;
inline constexpr unsigned IDB_DIAL_BTN_CALL = 181;
inline constexpr unsigned IDB_DIAL_BTN_CANCEL = 180;
inline constexpr unsigned IDB_DIAL_BTN_ERASE = 179;
// The compose panel's tools.
inline constexpr unsigned IDB_COMPOSE_TOOL_PREVIEW = 254;
inline constexpr unsigned IDB_COMPOSE_TOOL_ATTACH = 607;
inline constexpr unsigned IDB_COMPOSE_TOOL_SPECIAL = 255;
inline constexpr unsigned IDB_COMPOSE_TOOL_EMOTICON = 253;
inline constexpr unsigned IDB_COMPOSE_TOOL_MYMSG = 421;
// The compose panel's body (over its purple, magenta letting it through),
// the picture list's ground with one, two and three rows (the conversation
// window's one-row slots take the first), the reservation window's and the
// symbol window's bodies (the symbols are part of the picture) and the
// conversation window's.
inline constexpr unsigned IDB_COMPOSE_BACKGROUND = 145;
inline constexpr unsigned IDB_ATTACH_ROWS_1 = 604;
inline constexpr unsigned IDB_ATTACH_ROWS_2 = 605;
inline constexpr unsigned IDB_ATTACH_ROWS_3 = 606;
inline constexpr unsigned IDB_RESERVE_BACKGROUND = 257;
// The reservation window's OK (its cancel is the progress window's).
inline constexpr unsigned IDB_RESERVE_BTN_OK = 772;
inline constexpr unsigned IDB_SYMBOLS_BACKGROUND = 256;
inline constexpr unsigned IDB_CHAT_BACKGROUND = 769;
// A saved message item's ground, its "+" mark over an empty item, its save
// and select.
inline constexpr unsigned IDB_MYMSG_ITEM_BACKGROUND = 418;
inline constexpr unsigned IDB_MYMSG_ITEM_PLUS = 446;
inline constexpr unsigned IDB_MYMSG_BTN_SAVE = 419;
inline constexpr unsigned IDB_MYMSG_BTN_SELECT = 420;
// The address-book export window's body (its title included) and its
// export and cancel buttons.
inline constexpr unsigned IDB_ADDREXPORT_BACKGROUND = 243;
inline constexpr unsigned IDB_ADDREXPORT_BTN_EXPORT = 249;
inline constexpr unsigned IDB_ADDREXPORT_BTN_CANCEL = 248;
// The number blocking window's body.
inline constexpr unsigned IDB_BLOCK_BACKGROUND = 784;
// The import-source chooser's Next (its Cancel is the progress window's).
inline constexpr unsigned IDB_IMPORTFROM_BTN_NEXT = 433;
// The import wizard's group tree: one strip of 21 images of 16 x 16 (the
// roots of the personal, shared and company books 8, 11, 14, their groups
// 9, 12, 15), cut by the tree's image list.
inline constexpr unsigned IDB_SORREL_TREE_IMAGES = 4036;
inline constexpr int kSorrelTreeImageSize = 16;
// The address book's own tree: the same 21 images in cells of 15 x 16.
inline constexpr unsigned IDB_ADDRBOOK_TREE_IMAGES = 154;
inline constexpr int kAddrbookTreeImageWidth = 15;
