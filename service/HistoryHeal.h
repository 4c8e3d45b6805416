// The calls and messages a run that did not end in order may have lost. The
// service pushes each to the logged-in program, which stores it as it
// handles the event; a program killed with events still unhandled never
// stores them, and the service lists them nowhere else: they are not
// "received while logged out", since the killed program's login was still
// open. So the next login of the user who was logged in reads again, through
// the road that heals the session's gaps, both histories of the time since
// the newest call and message it had stored (less an overlap), newest first,
// and stores only the records it lacks, by their numbers. A call keeps the
// time it rang, so one that rang long before the window and ended around the
// abrupt end is not in it: every stored call the killed run did not see end
// is asked for by its number, however long ago it rang, and stored as the
// service holds it now.
//
// What is owed is kept in the settings table (group HISTORY_HEAL of the
// user, one row per history), so that a heal cut by another abrupt end is
// done again at the next login: an empty value while the window is not
// fixed yet, then the window's start, fixed before the loading stores
// anything; the row goes once the history was read whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQDBManager;

enum class HealHistory { Calls, Messages };

// How far before the newest stored record the window starts: records are
// not always stored in the order of their times (a call keeps the time it
// rang).
inline constexpr std::chrono::minutes kHistoryHealOverlap{10};
// Rows asked for at a time.
inline constexpr int kHistoryHealPageRows = 100;

// The window's start for the newest stored record's time ("YYYY-MM-DD
// HH:MM:SS"); nullopt when none is stored (or its time cannot be read): the
// loading then reads that history whole, which leaves nothing to heal.
std::optional<std::string> HistoryHealStart(const std::string &strNewestStored);

// Whether a record of that time belongs to the window. A time that cannot
// be read does: storing it when it is missing is right either way.
bool InHistoryHealWindow(const std::string &strTime, const std::string &strFrom);

// Whether the service's list (newest first) need not be read further after
// a page of nAsked rows with these times: the page came short (the list's
// end), or it reaches back before the window.
bool HistoryHealPagingDone(const std::vector<std::string> &pageTimes, int nAsked, const std::string &strFrom);

// The stored results a call has only until its end: in progress (201, and
// 206 of a call the line may not end by force), a dialled call answered (its
// 200 is stored as 0) and the recording states of a live call (120, 422 to
// 424), which the recording's number brings into the call's row.
const std::vector<int> &UnendedCallResults();

// What the service's answer for a stored call left unended makes of it.
enum class UnendedCallHeal {
    Store,  // the service's record of the call
    Leave,    // the service knows no such call, or answered another one
    Retry,    // no answer: owed until one comes
    Unusable, // an answer that could not be used (UnusableAnswerTries.h)
};
// nRet is the call request's result (0 done), llAnsweredNo the answered
// call's number, nFailDetail the control's detail of a request that failed
// (0 when the service answered).
UnendedCallHeal HealOfUnendedCall(int64_t llAskedNo, int nRet, int64_t llAnsweredNo, int nFailDetail);

// The user's histories are owed a reading again; a window already fixed (a
// heal cut) is kept. Nothing for an empty user.
void OweHistoryHeal(CQDBManager &db, const std::string &strUserID);

// The database's user's owed windows; a window not fixed yet is fixed now
// from the newest record stored, and a history with nothing stored is owed
// nothing any more.
struct HistoryHealWindows {
    std::optional<std::string> calls;
    std::optional<std::string> messages;
};
HistoryHealWindows FixHistoryHealWindows(CQDBManager &db);

// The start of the database's user's owed window of a history; nullopt when
// nothing is owed.
std::optional<std::string> OwedHistoryHealStart(CQDBManager &db, HealHistory history);
// The history was read whole.
void HistoryHealDone(CQDBManager &db, HealHistory history);
