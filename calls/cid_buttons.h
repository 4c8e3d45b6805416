// Which controls of the native popup are shown for its kind, result and
// memos.
#pragma once

#include <string>

struct CidPopupData;

struct CidButtons {
    bool timeBox = true;       // 1094
    bool address = true;       // 1013
    bool call = true;          // 1098
    bool message = true;       // 1085
    bool recordHistory = true; // 1014
    bool allMemo = true;       // 1097
    bool memo = true;          // 1099
    bool allSms = true;        // 1100
    bool details = true;       // 1203
    bool mms = true;           // 1204
    bool prev = false;         // 1101
    bool next = false;         // 1102
    bool memoCheck = true;     // 1103
    bool memoCount = true;     // 1022
    bool normalState = false;  // 1086
    bool record = false;       // 1231
};

// nPeerMemoCount: every memo of the peer (both types); bRecordCallId: the
// call's recording identifier was found for a connected recorded call.
// While a call rings, calling back or writing to the party makes no sense;
// every later result brings both buttons back.
CidButtons DecideCidButtons(const CidPopupData &data, int nPeerMemoCount, bool bRecordCallId);

// The memo pager after one step: '<' (direction 'L') reads newer memos, '>'
// ('R') older ones; read is how many that step found, total all of the
// peer's memos.
struct CidPagerButtons {
    bool prev = false;
    bool next = false;
};
CidPagerButtons DecideCidPager(char direction, int total, int read);

// The call-end area's texts: elapsed "mm:ss /" ("mm:ss" once the extension
// was cancelled) and the remaining time, never below zero.
std::string CidElapsedText(int nElapsedSec, bool bExtendCancelled);
std::string CidRemainText(int nExecTime, int nElapsedSec);

// Whether this second of the countdown opens the extension window with its
// end warning: five seconds after the notice time, while the notice is on
// and the automatic end was not cancelled.
bool CidCountdownOpensExtension(int nElapsedSec, int nNotiTime, bool bWarning, bool bExtendCancelled);
