// The shared memos of a login stored many to a statement, their calls named
// in a few statements (CallMemo_AddSharedNamingCalls), against the road
// they took a memo at a time (CallMemo_Add, then CallLog_Mod_CallMemoNo,
// for each memo): over generated mixtures of every kind of memo, both roads
// leave the same rows in every column, the same memo numbers on the calls,
// the same answers from the text index, and report the same memos not
// stored.
#include "db_fixture.h"

#include "delivered_files.h"
#include "schema_upgrade.h"
#include "text_index.h"
#include "text_match.h"

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kUser[] = "user1";
constexpr int64_t kFirstCall = 1000;
constexpr int64_t kFirstKept = 1;  // the kept memos' numbers
constexpr int64_t kFirstShared = 700000;

using NotStored = std::vector<std::pair<int64_t, int>>;

struct Mixture {
    const char* name;
    unsigned seed;
    int nCalls;
    int nKept;    // private memos kept behind the shared ones
    int nShared;  // memos the service sends
    bool bRefusing = false;  // the engine refuses some memos
};

// A text of one of the kinds a memo carries: Korean, ASCII, long, empty,
// marks a search must take literally.
std::string Text(std::mt19937& random, const std::string& seedWord)
{
    switch (random() % 6) {
    case 0:
        return "";
    case 1:
        return "고객 상담 " + seedWord + " 처리 완료";
    case 2:
        return "call back " + seedWord + " 100% _x_";
    case 3: {
        std::string longText;
        while (longText.size() < 3900)
            longText += "긴 메모 내용 " + seedWord + " ";
        return longText;
    }
    case 4:
        return "주소: 서울시 '강남구' \"역삼동\"\r\n" + seedWord;
    default:
        return seedWord;
    }
}

// Calls, kept memos and the service's list of one mixture.
struct Generated {
    std::vector<CCallLogTbData> calls;
    std::vector<CCallMemoTbData> kept;
    std::vector<CCallMemoTbData> earlierShared;
    std::vector<CCallMemoTbData> sent;
};

Generated Generate(const Mixture& m)
{
    std::mt19937 random(m.seed);
    Generated g;
    for (int i = 0; i < m.nCalls; ++i) {
        CCallLogTbData c;
        c.m_llCallLogNo = kFirstCall + i;
        c.m_nCallDirect = 1 + i % 2;
        c.m_nCallKind = 3;
        c.m_nCallResult = 200;
        c.m_strCallTime = "2026-01-01 09:00:00";
        c.m_strCallerPhone = "0101234" + std::to_string(1000 + i);
        c.m_strCalleePhone = "0212345678";
        c.m_strPeerName = i % 3 == 0 ? "" : "홍길동 " + std::to_string(i);
        g.calls.push_back(c);
    }
    const auto memo = [&](int64_t no, int type, int64_t call) {
        CCallMemoTbData r;
        r.m_llCallMemoNo = no;
        r.m_nMemoType = type;
        r.m_llCallLogNo = call;
        const std::string word = "단어" + std::to_string(random() % 40);
        r.m_strCallTitle = Text(random, word);
        r.m_strPeerPhone = random() % 5 == 0 ? "" : "0101234" + std::to_string(random() % 9000);
        r.m_strMemoTitle = Text(random, word);
        r.m_strMemoGroup = random() % 2 ? "" : "그룹";
        r.m_strProgStatus = random() % 2 ? "" : "진행중";
        r.m_strMemo = Text(random, word);
        r.m_strInsTime = random() % 7 == 0 ? "" : "2026-01-0" + std::to_string(1 + random() % 9) + " 10:00:00";
        r.m_strModTime = random() % 7 == 0 ? "" : "2026-02-01 11:00:00";
        return r;
    };
    const auto someCall = [&] { return m.nCalls > 0 ? kFirstCall + int64_t(random() % m.nCalls) : 0; };
    // Private memos, some on calls (which name them).
    for (int i = 0; i < m.nKept; ++i) {
        const int64_t call = random() % 2 ? someCall() : 0;
        g.kept.push_back(memo(kFirstKept + i, 1, call));
        if (call != 0)
            g.calls[call - kFirstCall].m_llCallMemoNo = kFirstKept + i;
    }
    // The shared memos of the last login, which the download replaces.
    for (int i = 0; i < m.nShared / 4; ++i)
        g.earlierShared.push_back(memo(kFirstShared - 1 - i, 2, someCall()));
    for (int i = 0; i < m.nShared; ++i) {
        const int64_t no = kFirstShared + i;
        switch (random() % 9) {
        case 0:  // of a call not stored
            g.sent.push_back(memo(no, 2, 9000000 + random() % 1000));
            break;
        case 1:  // of no call
            g.sent.push_back(memo(no, 2, 0));
            break;
        case 2:  // a number a kept memo has
            g.sent.push_back(memo(m.nKept > 0 ? kFirstKept + int64_t(random() % m.nKept) : no, 2, someCall()));
            break;
        case 3:  // a number the list had before
            g.sent.push_back(memo(i > 0 ? kFirstShared + int64_t(random() % i) : no, 2, someCall()));
            break;
        case 4:  // no number at all
            g.sent.push_back(memo(0, 2, someCall()));
            break;
        case 5:  // of a call that has a private memo
            g.sent.push_back(memo(no, 2, g.kept.empty() ? someCall() : g.kept[random() % g.kept.size()].m_llCallLogNo));
            break;
        default:  // of a stored call, which may have shared ones before
            g.sent.push_back(memo(no, 2, someCall()));
            break;
        }
    }
    return g;
}

