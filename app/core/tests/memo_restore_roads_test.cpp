// The personal call memos of a backup stored by the restore, which stores
// the memos of no call many to a statement, against the same backup stored
// a memo at a time, each of no call under the next number the table gives
// it: over generated mixtures of memos of a known call (made through the
// facade's memo request, which numbers a personal memo of a call in the
// same local range), of no call and of a call the service does not know, in
// every order, both roads store the same rows under the same numbers and ask
// the service the same.
#include "call_log_test_util.h"

#include "CQDBManager.h"
#include "CUserData_GetImportList.h"
#include "MemoServiceRequests.h"
#include "call_records.h"
#include "memo_backup_files.h"
#include "restore_csv.h"
#include "restore_records.h"
#include "service_restore_host.h"
#include "UserDataBackupSizes.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The backup's records stored a memo at a time: each memo of a known call
// made at the service (its insert time set after), each other memo under
// the next local number the table gives, skipped when there is none.
// Answers how many memos were skipped.
int StoreMemoAtATime(const std::string &path, IUserDataRestoreHost &host)
{
    ImportRows records;
    EXPECT_EQ(LoadFromCsv_Memo(path, kCallMemoCsvFieldCount, records, host.Log(), UserDataBackupReadLimits()), 0);
    std::vector<CCallMemoTbData> memos;
    for (const std::vector<std::string> &record : records) {
        CCallMemoTbData memo = CallMemoFromRecord(record);
        if (memo.m_llCallLogNo > 0 && !host.CallKnown(memo.m_llCallLogNo))
            memo.m_llCallLogNo = 0;
        memos.push_back(memo);
    }
    CQDBManager &db = host.Db();
    CDbTransaction tx(db, "memo at a time");
    int nSkipped = 0;
    for (CCallMemoTbData &memo : memos) {
        if (memo.m_llCallLogNo > 0) {
            int64_t llNewNo = 0;
            if (host.NewCallMemo(memo, &llNewNo) != 0) {
                ++nSkipped;
                continue;
            }
            if (!memo.m_strInsTime.empty()) {
                EXPECT_EQ(db.CallMemo_Mod_InsTime(llNewNo, memo.m_strInsTime), DBRET_OK);
            }
            continue;
        }
        int64_t llNo = 0;
        if (db.CallMemo_GetNewCallMemoNo(llNo) != DBRET_OK || llNo < kMemoLocalNoFirst || llNo >= kMemoLocalNoEnd) {
            ++nSkipped;
            continue;
        }
        if (memo.m_strInsTime.empty())
            memo.m_strInsTime = memo.m_strModTime = host.NowText();
        if (memo.m_strModTime.empty())
            memo.m_strModTime = memo.m_strInsTime;
        memo.m_llCallMemoNo = llNo;
        if (!host.AddLocalCallMemo(memo))
            ++nSkipped;
    }
    EXPECT_TRUE(tx.Commit());
    return nSkipped;
}

enum class Kind { KnownCall, NoCall, UnknownCall, NoCallNoTime };

struct Mixture {
    const char *name;
    std::vector<Kind> kinds;
    int64_t llStoredAlready = 0; // a personal memo of no call stored before, 0 for none
};

std::vector<Kind> Repeat(Kind kind, int n) { return std::vector<Kind>(static_cast<size_t>(n), kind); }

std::vector<Kind> Join(std::vector<Kind> a, const std::vector<Kind> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Kind> Random(unsigned seed, int n)
{
    std::mt19937 random(seed);
    std::vector<Kind> kinds;
    for (int i = 0; i < n; ++i)
        kinds.push_back(static_cast<Kind>(random() % 4));
    return kinds;
}

std::vector<Kind> Alternating(int n)
{
    std::vector<Kind> kinds;
    for (int i = 0; i < n; ++i)
        kinds.push_back(i % 2 ? Kind::NoCall : Kind::KnownCall);
    return kinds;
}

// The backup's lines: memo i of its kind, the known calls 71 to 75 taken in
// turn, the unknown ones 91 to 93.
std::vector<std::string> Lines(const std::vector<Kind> &kinds)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int n = static_cast<int>(i);
        std::string call;
        std::string time = StringFormat("2025-%02d-%02d %02d:%02d:%02d.000", 1 + n % 12, 1 + n % 28, n % 24, n % 60,
                                        (n * 7) % 60);
        switch (kinds[i]) {
        case Kind::KnownCall: call = std::to_string(71 + n % 5); break;
        case Kind::UnknownCall: call = std::to_string(91 + n % 3); break;
        case Kind::NoCall: call = n % 3 ? "0" : ""; break;
        case Kind::NoCallNoTime: time.clear(); break;
        }
        const std::string name = n % 2 ? "홍길동" : "";
        const std::string text = n % 5 ? StringFormat("메모 %d", n) : StringFormat("첫 줄 %d\n둘째 줄", n);
        lines.push_back(StringFormat("07045671001,010-%04d-%04d,%s,제목 %d,%s,%s,%s,1,%s", n % 10000, (n * 31) % 10000,
                                     name.c_str(), n, n % 2 ? "진행" : "완료", time.c_str(), text.c_str(),
                                     call.c_str()));
    }
    return lines;
}

class MemoRestoreRoads : public CallLogTest {
protected:
    void SetUp() override
    {
        CallLogTest::SetUp();
        for (int64_t no = 71; no <= 75; ++no)
            ASSERT_EQ(Db().CallLog_Add(StoredCall(no, "2025-01-01 09:00:00", "010555500" + std::to_string(no % 10),
                                                  "0212345678")),
                      DBRET_OK);
    }

