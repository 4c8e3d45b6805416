// Settings table: text values under a user ("" for the PC), a group and a name.
#include "CQDBManager.h"
#include "setting_log_form.h"

#include <cstdlib>

namespace {
// Each ? takes its parameter by position, so user, group and name are bound in this order here and
// in kDelete.
const char kSelectValue[] = "SELECT szValue FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND szName = ?";
const char kDelete[] = "DELETE FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND szName = ?";
// There is no column list, so the values must follow the table's own column order: the three key
// parts first, then the text.
const char kInsert[] = "INSERT INTO SysConfig VALUES(?, ?, ?, ?)";

// The row's key as the statement log may show it.
DbParams KeyParams(const std::string& user, const std::string& group, const std::string& name)
{
    // The order matches the first three placeholders of kDelete and kInsert. The group goes in
    // plain, and it also decides in which form the name may be logged.
    return {DbValue::Logged(user, DbLogForm::Identifier), group,
            DbValue::Logged(name, SettingNameLogForm(group))};
}
}  // namespace

int CQDBManager::SysConfig_Del(const std::string& user, const std::string& group, const std::string& name)
{
    return ExecQuery_Ret(kDelete, KeyParams(user, group, name));
}

// Writes value only when a row was read: with DBRET_NO_ROW or DBRET_SQL_ERROR the caller's string
// stays as it was, so a default put there beforehand survives.
int CQDBManager::SysConfig_Get(const std::string& user, const std::string& group, const std::string& name,
                               std::string& value)
{
    if (name == "MI_SEQ_NO")
        WriteLog("CQDBManager::SysConfig_Get() strQuery=%s", kSelectValue);
    CppSQLite3Query q;
    if (!ExecSelect(q, kSelectValue, {user, group, name}))
        return DBRET_SQL_ERROR;
    try {
        // The key is matched exactly, so an empty result means the setting was never stored. That
        // is told apart from a stored empty text, which returns DBRET_OK.
        if (q.eof()) {
            WriteLog("CQDBManager::SysConfig_Get() WARN. 조회 건수가 없음. strQuery=%s <- (%s, %s)", kSelectValue,
                     group.c_str(), name.c_str());
            return DBRET_NO_ROW;
        }
        // A NULL in the column is read as an empty text.
        value = q.getStringField(0, "");
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::SysConfig_Get() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", e.errorCode(), e.errorMessage(),
                 kSelectValue);
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

// The number is parsed from the stored text: "12" gives 12, and text that starts with no number
// gives 0 with DBRET_OK. Unless the read succeeds, *value is not touched.
int CQDBManager::SysConfig_GetInt(const std::string& user, const std::string& group, const std::string& name,
                                  int* value)
{
    std::string text;
    const int ret = SysConfig_Get(user, group, name, text);
    if (ret == DBRET_OK)
        *value = std::atoi(text.c_str());
    return ret;
}

int CQDBManager::SysConfig_GetInt64(const std::string& user, const std::string& group, const std::string& name,
                                    int64_t* value)
{
    // This one name is traced before and after the read, so the log shows both the raw text and
    // the number made of it.
    const bool traced = name == "MI_SEQ_NO";
    if (traced)
        WriteLog("CQDBManager::SysConfig_GetInt64() strUserID=%s, strGroup=%s, strName=%s", LogMask(user).c_str(),
                 group.c_str(), name.c_str());
    std::string text;
    const int ret = SysConfig_Get(user, group, name, text);
    if (ret == DBRET_OK) {
        *value = std::atoll(text.c_str());
        if (traced)
            WriteLog("CQDBManager::SysConfig_GetInt64() llValue=%lld, strValue=%s", static_cast<long long>(*value),
                     text.c_str());
    }
    return ret;
}

// Replaces the row by deleting and inserting under the same key, so the caller needn't know
// whether the setting exists. Each early return leaves tx uncommitted, and that is what brings the
// deleted row back.
int CQDBManager::SysConfig_Set(const std::string& user, const std::string& group, const std::string& name,
                               const std::string& value)
{
    // Delete and insert stand together: a failed insert keeps the old value,
    // and inside a batch the batch's other rows stay.
    CDbTransaction tx(*this, "CQDBManager::SysConfig_Set()");
    if (SysConfig_Del(user, group, name) != DBRET_OK)
        return DBRET_NO_ROW;
    DbParams row = KeyParams(user, group, name);
    // The value becomes the fourth parameter, after the three of the key, as kInsert expects. Its
    // log form depends on both group and name.
    row.push_back(DbValue::Logged(value, SettingValueLogForm(group, name)));
    if (!ExecQuery(kInsert, row))
        return DBRET_SQL_ERROR;
    if (!tx.Commit())
        return DBRET_SQL_ERROR;
    return DBRET_OK;
}

// Writes only when the stored text differs: keeping "1" over "1" costs one SELECT and no
// transaction. A missing row or a failed read goes on to the write, so an empty value is still
// stored when no row exists.
int CQDBManager::SysConfig_Keep(const std::string& user, const std::string& group, const std::string& name,
                                const std::string& value)
{
    std::string stored;
    if (SysConfig_Get(user, group, name, stored) == DBRET_OK && stored == value)
        return DBRET_OK;
    return SysConfig_Set(user, group, name, value);
}

// Stored as decimal text, the form SysConfig_GetInt parses back: -5 becomes "-5".
int CQDBManager::SysConfig_SetInt(const std::string& user, const std::string& group, const std::string& name,
                                  int value)
{
    return SysConfig_Set(user, group, name, std::to_string(value));
}

int CQDBManager::SysConfig_SetInt64(const std::string& user, const std::string& group, const std::string& name,
                                    int64_t value)
{
    const std::string text = std::to_string(value);
    if (name == "MI_SEQ_NO")
        WriteLog("CQDBManager::SysConfig_SetInt64() llValue=%lld, strValue=%s", static_cast<long long>(value),
                 text.c_str());
    return SysConfig_Set(user, group, name, text);
}

// The prefix "Pos_" removes "Pos_1" and "Pos_2" but leaves "PosX1". An empty prefix matches every
// name, so the user's whole group goes. The two plain ? count as 1 and 2, which lets ?3 be used
// twice with one bound value.
int CQDBManager::SysConfig_DelByPrefix(const std::string& user, const std::string& group, const std::string& prefix)
{
    // substr, not LIKE: the prefix is matched literally, '_' included.
    return ExecQuery_Ret(
        "DELETE FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND substr(szName, 1, length(?3)) = ?3",
        {user, group, prefix});
}

// With the prefix "Item" and the names "Item2", "Item10", "ItemX" and "Item", the result is 10.
// The cast makes MAX compare numbers, since as text "2" would beat "10". The length test drops the
// bare "Item", whose empty rest would pass the GLOB test. *maxIndex is written in every case: it
// is 0 when the query fails or the largest number lies outside 1 to 99999.
int CQDBManager::SysConfig_GetMaxIndex(const std::string& user, const std::string& group, const std::string& prefix,
                                       int* maxIndex)
{
    // Only names that are the prefix followed by digits count.
    int64_t value = 0;
    const int ret = GetInt64_ByQuery(
        "SELECT MAX(CAST(substr(szName, length(?3) + 1) AS INTEGER)) FROM SysConfig "
        "WHERE szUserID = ?1 AND szGroup = ?2 AND substr(szName, 1, length(?3)) = ?3 "
        "AND length(szName) > length(?3) AND substr(szName, length(?3) + 1) NOT GLOB '*[^0-9]*'",
        {user, group, prefix}, &value);
    *maxIndex = (ret == DBRET_OK && value > 0 && value < 100000) ? static_cast<int>(value) : 0;
    return ret;
}

// Names come in text order, so "Item10" stands before "Item2". The caller's old contents are
// dropped first, even when the query then fails.
int CQDBManager::SysConfig_GetNames(const std::string& user, const std::string& group, std::vector<std::string>& names)
{
    names.clear();
    const char* strQuery = "SELECT szName FROM SysConfig WHERE szUserID = ? AND szGroup = ? ORDER BY szName";
    CppSQLite3Query q;
    if (!ExecSelect(q, strQuery, {user, group}))
        return DBRET_SQL_ERROR;
    try {
        for (; !q.eof(); q.nextRow())
            names.emplace_back(q.getStringField(0, ""));
    } catch (const CppSQLite3Exception& e) {
        LogStatementFailure("CQDBManager::SysConfig_GetNames()", e, strQuery);
        // A failure halfway through the rows must not leave a partial list that looks complete.
        names.clear();
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}
