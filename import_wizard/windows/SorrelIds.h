// Control ids and timers of the wizard's windows, as the dialogs number them.
#pragma once

namespace SorrelIds {
// Numbers the controls, timer and menu commands of the wizard's windows. Numbers repeat between
// windows: 14034 is a different button in steps 1, 2 and 3 and in the group selection. An id
// therefore has a meaning only within its own dialog, and lookups must start from that dialog.
inline constexpr int kList = 14031;
inline constexpr int kText1 = 14014;
inline constexpr int kText2 = 14015;
inline constexpr int kText3 = 14016;
inline constexpr int kTimerFirstNotice = 101;
inline constexpr int kFieldCommandFirst = 1081;  // 1081 "성명" ... 1100 "관심사", 1101 "선택 안 함"
inline constexpr int kFieldCommandLast = 1101;

// Step 1
inline constexpr int kStep1Next = 14034;
inline constexpr int kStep1SelectAll = 14035;
inline constexpr int kStep1Restart = 14036;
// Step 2
inline constexpr int kStep2SetGroup = 14034;
inline constexpr int kStep2Next = 14040;
inline constexpr int kStep2SelectAll = 14041;
inline constexpr int kStep2Restart = 14042;
// Step 3
inline constexpr int kStep3New = 14034;
inline constexpr int kStep3Overwrite = 14035;
inline constexpr int kStep3Exclude = 14036;
// Steps 2 and 3 use 14041 for different buttons: select all there, next here.
inline constexpr int kStep3SelectAll = 14043;
inline constexpr int kStep3Restart = 14042;
inline constexpr int kStep3Next = 14041;
// Step 4
inline constexpr int kStep4GroupCount = 14057;
inline constexpr int kStep4Groups = 14058;
inline constexpr int kStep4AddCount = 14059;
inline constexpr int kStep4Adds = 14060;
inline constexpr int kStep4OverwriteCount = 14061;
inline constexpr int kStep4Overwrites = 14062;
inline constexpr int kStep4Notice = 14063;
inline constexpr int kStep4Restart = 14064;
inline constexpr int kStep4Finish = 14065;
// Group selection
inline constexpr int kGroupSelect = 14034;
inline constexpr int kGroupTree = 14067;
}  // namespace SorrelIds

// UTF-8 text, used as the title of the boxes that CWxImportUi opens.
inline constexpr const char kSorrelCaption[] = "HV 다온폰 office";