    // Every personal memo in the order stored, each field as text; the
    // modification time of a memo of a call is the service's clock, read as
    // whether it is there. Then the calls' memo numbers.
    std::vector<std::string> Stored()
    {
        std::vector<std::string> rows;
        CppSQLite3Query q;
        EXPECT_TRUE(Db().ExecSelect(q,
                                    "SELECT nCallMemoNo, nMemoType, szCallTitle, szPeerPhone, szMemoTitle, "
                                    "szMemoGroup, szProgStatus, szMemo, nCallLogNo, dtInsTime, dtModTime "
                                    "FROM CallMemo WHERE szUserID = ? ORDER BY rowid",
                                    {Db().GetUserID()}));
        for (; !q.eof(); q.nextRow()) {
            std::ostringstream row;
            for (int i = 0; i < 10; ++i)
                row << q.getStringField(i, "<null>") << " | ";
            const std::string modTime = q.getStringField(10, "");
            row << (q.getInt64Field(8) > 0 ? std::string(modTime.empty() ? "no time" : "a time") : modTime);
            rows.push_back(row.str());
        }
        CppSQLite3Query calls;
        EXPECT_TRUE(Db().ExecSelect(calls, "SELECT nCallLogNo, nCallMemoNo FROM CallLog WHERE szUserID = ? ORDER BY 1",
                                    {Db().GetUserID()}));
        for (; !calls.eof(); calls.nextRow())
            rows.push_back(StringFormat("call %lld memo %lld", static_cast<long long>(calls.getInt64Field(0)),
                                        static_cast<long long>(calls.getInt64Field(1))));
        return rows;
    }

    // The PC before the backup is stored: no memo but the one stored
    // before, no call naming a memo.
    void Fresh(int64_t llStoredAlready)
    {
        ASSERT_EQ(Db().CallMemo_DelAll(0), DBRET_OK);
        ASSERT_TRUE(Db().ExecQuery("UPDATE CallLog SET nCallMemoNo = 0 WHERE szUserID = ?", {Db().GetUserID()}));
        if (llStoredAlready > 0) {
            CCallMemoTbData before = CallMemoFromRecord({"07045671001", "0101112222", "", "이전", "", "", "", "1", ""});
            before.m_llCallMemoNo = llStoredAlready;
            before.m_strInsTime = before.m_strModTime = "2024-01-01 00:00:00";
            ASSERT_TRUE(CMemoServiceRequests(CallLog()).AddRestoredPrivateMemo(before));
        }
    }
};

TEST_F(MemoRestoreRoads, TheRestoreStoresWhatAMemoAtATimeStores)
{
    const std::set<int64_t> known = {71, 72, 73, 74, 75};
    const Mixture mixtures[] = {
        {"one of each, call first", {Kind::KnownCall, Kind::NoCall}},
        {"one of each, no call first", {Kind::NoCall, Kind::KnownCall}},
        {"three of each, interleaved", Alternating(6)},
        {"calls first, then a block and more", Join(Repeat(Kind::KnownCall, 5), Repeat(Kind::NoCall, 300))},
        {"no call first across the blocks, then calls", Join(Repeat(Kind::NoCall, 260), Repeat(Kind::KnownCall, 4))},
        {"a call in the middle of a block", Join(Join(Repeat(Kind::NoCall, 70), {Kind::KnownCall}),
                                                  Repeat(Kind::NoCall, 70))},
        {"unknown calls among the rest", Join(Repeat(Kind::UnknownCall, 3), Alternating(9))},
        {"mixed across the log's lines", Random(7, 2100)},
        {"mixed, small", Random(11, 40)},
        {"near the end of the local numbers", Random(13, 300), 699900},
        {"interleaved at the last local numbers", Alternating(12), 699994},
    };
    for (const Mixture &mixture : mixtures) {
        SCOPED_TRACE(mixture.name);
        const std::string path = m_prog.folder + "PriCallMemo.csv";
        WriteCsv(path, Lines(mixture.kinds));

        Fresh(mixture.llStoredAlready);
        CMemoServiceRequests requests(CallLog());
        ServiceRestoreHost restoreHost(Db(), requests, known);
        const int nResult = CUserData_GetImportList(restoreHost).Import_PriCallMemo(path);
        const std::vector<std::string> restored = Stored();

        Fresh(mixture.llStoredAlready);
        ServiceRestoreHost oneByOneHost(Db(), requests, known);
        const int nSkipped = StoreMemoAtATime(path, oneByOneHost);
        const std::vector<std::string> oneByOne = Stored();

        EXPECT_EQ(nResult, nSkipped == 0 ? kRestoreOk : kRestoreMemosLost) << nSkipped << " skipped";
        ASSERT_EQ(restored.size(), oneByOne.size());
        for (size_t i = 0; i < restored.size(); ++i)
            ASSERT_EQ(restored[i], oneByOne[i]) << "row " << i;
        EXPECT_EQ(restoreHost.made, oneByOneHost.made);
        EXPECT_EQ(restoreHost.asked, oneByOneHost.asked);
        // Nothing lost that had a number to take.
        if (mixture.llStoredAlready == 0) {
            EXPECT_EQ(nSkipped, 0);
        }
    }
}

} // namespace
