/*
 * Works out which popup controls are shown, which memo pager arrows stay after a step, and the
 * texts and extension moment of the call-end countdown. DecideCidButtons starts from the defaults
 * of CidButtons and changes what the popup's kind needs otherwise.
 */
#include "cid_buttons.h"

#include "cid_popup_data.h"

#include <algorithm>
#include <cstdio>

CidButtons DecideCidButtons(const CidPopupData &data, int nPeerMemoCount, bool bRecordCallId)
{
    CidButtons b;
    b.normalState = data.nTitleIndex == 1;
    b.record = data.nCallResult == 200 && data.nRecordFlag == 1 && bRecordCallId;
    const int r = data.nCallResult;
    b.recordHistory = r == 200 || r == 201 || r == 291;
    if (data.IsCall()) {
        const bool ringing = r == 201;
        b.call = !ringing;
        b.message = !ringing;
        b.allSms = b.details = b.mms = false;
        b.prev = false;
        // A call popup starts without a way back to newer memos; the older direction opens from
        // the second memo on.
        b.next = nPeerMemoCount > 1;
        b.memoCheck = false;
    } else if (data.IsMessage()) {
        b.timeBox = b.memoCount = b.allMemo = b.memo = false;
        b.prev = b.next = false;
        b.mms = data.nCidKind != 2;
        b.memoCheck = false;
    } else if (data.IsAiMemo()) {
        b.allSms = b.details = b.mms = b.memoCount = b.memo = false;
        b.prev = b.next = false;
        if (data.nCidKind == 4)
            b.allMemo = b.memoCheck = false;
    }
    return b;
}

CidPagerButtons DecideCidPager(char direction, int total, int read)
{
    CidPagerButtons b;
    if (direction == 'L') {
        // After a step to newer memos, read > 1 means a still newer one exists, and total > read
        // means older ones remain. With total 5 and read 2 both arrows show; with read 1 only next
        // does.
        b.prev = read > 1;
        b.next = total > read;
    } else {
        b.next = read > 1;
        b.prev = total > read;
    }
    return b;
}

std::string CidElapsedText(int nElapsedSec, bool bExtendCancelled)
{
    const int sec = nElapsedSec < 0 ? 0 : nElapsedSec;
    char text[16];
    // Minutes are not carried into hours: 3725 seconds show as 62:05.
    std::snprintf(text, sizeof text, bExtendCancelled ? "%02d:%02d" : "%02d:%02d /", sec / 60, sec % 60);
    return text;
}

std::string CidRemainText(int nExecTime, int nElapsedSec)
{
    const int remain = std::max(0, nExecTime - nElapsedSec);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", remain / 60, remain % 60);
    return text;
}

bool CidCountdownOpensExtension(int nElapsedSec, int nNotiTime, bool bWarning, bool bExtendCancelled)
{
    // An exact match, so later seconds do not open the window again: a notice time of 60 opens it
    // at 65.
    return bWarning && !bExtendCancelled && nElapsedSec == nNotiTime + 5;
}
