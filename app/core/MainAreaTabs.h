// The main area's tabs: their codes, their buttons, and the one-time
// warnings about histories grown too large.
#pragma once

#include <optional>

inline constexpr int MAINTAB_ADDRESSBOOK = 11;
inline constexpr int MAINTAB_CALLLOG = 21;
inline constexpr int MAINTAB_SMSLOG = 31;
inline constexpr int MAINTAB_CALLMEMO = 51;
inline constexpr int MAINTAB_TODOMEMO = 61;
inline constexpr int kMainTabCount = 5;

// The tab buttons 1002 to 1006 in tab order; the two buttons on the right.
inline constexpr int IDC_MAINAREA_TAB_FIRST = 1002;
inline constexpr int IDC_MAINAREA_BTN_SETTINGS = 1100;
inline constexpr int IDC_MAINAREA_BTN_LINESTATE = 1099;

// The position 0 to 4 of a tab code; nullopt for any other code.
std::optional<int> MainTabIndex(int nTabCode);
// The code of the tab at position 0 to 4.
int MainTabCode(int nIndex);

// Which of the three warnings a tab may raise.
enum class MainAreaWarning { None, CallLog, SmsLog, CallMemo };

struct MainAreaWarningFlags {
    bool bCallLog = true;
    bool bSmsLog = true;
    bool bCallMemo = true;
};

// The warning that opening the tab raises with the given number of stored
// rows (calls, messages or call memos of every kind), and clears its flag;
// None when the count is within the limit or the warning was shown in this
// login already.
MainAreaWarning TakeMainAreaWarning(int nTabCode, int nRows, MainAreaWarningFlags &flags);

// The page counts named in the warnings' texts.
inline constexpr int kSmsLogWarnKeepPages = 600;
inline constexpr int kCallMemoWarnKeepPages = 100;
