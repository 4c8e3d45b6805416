/*
 * Keeps one settings row per user and history that says whether a stretch is to be read again, and
 * works out where it starts. OweHistoryHeal makes the row empty, FixHistoryHealWindows puts a
 * start time in it, OwedHistoryHealStart hands that out and HistoryHealDone deletes it. Fixing has
 * to come before new records are stored, because the start is derived from the newest stored one.
 * The paging, window and answer checks touch no database.
 */
#include "HistoryHeal.h"

#include "CCallEventHandler.h"
#include "CQDBManager.h"
#include "ServiceDates.h"
#include "SessionGaps.h"

#include <cstdio>

namespace {

constexpr const char kGroup[] = "HISTORY_HEAL";

const char *RowName(HealHistory history)
{
    return history == HealHistory::Calls ? "CALL_FROM" : "SMS_FROM";
}

std::string DateTimeText(std::chrono::local_seconds when)
{
    const auto day = std::chrono::floor<std::chrono::days>(when);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{when - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

// Fixes one history's window; nullopt when nothing is owed of it (any more).
std::optional<std::string> FixWindow(CQDBManager &db, HealHistory history)
{
    std::string stored;
    if (db.SysConfig_Get(db.GetUserID(), kGroup, RowName(history), stored) != DBRET_OK)
        return std::nullopt;
    // A start fixed earlier wins over the newest record, which may by now be newer than the
    // stretch still missing.
    if (!stored.empty())
        return stored;
    std::string newest;
    const int nRet = history == HealHistory::Calls ? db.CallLog_GetNewestTime(newest) : db.SmsLog_GetNewestTime(newest);
    // A failed read fixes nothing: the next login tries again.
    if (nRet != DBRET_OK)
        return std::nullopt;
    const std::optional<std::string> from = HistoryHealStart(newest);
    if (!from) {
        HistoryHealDone(db, history);
        return std::nullopt;
    }
    // Stored before any reading begins, so a heal that is cut resumes from the same start.
    db.SysConfig_Set(db.GetUserID(), kGroup, RowName(history), *from);
    return from;
}

} // namespace

std::optional<std::string> HistoryHealStart(const std::string &strNewestStored)
{
    const std::optional<std::chrono::local_seconds> newest = ParseServiceDateTime(strNewestStored);
    if (!newest)
        return std::nullopt;
    // A newest record at 00:05:00 gives a start of 23:55:00 the day before.
    return DateTimeText(*newest - kHistoryHealOverlap);
}

bool InHistoryHealWindow(const std::string &strTime, const std::string &strFrom)
{
    const std::optional<std::chrono::local_seconds> when = ParseServiceDateTime(strTime);
    const std::optional<std::chrono::local_seconds> from = ParseServiceDateTime(strFrom);
    // The start itself belongs to the window.
    return !when || !from || *when >= *from;
}

bool HistoryHealPagingDone(const std::vector<std::string> &pageTimes, int nAsked, const std::string &strFrom)
{
    // An empty page ends the paging here as well.
    if (static_cast<int>(pageTimes.size()) < nAsked)
        return true;
    // One row older than the start is enough, even if others on the page are inside. A time that
    // cannot be read counts as inside and does not end the paging.
    for (const std::string &time : pageTimes)
        if (!InHistoryHealWindow(time, strFrom))
            return true;
    return false;
}

const std::vector<int> &UnendedCallResults()
{
    static const std::vector<int> results{0, 120, kCallResultInProgress, kCallResultNoForceEnd, 422, 423, 424};
    return results;
}

UnendedCallHeal HealOfUnendedCall(int64_t llAskedNo, int nRet, int64_t llAnsweredNo, int nFailDetail)
{
    // An answer carrying another number is left alone, so one call's data never lands in another's
    // row.
    if (nRet == 0)
        return llAnsweredNo == llAskedNo ? UnendedCallHeal::Store : UnendedCallHeal::Leave;
    // The request failed but the service did answer, so asking again is not called for.
    if (nFailDetail == 0)
        return UnendedCallHeal::Leave;
    return ReadAgainMayHelp(nFailDetail) ? UnendedCallHeal::Retry : UnendedCallHeal::Unusable;
}

void OweHistoryHeal(CQDBManager &db, const std::string &strUserID)
{
    if (strUserID.empty())
        return;
    for (const HealHistory history : {HealHistory::Calls, HealHistory::Messages}) {
        std::string stored;
        // Written only when no row could be read: overwriting would wipe a start fixed by a heal
        // that was cut.
        if (db.SysConfig_Get(strUserID, kGroup, RowName(history), stored) != DBRET_OK)
            db.SysConfig_Set(strUserID, kGroup, RowName(history), "");
    }
}

HistoryHealWindows FixHistoryHealWindows(CQDBManager &db)
{
    return {FixWindow(db, HealHistory::Calls), FixWindow(db, HealHistory::Messages)};
}

std::optional<std::string> OwedHistoryHealStart(CQDBManager &db, HealHistory history)
{
    std::string stored;
    // An empty value also gives nullopt, so a window not fixed yet looks the same as nothing owed;
    // FixHistoryHealWindows has to run first.
    if (db.SysConfig_Get(db.GetUserID(), kGroup, RowName(history), stored) != DBRET_OK || stored.empty())
        return std::nullopt;
    return stored;
}

void HistoryHealDone(CQDBManager &db, HealHistory history)
{
    // The row is deleted, not blanked, because an empty value means the history is still owed.
    db.SysConfig_Del(db.GetUserID(), kGroup, RowName(history));
}
