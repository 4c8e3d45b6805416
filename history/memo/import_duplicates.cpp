#include "import_duplicates.h"

#include "CQDBManager.h"
#include "memo_message_queries.h"

namespace {

constexpr char kSeparator = '\x1f';

// An insert time as the database stores it (DATETIME of the text), so a
// file's "…:00.000" meets the stored "…:00"; "" where the database would
// store none.
std::string StoredTimeOf(CQDBManager &db, const std::string &text)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, "SELECT DATETIME(?)", {text}))
        return text;
    try {
        return q.eof() ? std::string() : std::string(q.getStringField(0, ""));
    } catch (const CppSQLite3Exception &) {
        return text;
    }
}

bool UseOne(std::map<std::string, int> &counts, const std::string &key)
{
    const auto it = counts.find(key);
    if (it == counts.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

} // namespace

CStoredMemoKeys CStoredMemoKeys::TodoMemos(CQDBManager &db)
{
    CStoredMemoKeys keys;
    db.TodoMemo_ForEach([&keys](const CTodoMemoTbData &memo) {
        keys.Add(memo.m_strTodoMemo, memo.m_strInsTime);
        return true;
    });
    return keys;
}

CStoredMemoKeys CStoredMemoKeys::PrivateCallMemosWithoutCall(CQDBManager &db)
{
    CStoredMemoKeys keys;
    CallMemoListFilter filter;
    filter.nMemoType = 1;
    db.CallMemo_ForEach(filter, [&keys](const CCallMemoTbData &memo) {
        if (memo.m_llCallLogNo == 0)
            keys.Add(CallMemoImportKey(memo.m_strPeerPhone, memo.m_strMemoTitle, memo.m_strMemo), memo.m_strInsTime);
        return true;
    });
    return keys;
}

void CStoredMemoKeys::Add(const std::string &fields, const std::string &strStoredTime)
{
    ++m_byFieldsAndTime[fields + kSeparator + strStoredTime];
    ++m_byFields[fields];
    ++m_nStored;
}

bool CStoredMemoKeys::TakeSame(CQDBManager &db, const std::string &fields,
                               const std::optional<std::string> &strInsTime)
{
    if (m_nStored == 0)
        return false;
    if (strInsTime) {
        if (!UseOne(m_byFieldsAndTime, fields + kSeparator + StoredTimeOf(db, *strInsTime)))
            return false;
        UseOne(m_byFields, fields);
        return true;
    }
    return UseOne(m_byFields, fields);
}

std::string CallMemoImportKey(const std::string &strPeerPhone, const std::string &strTitle, const std::string &strText)
{
    return strPeerPhone + kSeparator + strTitle + kSeparator + strText;
}
