/*
 * Decides which kinds need a backup by comparing short texts instead of the data itself. The fresh
 * texts are computed from the tables, the older ones come from the user's configuration rows.
 * Choosing works on the two sets alone without the database, and storing is a separate step for
 * the caller to make once a backup has succeeded.
 */
#include "UserDataChangeTest.h"

#include "CQDBManager.h"

namespace {

constexpr int kPersonalBook = 1;
constexpr int kCallMemoTypePrivate = 1;

std::string TimeText(int nRet, const std::string &time)
{
    return nRet == DBRET_OK ? time : std::string("0");
}

// The parts are joined without a separator: a failed time with zero rows gives 00, a failed time
// with a failed count gives 0-1.
std::string Text(const std::string &time, int count)
{
    return time + std::to_string(count);
}

} // namespace

const char *UserDataKindName(int kind)
{
    static const char *const names[] = {"PriAddress", "PriCallMemo", "TodoMemo"};
    return names[kind];
}

UserDataChangeTexts ComputeChangeTexts(CQDBManager &db)
{
    UserDataChangeTexts out;
    int count = 0;
    out.counts[kUdAddress] = db.Address_GetCount(kPersonalBook, -1, &count) == DBRET_OK ? count : -1;
    count = 0;
    out.counts[kUdCallMemo] = db.CallMemo_GetCount(kCallMemoTypePrivate, count) == DBRET_OK ? count : -1;
    count = 0;
    out.counts[kUdTodo] = db.TodoMemo_GetCount(count) == DBRET_OK ? count : -1;

    std::string time;
    int nRet = db.AddressGroup_GetLastModTime(kPersonalBook, time);
    // Groups have a time of their own but share the address count, so an edit that moves only the
    // group time still changes a text.
    out.strGroup = Text(TimeText(nRet, time), out.counts[kUdAddress]);
    time.clear();
    nRet = db.Address_GetLastModTime(kPersonalBook, time);
    out.texts[kUdAddress] = Text(TimeText(nRet, time), out.counts[kUdAddress]);
    time.clear();
    nRet = db.CallMemo_GetLastModTime(kCallMemoTypePrivate, time);
    out.texts[kUdCallMemo] = Text(TimeText(nRet, time), out.counts[kUdCallMemo]);
    time.clear();
    nRet = db.TodoMemo_GetLastModTime(time);
    out.texts[kUdTodo] = Text(TimeText(nRet, time), out.counts[kUdTodo]);
    return out;
}

UserDataChangeTexts LoadStoredChangeTexts(CQDBManager &db, const std::string &strUserId)
{
    UserDataChangeTexts out;
    // A failed read gives an empty text too, which ChooseBackupKinds treats as never backed up.
    if (db.SysConfig_Get(strUserId, kBackupTextGroup, "PriAddressGroup", out.strGroup) != DBRET_OK)
        out.strGroup.clear();
    for (int k = 0; k < kUdKindCount; ++k)
        if (db.SysConfig_Get(strUserId, kBackupTextGroup, UserDataKindName(k), out.texts[k]) != DBRET_OK)
            out.texts[k].clear();
    return out;
}

bool StoreChangeTexts(CQDBManager &db, const std::string &strUserId, const UserDataChangeTexts &texts,
                      const std::array<bool, kUdKindCount> &which)
{
    bool ok = true;
    // Each write stands before && ok, so one failure does not skip the writes after it.
    if (which[kUdAddress])
        ok = db.SysConfig_Set(strUserId, kBackupTextGroup, "PriAddressGroup", texts.strGroup) == DBRET_OK && ok;
    for (int k = 0; k < kUdKindCount; ++k)
        if (which[k])
            ok = db.SysConfig_Set(strUserId, kBackupTextGroup, UserDataKindName(k), texts.texts[k]) == DBRET_OK && ok;
    return ok;
}

BackupChoice ChooseBackupKinds(const UserDataChangeTexts &now, const UserDataChangeTexts &stored, bool bForce,
                               bool bSkipIfEmpty)
{
    BackupChoice choice;
    for (int k = 0; k < kUdKindCount; ++k) {
        // Tested first, so forcing takes even empty kinds, whatever bSkipIfEmpty says.
        if (bForce) {
            choice.take[k] = true;
            continue;
        }
        bool changed = now.texts[k] != stored.texts[k];
        if (k == kUdAddress)
            changed = changed || now.strGroup != stored.strGroup;
        if (!changed)
            continue;
        if (bSkipIfEmpty && now.counts[k] < 1)
            continue;
        // With nothing stored, a count of 0 or -1 keeps the kind out. With a text stored for 3
        // rows and 0 rows now, the kind is taken, so the emptied state is backed up.
        if (stored.texts[k].empty() && now.counts[k] < 1) {
            choice.keptServerCopy[k] = true;
            continue;
        }
        choice.take[k] = true;
    }
    return choice;
}
