// The shared memos the service sends at a login, stored behind the memos
// kept and named on their calls, many rows to a statement.
#include "CQDBManager.h"

#include <unordered_map>
#include <unordered_set>

namespace {

const char kWhere[] = "CQDBManager::CallMemo_AddSharedNamingCalls()";

// The memos looked at together: their stored numbers are read in one
// statement, and those to store go in as few as possible.
constexpr size_t kMemosPerBlock = 128;
// The calls named in one statement.
constexpr size_t kCallsPerStatement = 256;

const char kInsertMemos[] =
    "INSERT INTO CallMemo(szUserID, nCallMemoNo, nMemoType, szCallTitle, szPeerPhone, szMemoTitle, szMemoGroup, "
    "szProgStatus, szMemo, nCallLogNo, dtInsTime, dtModTime) VALUES";
const char kMemoValues[] = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, DATETIME(?), DATETIME(?))";

std::string Repeated(const std::string& first, const std::string& item, size_t n)
{
    std::string out = first;
    for (size_t i = 0; i < n; ++i)
        out += (i == 0 ? "" : ", ") + item;
    return out;
}

// Which of the numbers (above 0) the user has stored, by one statement of
// a fixed length: places left over stay NULL, which no number equals.
bool ReadStoredNumbers(CQDBManager& db, const std::vector<int64_t>& numbers, std::unordered_set<int64_t>& stored)
{
    static const std::string sql =
        Repeated("SELECT nCallMemoNo FROM CallMemo WHERE szUserID = ? AND nCallMemoNo IN (", "?", kMemosPerBlock) + ")";
    DbParams params = {db.GetUserID()};
    params.resize(1 + kMemosPerBlock);
    for (size_t i = 0; i < numbers.size() && i < kMemosPerBlock; ++i)
        params[1 + i] = numbers[i];
    CppSQLite3Query q;
    if (!db.ExecSelect(q, sql, params))
        return false;
    try {
        for (; !q.eof(); q.nextRow())
            stored.insert(q.getInt64Field(0));
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("%s ERROR. eNo=%d, eMsg=%s", kWhere, e.errorCode(), e.errorMessage());
        return false;
    }
    return true;
}

// The memos in one statement, as CallMemo_Add writes each.
bool InsertMemos(CQDBManager& db, const std::vector<const CCallMemoTbData*>& memos)
{
    std::string sql = Repeated(kInsertMemos, kMemoValues, memos.size());
    DbParams params;
    params.reserve(memos.size() * 12);
    for (const CCallMemoTbData* memo : memos)
        params.insert(params.end(), {db.GetUserID(), memo->m_llCallMemoNo, memo->m_nMemoType, memo->m_strCallTitle,
                                     memo->m_strPeerPhone, memo->m_strMemoTitle, memo->m_strMemoGroup,
                                     memo->m_strProgStatus, ContentText(memo->m_strMemo), memo->m_llCallLogNo,
                                     memo->m_strInsTime, memo->m_strModTime});
    return db.ExecQuery(sql, params);
}

// Each call's memo number, set in statements of a fixed length: the pairs
// left over stay NULL, which no call number equals.
bool NameCalls(CQDBManager& db, const std::vector<std::pair<int64_t, int64_t>>& calls)
{
    static const std::string sql =
        Repeated("UPDATE CallLog SET nCallMemoNo = v.column2 FROM (VALUES ", "(?, ?)", kCallsPerStatement) +
        ") AS v WHERE CallLog.szUserID = ? AND CallLog.nCallLogNo = v.column1";
    DbParams params(2 * kCallsPerStatement);
    params.emplace_back(db.GetUserID());
    for (size_t first = 0; first < calls.size(); first += kCallsPerStatement) {
        for (size_t i = 0; i < kCallsPerStatement; ++i) {
            const bool bPair = first + i < calls.size();
            params[2 * i] = bPair ? DbValue(calls[first + i].first) : DbValue();
            params[2 * i + 1] = bPair ? DbValue(calls[first + i].second) : DbValue();
        }
        if (!db.ExecQuery(sql, params))
            return false;
    }
    return true;
}

}  // namespace

