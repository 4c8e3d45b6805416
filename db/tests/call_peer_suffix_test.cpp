// The search by the ending of the other party's number (caller popups,
// click-to-call, the message recipient look-up): the same answers as the
// plain LIKE search over every call, and work that does not grow with the
// history.
#include "call_records.h"
#include "db_fixture.h"
#include "schema_upgrade.h"
#include "sql_like.h"

#include <sqlite3.h>

#include <random>
#include <vector>

namespace {

std::vector<int64_t> Numbers(const CCallLogTbDataList &list)
{
    std::vector<int64_t> out;
    for (const auto &r : list.m_listData)
        out.push_back(r->m_llCallLogNo);
    return out;
}

struct StoredCall {
    int64_t no;
    int direct;
    std::string time, caller, callee;
};

class CallPeerSuffixTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
        PrepareDatabaseAtStart(m_db);
        m_db.SetUserID("u1");
    }

    void Add(const std::string &user, const StoredCall &s)
    {
        CCallLogTbData c;
        c.m_llCallLogNo = s.no;
        c.m_nCallDirect = s.direct;
        c.m_strCallTime = s.time;
        c.m_strCallerPhone = s.caller;
        c.m_strCalleePhone = s.callee;
        c.m_nCallResult = 200;
        c.m_nCallKind = s.direct == 1 ? 2 : 3;
        c.m_strPeerName = "name" + std::to_string(s.no);
        m_db.SetUserID(user);
        ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK) << s.no;
        m_db.SetUserID("u1");
    }

    CCallLogTbDataList Search(const std::string &ending, int limit)
    {
        CQDBManager::CallLogSearch criteria;
        criteria.strPeerPhoneEndsWith = ending;
        criteria.nLimit = limit;
        CCallLogTbDataList list;
        EXPECT_EQ(m_db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, list), DBRET_OK) << ending;
        return list;
    }

    // The search as it was written before the index served it: LIKE over
    // every call of the user (an empty ending adds no condition).
    std::vector<int64_t> ScanSearch(const std::string &ending, int limit)
    {
        std::string sql = "SELECT nCallLogNo FROM CallLog WHERE szUserID = ?";
        DbParams params = {m_db.GetUserID()};
        if (!ending.empty()) {
            sql += " AND ((nCallDirect = 1 AND szCalleePhone LIKE ? ESCAPE '\\') OR (nCallDirect = 2 AND "
                   "szCallerPhone LIKE ? ESCAPE '\\'))";
            params.push_back("%" + EscapeLike(ending));
            params.push_back("%" + EscapeLike(ending));
        }
        sql += " ORDER BY dtCallTime DESC, nCallLogNo DESC";
        if (limit > 0)
            sql += " LIMIT " + std::to_string(limit);
        std::vector<int64_t> out;
        CppSQLite3Query q;
        EXPECT_TRUE(m_db.ExecSelect(q, sql, params));
        for (; !q.eof(); q.nextRow())
            out.push_back(q.getInt64Field(0));
        return out;
    }

    CQDBManager m_db;
};

TEST_F(CallPeerSuffixTest, AnswersAsTheScanOverEveryCall)
{
    const std::string line = "0211110000";
    const StoredCall calls[] = {
        {1, 1, "2024-05-01 10:00:00", line, "01012345678"},
        {2, 2, "2024-05-02 10:00:00", "01012345678", line},
        {3, 2, "2024-05-03 10:00:00", "0212345678", line},
        {4, 1, "2024-05-03 10:00:00", line, "12345678"},      // same time as 3: the higher number first
        {5, 2, "2024-05-03 10:00:00", "+821012345678", line}, // same time again
        {6, 1, "2024-05-04 10:00:00", "0105678", "1234"},     // the number on the user's side only
        {7, 2, "2024-05-05 10:00:00", "", line},              // empty
        {8, 1, "2024-05-06 10:00:00", line, "8"},             // one digit
        {9, 2, "2024-05-07 10:00:00", "ABC-123", line},       // odd: letters and a dash
        {10, 1, "2024-05-08 10:00:00", line, "abc-123"},
        {11, 2, "2024-05-09 10:00:00", "발신번호 표시 제한된 전화", line},
        {12, 2, "2024-05-10 10:00:00", "001234567890123456789", line}, // longer than the key
        {13, 1, "2024-05-11 10:00:00", line, "99%_\\5678"},
        {14, 0, "2024-05-12 10:00:00", "01012345678", "01012345678"}, // no direction
        {15, 3, "2024-05-13 10:00:00", "01012345678", "01012345678"},
        {16, 1, "", line, "01012345678"},                     // a placeholder row without a time
        {17, 2, "2024-05-14 10:00:00", "0101234567８", line}, // a wide digit
        {18, 1, "2024-05-15 10:00:00", line, "7890123456789"},
    };
    for (const auto &c : calls)
        Add("u1", c);
    Add("u2", {19, 2, "2024-06-01 10:00:00", "01012345678", line}); // another user's

    const char *const endings[] = {
        "",
        "8",
        "78",
        "678",
        "5678",
        "45678",
        "12345678",
        "012345678",
        "1012345678",
        "01012345678",
        "001012345678",
        "+821012345678",
        "21012345678",
        "ABC-123",
        "abc-123",
        "C-123",
        "-123",
        "123",
        "bc-123",
        "전화",
        "제한된 전화",
        " 전화",
        "001234567890123456789",
        "1234567890123456789",
        "01234567890123456789",
        "7890123456789",
        "67890123456789",
        "%",
        "_",
        "\\",
        "%_\\5678",
        "5%78",
        "_678",
        "8８",
        "８",
        "99999999",
        "0",
        "0211110000",
        "1234",
    };
    for (const char *ending : endings)
        for (int limit : {0, 1}) {
            EXPECT_EQ(Numbers(Search(ending, limit)), ScanSearch(ending, limit))
                << "ending \"" << ending << "\", limit " << limit;
        }
}

