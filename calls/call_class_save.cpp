/*
 * Keeps a user's call class names as the settings Class1 to Class<kCallClassCount>. Saving clears
 * and rewrites the whole set within one transaction.
 */
#include "call_class_save.h"

#include "CQDBManager.h"
#include "cp949.h"

namespace {

constexpr const char *kGroup = "CALL_CLASS";

std::string ClassKey(int n)
{
    return "Class" + std::to_string(n);
}

} // namespace

std::map<int, std::string> LoadCallClasses(CQDBManager &db, const std::string &user)
{
    std::map<int, std::string> classes;
    for (int n = 1; n <= kCallClassCount; ++n) {
        std::string name;
        // A failed read and an empty name look the same to the caller: the class is missing from
        // the map.
        if (db.SysConfig_Get(user, kGroup, ClassKey(n), name) == DBRET_OK && !name.empty())
            classes[n] = name;
    }
    return classes;
}

std::string CallClassNameOf(const std::string &boxText)
{
    if (boxText == kCallClassPlaceholder)
        return "";
    return Cp949Cut(boxText, kCallClassNameMaxBytes);
}

bool CallClassesChanged(const CallClassNames &shown, const CallClassNames &names)
{
    return shown != names;
}

bool SaveCallClasses(CQDBManager &db, const std::string &user, const CallClassNames &shown, const CallClassNames &names)
{
    CDbTransaction tx(db, "CCallClassSettingDlg::SaveCallClasses()");
    // Clearing all keys first means an emptied name needs no write of its own below.
    for (int n = 1; n <= kCallClassCount; ++n)
        if (db.SysConfig_Del(user, kGroup, ClassKey(n)) < 0)
            return false;
    for (int n = 1; n <= kCallClassCount; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        int ret = DBRET_OK;
        // Class n sits at index n - 1. A class that had a name and lost it also goes through
        // CallClass_Del_ByClass; one that was empty before needs nothing.
        if (!names[i].empty())
            ret = db.SysConfig_Set(user, kGroup, ClassKey(n), names[i]);
        else if (!shown[i].empty())
            ret = db.CallClass_Del_ByClass(n);
        if (ret < 0)
            return false;
    }
    return tx.Commit();
}