int CQDBManager::CallMemo_AddSharedNamingCalls(const CCallMemoTbDataList& list,
                                               const std::function<void(const CCallMemoTbData&, int)>& onNotStored)
{
    CDbTransaction tx(*this, kWhere);
    size_t nStored = 0;
    // The numbers stored, those found and those written here.
    std::unordered_set<int64_t> stored;
    // Each call and the number of the last memo that names it.
    std::unordered_map<int64_t, int64_t> callMemo;
    std::vector<int64_t> callOrder;
    const auto named = [&](const CCallMemoTbData& memo) {
        if (callMemo.insert_or_assign(memo.m_llCallLogNo, memo.m_llCallMemoNo).second)
            callOrder.push_back(memo.m_llCallLogNo);
    };
    {
        // The rows are not logged one by one: a line for the whole follows.
        const CDbQuietRows quiet(*this);
        std::vector<const CCallMemoTbData*> block, toStore;
        std::vector<int64_t> numbers;
        for (auto it = list.m_listData.begin(); it != list.m_listData.end();) {
            block.clear();
            numbers.clear();
            for (; it != list.m_listData.end() && block.size() < kMemosPerBlock; ++it) {
                block.push_back(it->get());
                if (block.back()->m_llCallMemoNo > 0)
                    numbers.push_back(block.back()->m_llCallMemoNo);
            }
            if (!ReadStoredNumbers(*this, numbers, stored))
                return DBRET_SQL_ERROR;
            // A number stored already (kept, or earlier in the list) is
            // not stored again; the memo still names its call.
            std::vector<int> results(block.size(), DBRET_OK);
            toStore.clear();
            std::vector<size_t> at;  // each memo to store's place in the block
            for (size_t i = 0; i < block.size(); ++i) {
                const int64_t no = block[i]->m_llCallMemoNo;
                if (no > 0 && !stored.insert(no).second) {
                    results[i] = DBRET_PK_DUPLICATE;
                } else {
                    toStore.push_back(block[i]);
                    at.push_back(i);
                }
            }
            // In statements of a few lengths (the block's, then halves of
            // it for the rest), so that few are prepared.
            size_t done = 0;
            while (done < toStore.size()) {
                size_t n = kMemosPerBlock;
                while (n > toStore.size() - done)
                    n /= 2;
                if (!InsertMemos(*this, {toStore.begin() + done, toStore.begin() + done + n}))
                    break;
                done += n;
            }
            nStored += done;
            if (done < toStore.size()) {
                // The engine refused a memo: from the statement it was in
                // on, the memos go one at a time, as they always went, each
                // refused memo on its own.
                for (size_t j = done; j < toStore.size(); ++j)
                    stored.erase(toStore[j]->m_llCallMemoNo);
                for (size_t i = at[done]; i < block.size(); ++i) {
                    results[i] = CallMemo_Add(*block[i]);
                    if (results[i] == DBRET_OK) {
                        ++nStored;
                        if (block[i]->m_llCallMemoNo > 0)
                            stored.insert(block[i]->m_llCallMemoNo);
                    }
                }
            }
            for (size_t i = 0; i < block.size(); ++i) {
                if (results[i] != DBRET_OK && onNotStored)
                    onNotStored(*block[i], results[i]);
                // A call names only a memo that is stored.
                if (results[i] == DBRET_OK || results[i] == DBRET_PK_DUPLICATE)
                    named(*block[i]);
            }
        }
        std::vector<std::pair<int64_t, int64_t>> calls;
        calls.reserve(callOrder.size());
        for (const int64_t call : callOrder)
            calls.emplace_back(call, callMemo[call]);
        if (!NameCalls(*this, calls))
            return DBRET_SQL_ERROR;
    }
    WriteLog("%s nMemos=%zu, nStored=%zu, nCalls=%zu", kWhere, list.m_listData.size(), nStored, callOrder.size());
    return tx.Commit() ? DBRET_OK : DBRET_SQL_ERROR;
}