TEST_F(CallPeerSuffixTest, AnswersAsTheScanForRandomNumbersAfterEditsAndDeletes)
{
    // Few characters, so that endings are shared, and times that often tie.
    const char *const pieces[] = {"0", "1", "2", "a", "A", "-", "가", "%"};
    std::mt19937 random(52007);
    auto number = [&] {
        std::string text;
        const int length = static_cast<int>(random() % 22);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % 8];
        return text;
    };
    std::vector<std::string> stored;
    for (int64_t no = 1; no <= 600; ++no) {
        const std::string a = number(), b = number();
        const int direct = static_cast<int>(random() % 4);
        Add(no % 7 ? "u1" : "u2", {no, direct, "2024-01-0" + std::to_string(1 + random() % 3) + " 10:00:00", a, b});
        stored.push_back(a);
        stored.push_back(b);
    }
    // Edits change the numbers and the direction the key is made of.
    for (int64_t no = 1; no <= 600; no += 5) {
        CCallLogTbData c;
        ASSERT_EQ(m_db.CallLog_Get(no, c), DBRET_OK);
        if (c.m_llCallLogNo == 0)
            continue;
        c.m_nCallDirect = 3 - (c.m_nCallDirect == 2 ? 2 : 1);
        c.m_strCallerPhone = number();
        stored.push_back(c.m_strCallerPhone);
        ASSERT_EQ(m_db.CallLog_Mod(c), DBRET_OK);
    }
    for (int64_t no = 3; no <= 600; no += 11)
        ASSERT_EQ(m_db.CallLog_Del(no), DBRET_OK);

    std::vector<std::string> endings;
    for (const std::string &s : stored)
        if (!s.empty())
            endings.push_back(s.substr(random() % s.size()));
    for (int i = 0; i < 200; ++i)
        endings.push_back(number());
    for (const std::string &ending : endings)
        for (int limit : {0, 1})
            ASSERT_EQ(Numbers(Search(ending, limit)), ScanSearch(ending, limit))
                << "ending \"" << ending << "\", limit " << limit;
}

// Counts the engine's virtual machine steps of whatever runs meanwhile.
class EngineSteps {
public:
    explicit EngineSteps(sqlite3 *db) : m_db(db) { sqlite3_progress_handler(m_db, 1, &EngineSteps::Step, this); }
    ~EngineSteps() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    EngineSteps(const EngineSteps &) = delete;
    EngineSteps &operator=(const EngineSteps &) = delete;
    long long Count() const { return m_count; }

private:
    static int Step(void *self)
    {
        ++static_cast<EngineSteps *>(self)->m_count;
        return 0;
    }
    sqlite3 *m_db;
    long long m_count = 0;
};

TEST_F(CallPeerSuffixTest, TheLookUpCostsTheSameWhateverTheHistorysSize)
{
    // A history written by an earlier version (the index comes from the
    // upgrade at the start) and calls added since (the index follows every
    // write). Every second call is from the same withheld caller, whose
    // newest call is wanted however many there are.
    const std::string withheld = "발신번호 표시 제한된 전화";
    m_db.CloseDB();
    OpenDelivered(m_db);
    auto fill = [&](int64_t from, int64_t to) {
        CDbTransaction tx(m_db, "test");
        for (int64_t no = from; no <= to; ++no)
            ASSERT_TRUE(m_db.ExecQuery(
                "INSERT INTO CallLog (szUserID, nCallLogNo, nCallDirect, dtCallTime, "
                "szCallerPhone, szCalleePhone, szPeerName) VALUES ('u1', ?, 2, "
                "DATETIME('2024-01-01', ? || ' minutes'), ?, '0211110000', 'name')",
                {no, "+" + std::to_string(no), no % 2 ? withheld : "0105" + std::to_string(1000000 + no)}));
        ASSERT_TRUE(tx.Commit());
    };
    fill(1, 100);
    PrepareDatabaseAtStart(m_db);
    m_db.SetUserID("u1");

    struct Steps {
        long long newNumber, withheldCaller;
    };
    auto lookUps = [&](int64_t newestWithheld) {
        Steps steps{};
        {
            EngineSteps count(m_db.Connection().handle());
            EXPECT_TRUE(Search("01099998888", 1).IsEmpty());
            steps.newNumber = count.Count();
        }
        EngineSteps count(m_db.Connection().handle());
        EXPECT_EQ(Numbers(Search(withheld, 1)), std::vector<int64_t>{newestWithheld});
        steps.withheldCaller = count.Count();
        return steps;
    };
    const Steps small = lookUps(99);
    fill(101, 5000);
    const Steps large = lookUps(4999);
    EXPECT_LE(large.newNumber, small.newNumber + small.newNumber / 10)
        << "a new number: " << small.newNumber << " steps with 100 calls, " << large.newNumber << " with 5,000";
    EXPECT_LE(large.withheldCaller, small.withheldCaller + small.withheldCaller / 10)
        << "the withheld caller: " << small.withheldCaller << " steps with 100 calls, " << large.withheldCaller
        << " with 5,000";

    // A number of the history is found, through the index as well.
    EXPECT_EQ(Numbers(Search(std::to_string(1000000 + 4322), 1)), (std::vector<int64_t>{4322}));
}

} // namespace
