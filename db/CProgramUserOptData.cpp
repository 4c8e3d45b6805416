/*
 * Loads, repairs, compares and saves a user's options. Most settings are stored under the user's
 * ID, while autostart and the saved password are stored under an empty ID and so are shared by the
 * users of this database. Load_fromDB reads everything and ends with Repair, so that the display
 * settings come out in range. Save_toDB writes the settings back, replaces the numbered lists in
 * one transaction, and then brings the registry's run entry and the login dialog into line. For
 * autostart and automatic login, 1 means on and 2 means off.
 */
#include "CProgramUserOptData.h"

#include "CQDBManager.h"
#include "app_titles.h"
#include "Registry.h"
#include "RegistryPaths.h"

namespace {

constexpr std::string_view kRunKey = kRunKeyPath;
constexpr std::string_view kRunValue = kAutostartValueName;

// Ties a key prefix to the member holding that list, so that loading and saving share one loop.
// Entries are numbered from 1: "CustomMent_1" is element 0. A further list needs a row in the
// table below and its own line in the assignment and the comparison.
struct NumberedList {
    const char* prefix;
    std::unique_ptr<std::vector<std::string>> CProgramUserOptData::*array;
};

const NumberedList kNumberedLists[] = {
    {"CustomGuide_", &CProgramUserOptData::m_pArrCustomGuide},
    {"CustomMent_", &CProgramUserOptData::m_pArrCustomMent},
    {"CustomImage_", &CProgramUserOptData::m_pArrCustomImage},
};

// Copies the content, so that two objects never share a list; a null list stays null.
std::unique_ptr<std::vector<std::string>> CopyArray(const std::unique_ptr<std::vector<std::string>>& a)
{
    return a ? std::make_unique<std::vector<std::string>>(*a) : nullptr;
}

bool OneOf(int value, std::initializer_list<int> allowed)
{
    for (int a : allowed)
        if (value == a)
            return true;
    return false;
}

}  // namespace

// The copy constructor relies wholly on the assignment, which names its members one by one. A
// field added to the class must be added there and in operator==, or copies lose it unnoticed.
CProgramUserOptData::CProgramUserOptData(const CProgramUserOptData& other) { *this = other; }

CProgramUserOptData& CProgramUserOptData::operator=(const CProgramUserOptData& other)
{
    if (this == &other)
        return *this;
    m_nCidPopupEnable = other.m_nCidPopupEnable;
    m_nCidPopupTime = other.m_nCidPopupTime;
    m_nCidSize = other.m_nCidSize;
    m_nCidDisplayMode = other.m_nCidDisplayMode;
    m_nCidStartPos = other.m_nCidStartPos;
    m_nCidAutoClose = other.m_nCidAutoClose;
    m_nUseUserDataBackup = other.m_nUseUserDataBackup;
    m_strMyProfile_Dept = other.m_strMyProfile_Dept;
    m_strMyProfile_Name = other.m_strMyProfile_Name;
    m_pArrCustomGuide = CopyArray(other.m_pArrCustomGuide);
    m_pArrCustomMent = CopyArray(other.m_pArrCustomMent);
    m_pArrCustomImage = CopyArray(other.m_pArrCustomImage);
    m_nCallStepInterval = other.m_nCallStepInterval;
    m_nIsCustomMent = other.m_nIsCustomMent;
    m_nCidType = other.m_nCidType;
    m_nAutoRun = other.m_nAutoRun;
    m_nAutoLogin = other.m_nAutoLogin;
    return *this;
}

void CProgramUserOptData::Repair()
{
    const int cidType = m_nCidType;  // the rules below use the value as read
    if (!OneOf(m_nCidPopupEnable, {1, 2}))
        m_nCidPopupEnable = 2;
    if (!OneOf(m_nCidPopupTime, {5, 10, 20, 30, 60}))
        m_nCidPopupTime = 20;
    // Type 2 has no size 3; it falls back to 2, which the general check below accepts.
    if (cidType == 2 && m_nCidSize == 3)
        m_nCidSize = 2;
    if (!OneOf(m_nCidSize, {1, 2, 3}))
        m_nCidSize = 2;
    if (!OneOf(m_nCidDisplayMode, {1, 2}))
        m_nCidDisplayMode = 1;
    if (!OneOf(m_nCidStartPos, {1, 2, 3, 4}))
        m_nCidStartPos = 1;
    // Type 2 allows fewer positions than the general check: a stored 4 passes above and becomes 1
    // here, while 3 stays.
    if (cidType == 2 && !OneOf(m_nCidStartPos, {1, 3}))
        m_nCidStartPos = 1;
    if (!OneOf(m_nCidAutoClose, {1, 2}))
        m_nCidAutoClose = 1;
    if (!OneOf(m_nUseUserDataBackup, {0, 1}))
        m_nUseUserDataBackup = 0;
    // An unknown type such as 7 skips the type 2 rules above and becomes 1, for which the wider
    // ranges hold.
    if (!OneOf(m_nCidType, {1, 2}))
        m_nCidType = 1;
}

