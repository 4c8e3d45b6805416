#include "restore_address.h"

#include "CUserData_GetImportList.h"
#include "QExDBManager.h"
#include "daily_log.h"
#include "import_text.h"
#include "restore_records.h"
#include "text_util.h"

#include <map>
#include <optional>

namespace {

// The entry of an address-book record (group and numbers left to the
// caller); nullopt for a record with neither name nor phone number.
std::optional<ImportEntry> AddressEntryFromRecord(const RestoreFields &f)
{
    // Record fields after 성명 and 그룹, in the order of the entry's texts.
    static constexpr int kTextFields[kEntryTextCount] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19};
    ImportEntry e;
    e.nAgType = kPersonalBook;
    for (int i = 0; i < kEntryTextCount; ++i)
        e.texts.Set(i, RestoreField(f, kTextFields[i]));
    if (e.texts[kName].empty() && e.texts[kMobile].empty() && e.texts[kOffice].empty() && e.texts[kHome].empty() &&
        e.texts[kFax].empty())
        return std::nullopt;
    e.texts.Set(kBirthday, GetDigitsOnly(std::string(e.texts[kBirthday])));
    e.nBirthdayType = RestoreField(f, 15) == "0" ? 0 : 1;
    e.nOpFlag = kOpAdd;
    e.llOvrArNo = 0;
    return e;
}

constexpr char kPriAddressWhere[] = "CUserData_GetImportList::Import_PriAddress()";

// Finds or makes the groups of a path in the personal book of the work
// database. An entry whose group could not be stored goes to the deepest
// group of its path that was stored, never to a number no group has.
class GroupPathResolver {
public:
    explicit GroupPathResolver(QExDBManager &db, CDailyLog &log) : m_db(db), m_log(log) { m_cache["/"] = 0; }

    int64_t Resolve(const std::string &strPath)
    {
        if (strPath.empty())
            return 0;
        if (const auto it = m_cache.find(strPath); it != m_cache.end())
            return it->second;
        if (const auto found = m_db.GroupPath_FindInBook(kPersonalBook, strPath)) {
            m_cache[strPath] = *found;
            return *found;
        }
        int64_t g = 0;
        std::string strAccumulated;
        // At most 100 names: deeper parts of a longer path are left out and
        // the entry goes to the hundredth group.
        for (const std::string &name : SplitGroupPath(strPath)) {
            strAccumulated += "/" + name;
            if (const auto it = m_cache.find(strAccumulated); it != m_cache.end()) {
                g = it->second;
                continue;
            }
            if (const auto found = m_db.GroupPath_FindInBook(kPersonalBook, strAccumulated)) {
                g = *found;
                m_cache[strAccumulated] = g;
                continue;
            }
            // Only this restore writes the work database while it runs: the
            // lowest number is read once, and each group made takes the one
            // below the last.
            if (!m_llNextAgNo) {
                int64_t llFirst = 0;
                if (m_db.AddressGroup_GetNewAgNo(&llFirst) != 0)
                    break;
                m_llNextAgNo = llFirst;
            }
            const int64_t llNew = *m_llNextAgNo;
            CAddressGroupTbData group;
            group.m_strUserID = m_db.UserID();
            group.m_nAgType = kPersonalBook;
            group.m_llAgNo = llNew;
            group.m_llAgParentNo = g;
            group.m_strAgName = name;
            group.m_nExpandFlag = 1;
            group.m_nNewAgFlag = 1;
            group.m_nAddFlag = 1;
            if (!m_db.AddressGroup_Insert(group))
                break;
            g = llNew;
            --*m_llNextAgNo;
            m_log.WriteF("%s AddressGroupPath nAgNo=%lld, 경로 길이=%zu", kPriAddressWhere, static_cast<long long>(llNew),
                         strAccumulated.size());
            if (!m_db.AddressGroupPath_Insert(kPersonalBook, llNew, strAccumulated))
                break;
            m_cache[strAccumulated] = llNew;
        }
        return g;
    }

private:
    QExDBManager &m_db;
    CDailyLog &m_log;
    std::map<std::string, int64_t> m_cache;
    std::optional<int64_t> m_llNextAgNo;
};

// Writes the records into the work database; false when the writing
// itself failed (not a single skipped record).
int WriteWorkDatabase(QExDBManager &work, const std::vector<std::vector<std::string>> &records, CDailyLog &log)
{
    int nFailedTable = 0;
    if (!work.ClearWorkTables(&nFailedTable))
        return nFailedTable == 1 ? kRestoreClearAddress : nFailedTable == 2 ? kRestoreClearGroup : kRestoreClearGroupPath;
    work.AddressGroupPath_Insert(kPersonalBook, 0, "/");
    ImportTransaction tx(work);
    // A batch the work file would not begin writes nothing: the restore is
    // tried again at the next login.
    if (!tx.Begun())
        return kRestoreWorkDbWrite;
    GroupPathResolver groups(work, log);
    int nDisplaySeq = 1;
    // The entries' numbers are the work file's own keys, which the import
    // replaces by the book's: the lowest is read once, as the wizard's first
    // step does, and each entry stored takes the one below the last (a
    // search of the file for each would read every row stored before it).
    std::optional<int64_t> llNextArNo;
    int nRefused = 0;
    for (const auto &record : records) {
        std::optional<ImportEntry> entry = AddressEntryFromRecord(record);
        if (!entry)
            continue;
        entry->llAgNo = groups.Resolve(RestoreField(record, 1));
        if (!llNextArNo) {
            int64_t llFirst = 0;
            if (work.Address_GetNewArNo(&llFirst) != 0)
                continue;
            llNextArNo = llFirst;
        }
        entry->llArNo = *llNextArNo;
        entry->nDisplaySeq = nDisplaySeq;
        if (work.Address_Insert(*entry)) {
            ++nDisplaySeq;
            --*llNextArNo;
        } else {
            ++nRefused;
        }
    }
    // An entry the work file refused would be missing from the book while
    // the kind counts as restored: nothing is imported, and the next login
    // restores the whole copy again.
    if (nRefused > 0) {
        log.WriteF("%s 작업 DB 주소록 저장 실패=%d. 가져오지 않음.", kPriAddressWhere, nRefused);
        return kRestoreWorkDbWrite;
    }
    return tx.Commit() ? kRestoreOk : kRestoreWorkDbWrite;
}

} // namespace

int WritePriAddressWorkDb(const std::string &strWorkDbPath, const std::string &strUserID,
                          const std::vector<std::vector<std::string>> &records, CDailyLog &log)
{
    QExDBManager work;
    std::string strError;
    if (!work.OpenDB(strWorkDbPath, strUserID, &strError)) {
        log.WriteF("%s 작업 DB 열기 실패. %s", kPriAddressWhere, strError.c_str());
        return kRestoreWorkDbOpen;
    }
    return WritePriAddressWorkDb(work, records, log);
}

int WritePriAddressWorkDb(QExDBManager &work, const std::vector<std::vector<std::string>> &records, CDailyLog &log)
{
    return WriteWorkDatabase(work, records, log);
}