// The roads, each on a file of its own.
class SharedMemoStoreTest : public DbFolderTest {
protected:
    // A current file in folder "name" with its text indexes, holding the
    // mixture's calls, kept memos and the earlier shared ones.
    void Prepare(CQDBManager& db, const std::string& name, const Mixture& m, const Generated& g)
    {
        const std::string folder = m_folder + name + "/";
        std::filesystem::create_directories(folder);
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(folder, false, error)) << error;
        ASSERT_TRUE(db.OpenDB(folder, "Halvick.dat", error)) << error;
        PrepareDatabaseAtStart(db);
        db.SetUserID(kUser);
        CDbTransaction tx(db, "seed");
        for (const CCallLogTbData& c : g.calls)
            ASSERT_EQ(db.CallLog_Add(c), DBRET_OK);
        for (const CCallLogTbData& c : g.calls)
            ASSERT_EQ(db.CallLog_Mod_CallMemoNo(c.m_llCallLogNo, c.m_llCallMemoNo), DBRET_OK);
        for (const CCallMemoTbData& r : g.kept)
            ASSERT_EQ(db.CallMemo_Add(r), DBRET_OK);
        for (const CCallMemoTbData& r : g.earlierShared)
            ASSERT_EQ(db.CallMemo_Add(r), DBRET_OK);
        ASSERT_TRUE(tx.Commit());
        if (m.bRefusing)
            db.Connection().execDML("CREATE TEMP TRIGGER refuse_some BEFORE INSERT ON CallMemo WHEN "
                                    "NEW.nCallMemoNo % 53 = 7 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    static CCallMemoTbDataList ListOf(const std::vector<CCallMemoTbData>& memos)
    {
        CCallMemoTbDataList list;
        for (const CCallMemoTbData& r : memos)
            list.AddTail_Copy(&r);
        return list;
    }

    // The download's replacement as it went a memo at a time.
    static NotStored OldRoad(CQDBManager& db, const CCallMemoTbDataList& list)
    {
        NotStored notStored;
        CDbTransaction tx(db, "old road");
        EXPECT_EQ(db.CallMemo_DelAll(2), DBRET_OK);
        for (const auto& rec : list.m_listData) {
            const int nRet = db.CallMemo_Add(*rec);
            if (nRet != DBRET_OK)
                notStored.emplace_back(rec->m_llCallMemoNo, nRet);
            if (nRet == DBRET_OK || nRet == DBRET_PK_DUPLICATE)
                db.CallLog_Mod_CallMemoNo(rec->m_llCallLogNo, rec->m_llCallMemoNo);
        }
        EXPECT_TRUE(tx.Commit());
        return notStored;
    }

    static NotStored NewRoad(CQDBManager& db, const CCallMemoTbDataList& list)
    {
        NotStored notStored;
        CDbTransaction tx(db, "new road");
        EXPECT_EQ(db.CallMemo_DelAll(2), DBRET_OK);
        const auto heard = [&](const CCallMemoTbData& memo, int nRet) {
            notStored.emplace_back(memo.m_llCallMemoNo, nRet);
        };
        EXPECT_EQ(db.CallMemo_AddSharedNamingCalls(list, heard), DBRET_OK);
        EXPECT_TRUE(tx.Commit());
        return notStored;
    }

    // Every column of every row, in the key's order.
    static std::vector<std::string> Rows(CQDBManager& db, const std::string& table, const std::string& key)
    {
        std::vector<std::string> rows;
        CppSQLite3Query q;
        EXPECT_TRUE(db.ExecSelect(q, "SELECT * FROM " + table + " ORDER BY szUserID, " + key));
        for (; !q.eof(); q.nextRow()) {
            std::string row;
            for (int i = 0; i < q.numFields(); ++i)
                row += (q.fieldIsNull(i) ? "NULL" : "'" + q.getStringField(i) + "'") + "|";
            rows.push_back(row);
        }
        return rows;
    }

    // What the memo page's searches find, through the index.
    static std::vector<std::vector<int64_t>> Searches(CQDBManager& db)
    {
        std::vector<std::vector<int64_t>> found;
        EXPECT_TRUE(CTextMatch(db, TextIndexTable::CallMemo, {"szMemo"}, "고객 상담", 0).UsesIndex());
        for (const char* text : {"고객 상담", "단어1", "100%", "긴 메모", "역삼동", "0101234", "call back", "그룹"}) {
            CCallMemoTbDataList list;
            EXPECT_EQ(db.CallMemo_SearchList(0, text, 0, 0, list), DBRET_OK);
            std::vector<int64_t> numbers;
            for (const auto& rec : list.m_listData)
                numbers.push_back(rec->m_llCallMemoNo);
            found.push_back(numbers);
        }
        return found;
    }
};

TEST_F(SharedMemoStoreTest, StoresWhatTheMemoAtATimeRoadStored)
{
    const Mixture mixtures[] = {
        {"a few memos", 11, 20, 10, 12},
        {"none sent", 12, 10, 10, 0},
        {"no call stored, nothing kept", 13, 0, 0, 300},
        {"blocks and their rest", 14, 200, 150, 1000},
        {"many memos on few calls", 15, 8, 40, 700},
        {"some refused by the engine", 16, 100, 80, 600, true},
    };
    std::map<int, int> codesSeen;
    for (const Mixture& m : mixtures) {
        SCOPED_TRACE(m.name);
        const Generated g = Generate(m);
        CQDBManager oldDb, newDb;
        Prepare(oldDb, std::string("old_") + std::to_string(m.seed), m, g);
        Prepare(newDb, std::string("new_") + std::to_string(m.seed), m, g);
        if (HasFatalFailure())
            return;
        const CCallMemoTbDataList list = ListOf(g.sent);
        const NotStored oldNotStored = OldRoad(oldDb, list);
        const NotStored newNotStored = NewRoad(newDb, list);
        EXPECT_EQ(newNotStored, oldNotStored);
        for (const auto& [no, nRet] : oldNotStored)
            ++codesSeen[nRet];
        EXPECT_EQ(Rows(newDb, "CallMemo", "nCallMemoNo"), Rows(oldDb, "CallMemo", "nCallMemoNo"));
        EXPECT_EQ(Rows(newDb, "CallLog", "nCallLogNo"), Rows(oldDb, "CallLog", "nCallLogNo"));
        EXPECT_EQ(Searches(newDb), Searches(oldDb));
        for (CQDBManager* db : {&oldDb, &newDb})
            EXPECT_TRUE(db->ExecQuery("INSERT INTO CallMemo_fts(CallMemo_fts, rank) VALUES('integrity-check', 1)"));
    }
    // The mixtures held memos stored already and memos the engine refused.
    EXPECT_GT(codesSeen[DBRET_PK_DUPLICATE], 0);
    EXPECT_GT(codesSeen[DBRET_SQL_ERROR], 0);
}

}  // namespace