void CProgramUserOptData::Load_fromDB(IUserOptHost& host)
{
    CQDBManager& db = host.GetDB();
    const std::string user = host.GetLoginUserID();

    db.SysConfig_GetInt(user, kGroup, "CidPopupEnable", &m_nCidPopupEnable);
    db.SysConfig_GetInt(user, kGroup, "CidPopupTime", &m_nCidPopupTime);
    db.SysConfig_GetInt(user, kGroup, "CidSize", &m_nCidSize);
    db.SysConfig_GetInt(user, kGroup, "CidDisplayMode", &m_nCidDisplayMode);
    db.SysConfig_GetInt(user, kGroup, "CidStartPos", &m_nCidStartPos);
    db.SysConfig_GetInt(user, kGroup, "CidAutoClose", &m_nCidAutoClose);
    db.SysConfig_GetInt(user, kGroup, "UseUserDataBackup", &m_nUseUserDataBackup);
    db.SysConfig_Get(user, kGroup, "MyProfile_Dept", m_strMyProfile_Dept);
    db.SysConfig_Get(user, kGroup, "MyProfile_Name", m_strMyProfile_Name);
    db.SysConfig_GetInt(user, kGroup, "CidType", &m_nCidType);

    // Nobody has logged in on this PC yet: start with the session and log in
    // automatically, as a new installation should.
    std::string lastUser = "FirstCheck";
    // The marker survives only when the read finds no user ID to put in its place. This function
    // does not store USER_ID itself, so the first-start branch is taken at each load until other
    // code does.
    db.SysConfig_Get("", "AUTO_LOGIN", "USER_ID", lastUser);
    db.SysConfig_GetInt("", "COMMON", "AUTO_RUN", &m_nAutoRun);
    if (lastUser == "FirstCheck") {
        const bool runSet = SetAutoRun(host, true);
        db.WriteLog("CProgramUserOptData::Load_fromDB() FirstCheck SetAutoRun(TRUE) bRet=%d", runSet ? 1 : 0);
        // Both switches are set to 1 here whatever the registry or password steps return; their
        // failures only go to the log.
        m_nAutoRun = 1;
        if (db.SysConfig_SetInt("", "COMMON", "AUTO_RUN", 1) != DBRET_OK)
            db.WriteLog("CProgramUserOptData::Load_fromDB() ERROR. FirstCheck AUTO_RUN 저장 실패.");
        std::string encrypted;
        host.GetEncryptedPassword(encrypted);
        if (encrypted.empty())
            db.WriteLog("CProgramUserOptData::Load_fromDB() ERROR. FirstCheck GetEncryptedPassword FAIL");
        else if (db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", encrypted) != DBRET_OK)
            db.WriteLog("CProgramUserOptData::Load_fromDB() ERROR. FirstCheck USER_PASSWORD 저장 실패.");
        m_nAutoLogin = 1;
    } else {
        // Any value but 1 counts as off and is written back as 2, so a 0 in the database does not
        // stay there.
        if (m_nAutoRun != 1) {
            m_nAutoRun = 2;
            db.SysConfig_SetInt("", "COMMON", "AUTO_RUN", 2);
        }
        std::string password;
        db.SysConfig_Get("", "AUTO_LOGIN", "USER_PASSWORD", password);
        // Automatic login has no setting of its own: a stored password means on, an empty one
        // means off. Save_toDB keeps to the same rule.
        m_nAutoLogin = password.empty() ? 2 : 1;
    }

    // Logged before Repair, so the display values appear as they were read, not as they will be
    // used.
    db.WriteLog("CProgramUserOptData::Load_fromDB() CidPopupEnable=%d CidPopupTime=%d, CidSize=%d, CidDisplayMode=%d, "
                "CidStartPos=%d, CidAutoClose=%d, UseUserDataBackup=%d, MyProfile_Dept=%s, MyProfile_Name=%s, "
                "CidType=%d, AutoRun=%d, AutoLogin=%d",
                m_nCidPopupEnable, m_nCidPopupTime, m_nCidSize, m_nCidDisplayMode, m_nCidStartPos, m_nCidAutoClose,
                m_nUseUserDataBackup, m_strMyProfile_Dept.c_str(), m_strMyProfile_Name.c_str(), m_nCidType,
                m_nAutoRun, m_nAutoLogin);

    for (const NumberedList& list : kNumberedLists) {
        auto& array = this->*list.array;
        int count = 0;
        // A failed query keeps the list the object already had, whereas a count of 0 drops it, so
        // that entries of an earlier load do not linger.
        if (db.SysConfig_GetMaxIndex(user, kGroup, list.prefix, &count) != DBRET_OK)
            continue;
        if (count == 0) {
            array.reset();
            continue;
        }
        if (!array)
            array = std::make_unique<std::vector<std::string>>();
        array->clear();
        // The count is the highest number in use, not the number of rows: with entries 1 and 3
        // stored, the list gets three elements and the second is empty. Positions thus survive a
        // gap.
        for (int i = 1; i <= count; ++i) {
            std::string text;  // a gap in the numbering reads as an empty entry
            db.SysConfig_Get(user, kGroup, list.prefix + std::to_string(i), text);
            array->push_back(text);
        }
    }

    db.SysConfig_GetInt(user, kGroup, "CallStepInterval", &m_nCallStepInterval);
    if (m_nCallStepInterval < 1)
        m_nCallStepInterval = 3;
    db.SysConfig_GetInt(user, kGroup, "IsCustomMent", &m_nIsCustomMent);

    // Runs last because its rules for size and position depend on the type, which must have been
    // read by then.
    Repair();
}

int CProgramUserOptData::Save_toDB(IUserOptHost& host)
{
    CQDBManager& db = host.GetDB();
    const std::string user = host.GetLoginUserID();

    // The same type 2 limits as in Repair, applied to the object itself, so the caller sees the
    // changed values after saving. The other ranges are not checked here.
    if (m_nCidType == 2) {
        if (m_nCidSize == 3)
            m_nCidSize = 2;
        if (!OneOf(m_nCidStartPos, {1, 3}))
            m_nCidStartPos = 1;
    }

    // Each result is kept and judged only at the end, so one failed setting does not stop the rest
    // from being written.
    int r[10];
    r[0] = db.SysConfig_SetInt(user, kGroup, "CidPopupEnable", m_nCidPopupEnable);
    r[1] = db.SysConfig_SetInt(user, kGroup, "CidPopupTime", m_nCidPopupTime);
    r[2] = db.SysConfig_SetInt(user, kGroup, "CidSize", m_nCidSize);
    r[3] = db.SysConfig_SetInt(user, kGroup, "CidDisplayMode", m_nCidDisplayMode);
    r[4] = db.SysConfig_SetInt(user, kGroup, "CidStartPos", m_nCidStartPos);
    r[5] = db.SysConfig_SetInt(user, kGroup, "CidAutoClose", m_nCidAutoClose);
    r[6] = db.SysConfig_SetInt(user, kGroup, "UseUserDataBackup", m_nUseUserDataBackup);
    r[7] = db.SysConfig_Set(user, kGroup, "MyProfile_Dept", m_strMyProfile_Dept);
    r[8] = db.SysConfig_Set(user, kGroup, "MyProfile_Name", m_strMyProfile_Name);
    r[9] = db.SysConfig_SetInt(user, kGroup, "CidType", m_nCidType);
    db.SysConfig_SetInt("", "COMMON", "AUTO_RUN", m_nAutoRun);

    // The numbered lists are replaced whole: an old longer list must not
    // leave its tail behind.
    {
        CDbTransaction tx(db, "CProgramUserOptData::Save_toDB()");
        bool ok = true;
        for (const NumberedList& list : kNumberedLists) {
            // The database call stands before "&& ok" so that it still runs after an earlier
            // failure; the other way round it would be skipped. The same holds for the inserts
            // below.
            ok = db.SysConfig_DelByPrefix(user, kGroup, list.prefix) == DBRET_OK && ok;
            const auto& array = this->*list.array;
            // The old entries are already deleted here, so a null list ends up with no rows. An
            // empty list does too, and both load back as null.
            if (!array)
                continue;
            for (size_t i = 0; i < array->size(); ++i)
                ok = db.SysConfig_Set(user, kGroup, list.prefix + std::to_string(i + 1), (*array)[i]) == DBRET_OK &&
                     ok;
        }
        // Commit is tried only when every delete and insert worked. A failure here is logged but
        // does not change the function's return value.
        if (!ok || !tx.Commit())
            db.WriteLog("CProgramUserOptData::Save_toDB() ERROR. 사용자 문구 저장 실패.");
    }

    db.SysConfig_SetInt(user, kGroup, "CallStepInterval", m_nCallStepInterval);
    db.SysConfig_SetInt(user, kGroup, "IsCustomMent", m_nIsCustomMent);

    if (m_nAutoRun == 1) {
        SetAutoRun(host, true);
    } else {
        // Turning autostart off must clear the entry for all users as well, since either one alone
        // would start the program. Turning it on writes only the current user's.
        SetAutoRun(host, false);
        SetAutoRun_AllUsers(host, false);
    }

    if (m_nAutoLogin == 1) {
        std::string encrypted;
        host.GetEncryptedPassword(encrypted);
        // Without a password from the host, the stored one and the login dialog are left as they
        // are.
        if (encrypted.empty()) {
            db.WriteLog("CProgramUserOptData::Save_toDB() GetEncryptedPassword FAIL");
        } else {
            db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", encrypted);
            host.LoginDlg_RestorePassword();
        }
    } else {
        // The empty text is what Load_fromDB reads as automatic login being off.
        db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", "");
        host.LoginDlg_ClearPassword();
    }

    db.WriteLog("CProgramUserOptData::Save_toDB() r1=%d(CidPopupEnable=%d), r2=%d(CidPopupTime=%d), r3=%d(CidSize=%d), "
                "r4=%d(CidDisplayMode=%d), r5=%d(CidStartPos=%d), r6=%d(CidAutoClose=%d), "
                "r7=%d(UseUserDataBackup=%d), r8=%d(MyProfile_Dept=%s), r9=%d(MyProfile_Name=%s), r10=%d(CidType=%d)",
                r[0], m_nCidPopupEnable, r[1], m_nCidPopupTime, r[2], m_nCidSize, r[3], m_nCidDisplayMode, r[4],
                m_nCidStartPos, r[5], m_nCidAutoClose, r[6], m_nUseUserDataBackup, r[7], m_strMyProfile_Dept.c_str(),
                r[8], m_strMyProfile_Name.c_str(), r[9], m_nCidType);

    // Reports the first failed setting by its number in the log line above: a result of -1 for
    // CidSize, the third, returns -30001. Autostart, the lists and the last two settings are not
    // part of this code.
    for (int k = 1; k <= 10; ++k)
        if (r[k - 1] != DBRET_OK)
            return r[k - 1] - k * 10000;
    return DBRET_OK;
}

namespace {

// On: the launcher's quoted path, with the start token for the current
// user's entry; true when written. Off: true when an entry was there and is
// gone; false when there was none to remove or it stayed.
bool WriteRunEntry(IUserOptHost& host, RegistryRoot root, bool on, const char* token)
{
    CRegistry& registry = host.GetRegistry();
    if (on) {
        // The quotes keep a folder with spaces in one piece, and the token follows them with its
        // own leading space. Nothing is put between folder and file name, so the folder must end
        // with its separator.
        const std::string text = "\"" + host.GetModuleFolder() + kLauncherProgramFileName + "\"" + token;
        return registry.SetString(root, kRunKey, kRunValue, text);
    }
    return registry.DeleteValue(root, kRunKey, kRunValue);
}

}  // namespace

bool CProgramUserOptData::SetAutoRun(IUserOptHost& host, bool on)
{
    return WriteRunEntry(host, RegistryRoot::HKEY_CURRENT_USER, on, " [AutoRun=Y]");
}

// This entry carries no start token, unlike the current user's, so the two can be told apart by
// their command line.
bool CProgramUserOptData::SetAutoRun_AllUsers(IUserOptHost& host, bool on)
{
    return WriteRunEntry(host, RegistryRoot::HKEY_LOCAL_MACHINE, on, "");
}

bool CProgramUserOptData::operator==(const CProgramUserOptData& o) const
{
    // Lists are compared by content, not by pointer. A null list equals only another null one, so
    // null and empty count as different although both are saved as no rows.
    auto sameArray = [](const auto& a, const auto& b) {
        if (!a && !b)
            return true;
        if (!a || !b)
            return false;
        return *a == *b;
    };
    return m_nCidPopupEnable == o.m_nCidPopupEnable && m_nCidPopupTime == o.m_nCidPopupTime &&
           m_nCidSize == o.m_nCidSize && m_nCidDisplayMode == o.m_nCidDisplayMode &&
           m_nCidStartPos == o.m_nCidStartPos && m_nCidAutoClose == o.m_nCidAutoClose &&
           m_nUseUserDataBackup == o.m_nUseUserDataBackup && m_strMyProfile_Dept == o.m_strMyProfile_Dept &&
           m_strMyProfile_Name == o.m_strMyProfile_Name && m_nCallStepInterval == o.m_nCallStepInterval &&
           m_nIsCustomMent == o.m_nIsCustomMent && m_nCidType == o.m_nCidType && m_nAutoRun == o.m_nAutoRun &&
           m_nAutoLogin == o.m_nAutoLogin && sameArray(m_pArrCustomGuide, o.m_pArrCustomGuide) &&
           sameArray(m_pArrCustomMent, o.m_pArrCustomMent) && sameArray(m_pArrCustomImage, o.m_pArrCustomImage);
}
