// The choices of the loading after a login: which history downloads run,
// whether this is the first login on this PC, and how the address-book step
// ends. The counts come from the local database and the control; the
// window runs what these decide.
#pragma once

#include <string>

// The progress positions of the loading's steps, in their order.
inline constexpr int kLoadProgressStart = 60;
inline constexpr int kLoadProgressData = 70;
inline constexpr int kLoadProgressCalls = 75;
inline constexpr int kLoadProgressSms = 80;
inline constexpr int kLoadProgressCallMemo = 85;
inline constexpr int kLoadProgressPages = 90;
inline constexpr int kLoadProgressPagesLoaded = 92;
inline constexpr int kLoadProgressAddressbookNew = 93;
inline constexpr int kLoadProgressAddressbook = 95;

enum class HistoryDownload {
    // Only what arrived while the user was logged out.
    Offline,
    // The whole history again.
    All,
};

// A database count that failed (nRet not 0) counts as no rows at all.
HistoryDownload ChooseCallDownload(int nCountRet, int nCount);

// Messages still waiting to be sent or for their reserved time change on
// the service while logged out, so their presence asks for everything.
// A failed count of the waiting ones counts as none waiting.
HistoryDownload ChooseSmsDownload(int nCountRet, int nCount, int nWaitingRet, int nWaiting);

// The shared memos are fetched again whole when the database could not
// count them, the control could not count them (bControlCounted false: its
// failed count answers 0, which must not pass for an empty list), or the
// control reports another number.
bool NeedFullPublicMemoDownload(int nDbRet, int nDbCount, bool bControlCounted, int nControlCount);

// No login on this PC before and the message history was empty or could
// not be counted. A full download caused by messages that still wait does
// not make a first login.
bool IsFirstLoginAfterInstall(bool bNoEarlierLogin, int nSmsCountRet, int nSmsCount);

// The service sends a shared or company book's entries only as they change,
// so a local copy that holds neither group nor entry (a user's first login on
// this PC) is filled from the service's book; a failed count counts as empty.
bool NeedServiceBook(int nGroupRet, int nGroups, int nEntryRet, int nEntries);

// The memo type of the shared call memos.
inline constexpr short kCallMemoTypePublic = 2;

// The address-book step at the end of the loading.
struct AddressbookLoadStep {
    const char *text;
    int nPosition;
    // The new-installation toast's timer is started only after a first login.
    bool bNoticeNewInstall;
    // The main area's timer that focuses the address book's search box.
    int nSearchFocusDelayMs;
};
AddressbookLoadStep ChooseAddressbookLoadStep(bool bFirstLoginAfterInstall);

// Recordings are synchronised automatically unless the control's
// AUTH / RECORD_SYNC reads "false" in any letter case.
bool IsRecordAutoSync(const std::string &strEnvValue);
