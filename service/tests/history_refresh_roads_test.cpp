// The whole call and message histories downloaded again (통화내역 새로고침,
// 문자내역 새로고침), against the same downloads as they were first written:
// the whole answer read into records, every record made before the first
// is stored, and the records let go only once all were stored. Over
// generated mixtures of every kind of call and message (every kind,
// direction and result; recorded calls and calls with memos kept here;
// named and withheld peers; long Korean texts, scheduled and blocked
// messages, empty fields, a number given twice, elements of another type),
// both roads store the same rows and write the same log lines in the same
// order.
#include "call_log_test_util.h"

#include "AddressNumberMap.h"
#include "CSmsRetrievalService.h"
#include "HistoryRecords.h"
#include "cp949.h"
#include "schema_upgrade.h"
#include "text_index.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The databases are switched to this user and the seeded rows carry it, so a refresh finds them as
// the user's own.
const char kUser[] = "demo01";
const char kOwnLine[] = "0212345678";
const char kOperatorNumber[] = "07045671001";

// What both roads start from: the rows stored here before the download and
// the service's answer.
struct Mixture {
    // Entries here share numbers on purpose, so that both roads must settle on the same name for a
    // peer.
    std::vector<CAddressTbData> addresses;
    std::vector<CCallMemoTbData> memos;
    std::vector<CCallLogTbData> storedCalls;
    std::vector<CSmsLogTbData> storedMessages;
    // Elements in the order the answer gives them. They may repeat a number and may be of the
    // other list's type, so the size is not the count of rows to expect.
    std::vector<HVDObject> calls;
    std::vector<HVDObject> messages;
};

// A program of its own: folder, database, log, scripted control, facade.
struct Side {
    // The database is prepared before anything is asked of it, and the line list is scripted
    // before the facade's first Reload_GetUserPhoneList() at the end. Data and config folders lie
    // inside this side's own folder, so two sides in one test do not share files.
    Side()
    {
        PrepareDatabaseAtStart(prog.db);
        prog.db.SetUserID(kUser);
        prog.db.SetLogEnable(true);
        fake.SetDefault(tellane_method::GetUserPhoneList, TellaneValue::List({MakeLine(kOwnLine, kOperatorNumber)}));
        CTellaneService::Environment env;
        env.strProgramFolder = prog.folder;
        env.strUserDataHome = (prog.dir.Path() / "data").string();
        env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
        svc = std::make_unique<CTellaneService>(fake, ui, prog.db, prog.log, env);
        svc->Reload_GetUserPhoneList();
    }
    // Returns void because ASSERT_EQ needs that. A failed assertion leaves this function and not
    // the calling test, so the tests check the two sides afterwards, by comparing Rows() and, for
    // messages, with HasFatalFailure().
    void Seed(const Mixture &m)
    {
        for (const CAddressTbData &a : m.addresses)
            ASSERT_EQ(prog.db.Address_Add(a), DBRET_OK);
        for (const CCallMemoTbData &memo : m.memos)
            ASSERT_EQ(prog.db.CallMemo_Add(memo), DBRET_OK);
        for (const CCallLogTbData &c : m.storedCalls)
            ASSERT_EQ(prog.db.CallLog_Add(c), DBRET_OK);
        for (const CSmsLogTbData &s : m.storedMessages)
            ASSERT_EQ(prog.db.SmsLog_Add(s), DBRET_OK);
        // The count is that of the elements, strays and repeated numbers included, so it agrees
        // with the list given below. Neither default looks at the kind asked for: a refresh of
        // kind 3 is answered with the whole mixture.
        fake.SetDefault(tellane_method::GetCallCount, TellaneValue::Number(static_cast<int64_t>(m.calls.size())));
        fake.SetDefault(tellane_method::GetCallList, TellaneValue::List(m.calls));
        fake.SetDefault(tellane_method::GetSmsCount, TellaneValue::Number(static_cast<int64_t>(m.messages.size())));
        fake.SetDefault(tellane_method::GetSmsList, TellaneValue::List(m.messages));
        // Taken last, when the seeding has written its lines: LogLines() starts reading at these
        // sizes and so leaves those lines out.
        for (const auto &entry : std::filesystem::directory_iterator(prog.dir.Path() / "Log"))
            logFrom[entry.path().filename().string()] = entry.file_size();
    }
    // Every row of the tables a download writes, in the order of their keys.
    std::string Rows()
    {
        // Each table's rows follow the text of its query, so a row that moved from one table to
        // another, such as from SmsLog to SmsBlockedLog, shows as a difference. SELECT * brings a
        // column added later into the comparison without a change here.
        std::string text;
        for (const char *sql : {"SELECT * FROM CallLog ORDER BY szUserID, nCallLogNo",
                                "SELECT * FROM SmsLog ORDER BY szUserID, nSmsLogNo",
                                "SELECT * FROM SmsBlockedLog ORDER BY 1, 2, 3, 4", "SELECT * FROM CallMemo ORDER BY 1, 2"}) {
            CppSQLite3Query q;
            EXPECT_TRUE(prog.db.ExecSelect(q, sql)) << sql;
            text += std::string(sql) + "\n";
            for (; !q.eof(); q.nextRow()) {
                // NULL is written out as a word, so a field left NULL by one road and stored as an
                // empty text by the other does not pass as equal.
                for (int i = 0; i < q.numFields(); ++i)
                    text += (q.fieldIsNull(i) ? std::string("NULL") : q.getStringField(i)) + "|";
                text += "\n";
            }
        }
        return text;
    }
    // The lines each log file was given since the seed, without their times,
    // file by file (the program's and the database's).
    std::vector<std::string> LogLines()
    {
        // Directory iteration has no set order; the map sorts the files by name, which makes the
        // two sides' lists comparable.
        std::map<std::string, std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(prog.dir.Path() / "Log"))
            files[entry.path().filename().string()] = entry.path();
        std::vector<std::string> lines;
        for (const auto &[name, path] : files) {
            std::ifstream in(path, std::ios::binary);
            // A file that appeared after the seed has no entry in logFrom; operator[] then gives 0
            // and the file is read from its start.
            in.seekg(static_cast<std::streamoff>(logFrom[name]));
            lines.push_back("-- " + name);
            // The cut drops 15 characters: a prefix of 14 that opens with a bracket, such as
            // [12:34:56.789], and the space at index 14. The length is tested first, so a short
            // line is not read past its end. A line without that shape, such as the second line of
            // an entry with a line break, is kept whole.
            for (std::string line; std::getline(in, line);)
                lines.push_back(line.size() > 15 && line[0] == '[' && line[14] == ' ' ? line.substr(15) : line);
        }
        return lines;
    }

    // The order of the members matters. The fake takes the address of events, and svc is built on
    // fake, ui and prog. Members are destroyed in reverse, so svc goes before the things it was
    // given.
    ProgramFolder prog;
    CTellaneEventDispatcher events;
    CTellaneFake fake{&events};
    FakeServiceUi ui;
    std::unique_ptr<CTellaneService> svc;
    std::map<std::string, std::uintmax_t> logFrom;
};

// ---- the downloads as they were first written ----

bool OldCommit(CQDBManager &db, CDailyLog &log, CDbTransaction &tx, uint64_t nFaultsBefore)
{
    // The commit is tried before the fault count is looked at, so one row that failed does not by
    // itself keep the others from being committed. The answer is false in that case even when
    // Commit() succeeded.
    const bool bCommitted = tx.Commit();
    if (db.WriteFaultCount() == nFaultsBefore)
        return bCommitted;
    log.WriteF("[ERROR] CHalvickDlg::CommitDownload() 저장하지 못한 내역이 있음. 다시 읽을 자료로 남김.");
    return false;
}

// Works in three steps: the answer becomes a list of records, the stored calls are deleted in a
// transaction, and the records are added. It gives false when there is no answer, when the
// deletion is refused, or when OldCommit() does. The log texts are compared letter by letter with
// those of Download_CallLogAll(), so changing a word or the order of lines here breaks the test.
bool OldCallRefresh(Side &side, int nCallKind)
{
    CDailyLog &log = side.prog.log;
    CQDBManager &db = side.prog.db;
    log.WriteF("CHalvickDlg::Download_CallLogAll() nCallKind=%d(1 전체, 2 발신, 3 수신, 4 부재중, 5 실패, 기타)",
               nCallKind);
    const int nCount = side.fake.GetCallCount(static_cast<int16_t>(nCallKind));
    log.WriteF("CHalvickDlg::Download_CallLogAll() m_ctlTellane.GetCallCount() nCallKind=%d, nCallLogCount=%d",
               nCallKind, nCount);
    CCallLogTbDataList list;
    log.WriteF("CHalvickDlg::Tellane_GetCallList() START nCallKind=%d, nStartIdx=%d, nCount=%d", nCallKind, 0, nCount);
    // No list at all ends the refresh before the transaction, leaving the stored calls alone. A
    // list with no elements goes on: the deletion and the commit still run, which is what the
    // mixture of size 0 tries.
    HVDList answer = side.fake.GetCallList(static_cast<int16_t>(nCallKind), 0, nCount);
    if (!answer)
        return false;
    // Built once for the whole answer, so the loop looks names up in memory and does not query the
    // book for each call.
    const CAddressNamesByNumber numbers(db, CAddressNamesByNumber::WithinBook::LowestNumber);
    std::map<int64_t, int64_t> memoOfCall;
    CCallMemoTbDataList memos;
    // The memos are asked for in ascending number and a later one overwrites an earlier one, so a
    // call with memos 900003 and 900040 gets 900040. If the read fails the map stays empty and the
    // refresh goes on without memo numbers.
    if (db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoNoAsc, 0, memos) == DBRET_OK) {
        for (const auto &memo : memos.m_listData)
            memoOfCall[memo->m_llCallLogNo] = memo->m_llCallMemoNo;
    }
    for (HVDObject &element : *answer) {
        // Taking the element out leaves an empty object in the answer, so the list does not go on
        // holding objects that were already turned into records.
        const HVDObject item = std::exchange(element, HVDObject());
        const std::optional<HVDCallData> obj = HVDAs<HVDCallData>(item);
        // An element of another type costs one warning line and is passed over, while the rest of
        // the answer is still read.
        if (!obj) {
            log.WriteF("[WARN] %s %s 이 아닌 항목을 건너뜀. type=%s", "CHalvickDlg::Tellane_GetCallList()",
                       std::string(HVDCallData::kTypeName).c_str(), item.TypeName().c_str());
            continue;
        }
        auto rec = std::make_unique<CCallLogTbData>();
        // The order counts: the record is filled first, then UseOwnLineNumber() works on it, and
        // the peer lookup and the log line below go by the numbers found in the record after that.
        FillCallBasic(*obj, db.GetUserID(), *rec);
        side.svc->UseOwnLineNumber(*rec);
        rec->m_nAiRecord = obj->GetLong("AiRecord");
        rec->m_nAiMemo = obj->GetLong("AiMemo");
        rec->m_bIsRecordFile = obj->GetLong("Record");
        // With no entry for the peer, the three fields keep what the record already has; nothing
        // is reset here.
        if (const CAddressNamesByNumber::Entry *entry = numbers.Find(PeerNumberOf(*rec))) {
            rec->m_nAgType = entry->nAgType;
            rec->m_llArNo = entry->llArNo;
            rec->m_strPeerName = entry->strArName;
        }
        if (const auto it = memoOfCall.find(rec->m_llCallLogNo); it != memoOfCall.end())
            rec->m_llCallMemoNo = it->second;
        // Written while the answer is read, so the lines of all the calls come before the first
        // store error. Status is taken from the object for this line and is not copied to the
        // record in this function.
        log.WriteF("CHalvickDlg::Tellane_GetCallList() llCallLogNo=%lld, strCallTime=%s, strCallerPhone=%s, "
                   "strCalleePhone=%s, nCallResult=%d, nCallKind=%d, nAgType=%d, llArNo=%lld, nStatus=%d, nRecord=%d, "
                   "nAiRecord=%d, nAiMemo=%d",
                   static_cast<long long>(rec->m_llCallLogNo), rec->m_strCallTime.c_str(),
                   rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str(), rec->m_nCallResult, rec->m_nCallKind,
                   rec->m_nAgType, static_cast<long long>(rec->m_llArNo), obj->GetLong("Status"), rec->m_bIsRecordFile,
                   rec->m_nAiRecord, rec->m_nAiMemo);
        list.m_listData.push_back(std::move(rec));
    }
    log.WriteF("CHalvickDlg::Tellane_GetCallList() END");

    // Taken before the transaction begins, so that OldCommit() counts the faults of this refresh
    // and not those of earlier writes.
    const uint64_t nFaultsBefore = db.WriteFaultCount();
    CDbTransaction tx(db, "CHalvickDlg::Download_CallLogAll()");
    // Decided by the records made, not by the elements received: strays were already left out. Of
    // the cases below, the one with 1100 calls reaches this and the one with 300 does not.
    if (list.m_listData.size() >= 1000)
        SetTextIndexAside(db, TextIndexTable::CallLog);
    // The early return leaves without reaching the commit, and before any record of the answer was
    // added.
    if (db.CallLog_DelAll(nCallKind, true) != DBRET_OK)
        return false;
    for (const auto &rec : list.m_listData) {
        // A call that cannot be added is logged and the loop goes on to the next. Unlike
        // OldSmsRefresh(), a duplicate number is not followed by an update, so of two elements
        // with one number the row already stored is left as it is.
        const int nRet = db.CallLog_Add(*rec);
        if (nRet != DBRET_OK)
            log.WriteF("CHalvickDlg::%s() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), llCallLogNo=%lld, nCallKind=%d, "
                       "strCallTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                       "Download_CallLogAll", nRet, static_cast<long long>(rec->m_llCallLogNo), rec->m_nCallKind,
                       rec->m_strCallTime.c_str(), rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str());
    }
    // The records are held until the last one was handed to the database and are let go just
    // before the commit.
    list.RemoveAll();
    return OldCommit(db, log, tx, nFaultsBefore);
}

// Sets what comes from the object alone; peer name and times that depend on the database are added
// by OldSmsRefresh(). That function reads nothing but Reserve from the object afterwards, so the
// message text is used from the record once TakeText has run.
void OldFillFromService(HVDObject &sms, const std::string &userId, CSmsLogTbData &rec)
{
    const int kind = sms.GetShort("Kind");
    rec.m_strUserID = userId;
    rec.m_llSmsLogNo = sms.GetInt64("DBID");
    // Kinds 2, 5 and 6 become direction 1 and the others 2, kinds 0 and 1 included. The direction
    // decides the peer later: kind 5 looks up the callee, kind 3 the caller.
    rec.m_nSmsDirect = kind == 2 || kind == 5 || kind == 6 ? 1 : 2;
    rec.m_strSmsTime = sms.GetText("Date");
    rec.m_strCallerPhone = sms.GetText("Caller");
    rec.m_strCalleePhone = sms.GetText("Callee");
    // A copy of the caller, so it has to come after the caller is set.
    rec.m_strReplyPhone = rec.m_strCallerPhone;
    rec.m_nSmsType = sms.GetShort("Type");
    rec.m_strMessage = sms.TakeText("Message");
    rec.m_nSmsResult = sms.GetLong("Status");
    rec.m_nSmsKind = kind;
    // Set to 0 whatever the object holds: the Group property that some generated messages carry is
    // not read here.
    rec.m_llReserveGroupNo = 0;
    rec.m_nBlock = sms.GetLong("Block");
}

// Has the same steps as OldCallRefresh() with three differences: the storing runs inside
// RunEngineWork(), blocked messages go to a table of their own, and a number already present is
// updated with the later message.
bool OldSmsRefresh(Side &side, int nSmsKind)
{
    CDailyLog &log = side.prog.log;
    CQDBManager &db = side.prog.db;
    log.WriteF("CHalvickDlg::Download_SmsLogAll() nSmsKind=%d(1 전체, 2 발신, 3 수신, 5 실패, 6 예약, 기타)", nSmsKind);
    const int nCount = side.fake.GetSmsCount(static_cast<int16_t>(nSmsKind));
    log.WriteF("CHalvickDlg::Download_SmsLogAll() m_ctlTellane.GetSmsCount() nSmsKind=%d, nSmsLogCount=%d", nSmsKind,
               nCount);
    CSmsLogTbDataList list;
    log.WriteF("CHalvickDlg::Tellane_GetSmsList() nSmsKind=%d, nStartIdx=%d, nCount=%d", nSmsKind, 0, nCount);
    HVDList answer = side.fake.GetSmsList(static_cast<int16_t>(nSmsKind), 0, nCount);
    if (!answer)
        return false;
    // Read once before the loop, like the user ID below it, so that each message is a lookup in
    // memory.
    const std::map<std::string, CAddressTbData> entryOfNumber = MapAddressEntriesByNumber(db);
    const std::string userId = db.GetUserID();
    for (HVDObject &element : *answer) {
        HVDObject sms = std::exchange(element, HVDObject());
        if (sms.TypeName() != HVDSmsData::kTypeName) {
            log.WriteF("CHalvickDlg::Tellane_GetSmsList() WARN. 문자 객체가 아니라서 제외함. type=%s",
                       sms.TypeName().c_str());
            continue;
        }
        CSmsLogTbData rec;
        OldFillFromService(sms, userId, rec);
        const int kind = rec.m_nSmsKind;
        const std::string reserve = sms.GetText("Reserve");
        // Refers to a string inside rec and does not copy it, so it must not be used once rec is
        // moved into the list at the end of the turn.
        const std::string &peer = rec.m_nSmsDirect == 1 ? rec.m_strCalleePhone : rec.m_strCallerPhone;
        if (const auto it = entryOfNumber.find(peer); it != entryOfNumber.end()) {
            rec.m_nAgType = it->second.m_nAgType;
            rec.m_llArNo = it->second.m_llArNo;
            rec.m_strPeerName = it->second.m_strArName;
        }
        // A message stored here with a reserve time keeps that time as its own. Stored 2025-12-24
        // 18:00:00, answered with Date 2026-03-05 10:00:00 and no Reserve: both times become
        // 2025-12-24 18:00:00. With a Reserve given, that goes to the reserve time and the message
        // time is still the stored one. Without a stored time, Date stands in. This query must run
        // before the deletion below, which may remove the row it reads.
        if (kind != 6) {
            std::string storedTime;
            if (db.GetText_ByQuery("SELECT dtReserveTime FROM SmsLog WHERE szUserID = ? AND nSmsLogNo = ?",
                                   {db.GetUserID(), rec.m_llSmsLogNo}, storedTime) == 0 &&
                !storedTime.empty())
                rec.m_strSmsTime = storedTime;
            rec.m_strReserveTime = reserve.empty() ? rec.m_strSmsTime : reserve;
        } else {
            // A message still scheduled, kind 6, takes Reserve as it comes, even when it is empty,
            // and the database is not asked.
            rec.m_strReserveTime = reserve;
        }
        log.WriteF("CHalvickDlg::Tellane_GetSmsList() DBID=%lld, Kind=%d, Type=%d, Caller=%s, Callee=%s, Date=%s, "
                   "Reserve=%s, Status=%d, Block=%d",
                   static_cast<long long>(rec.m_llSmsLogNo), kind, rec.m_nSmsType, rec.m_strCallerPhone.c_str(),
                   rec.m_strCalleePhone.c_str(), rec.m_strSmsTime.c_str(), rec.m_strReserveTime.c_str(),
                   rec.m_nSmsResult, rec.m_nBlock);
        list.m_listData.push_back(std::make_unique<CSmsLogTbData>(std::move(rec)));
    }

    const uint64_t nFaultsBefore = db.WriteFaultCount();
    CDbTransaction tx(db, "CHalvickDlg::Download_SmsLogAll()");
    // Carries the outcome out of the work below, whose return leaves the lambda and not this
    // function. It starts as false, so a deletion that was not reached counts as failed. Reading
    // it after RunEngineWork() relies on the work being finished by then.
    bool bDeleted = false;
    db.RunEngineWork([&] {
        if (list.m_listData.size() >= 1000)
            SetTextIndexAside(db, TextIndexTable::SmsLog);
        bDeleted = db.SmsLog_DelAll(nSmsKind) == DBRET_OK;
        if (!bDeleted)
            return;
        const char *where = "Download_SmsLogAll";
        for (const auto &rec : list.m_listData) {
            // Any value above 0 counts as blocked. Such a message is put in SmsBlockedLog and
            // skips the rest of the loop, so it gets no row in SmsLog, whether or not the blocked
            // table accepted it.
            if (rec->m_nBlock > 0) {
                const int nRet = db.SmsBlockedLog_Add(*rec);
                if (nRet != DBRET_OK)
                    log.WriteF("CHalvickDlg::%s() SmsBlockedLog DB ERROR. nRet=%d (-10 차단문자아님, -100 SQL에러), "
                               "llSmsLogNo=%lld, nSmsKind=%d, strSmsTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                               where, nRet, static_cast<long long>(rec->m_llSmsLogNo), rec->m_nSmsKind,
                               rec->m_strSmsTime.c_str(), rec->m_strCallerPhone.c_str(),
                               rec->m_strCalleePhone.c_str());
                continue;
            }
            const int nRet = db.SmsLog_Add(*rec);
            if (nRet == DBRET_OK)
                continue;
            log.WriteF("CHalvickDlg::%s() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), llSmsLogNo=%lld, nSmsKind=%d, "
                       "strSmsTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                       where, nRet, static_cast<long long>(rec->m_llSmsLogNo), rec->m_nSmsKind,
                       rec->m_strSmsTime.c_str(), rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str());
            // Reached when the answer gives a number twice, or when the deletion left a row with
            // that number. The error line is written first and the update line second. For
            // 8000000007 given twice, the second message is the one written over the first.
            if (nRet == DBRET_PK_DUPLICATE) {
                db.SmsLog_Mod(*rec);
                log.WriteF("CHalvickDlg::%s() PK중복발생하여 DB Update로 재처리함. llSmsLogNo=%lld, nSmsKind=%d, "
                           "strSmsTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                           where, static_cast<long long>(rec->m_llSmsLogNo), rec->m_nSmsKind,
                           rec->m_strSmsTime.c_str(), rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str());
            }
        }
        // Still inside the work, after the last record was stored. When the deletion fails this is
        // not reached and the list is let go at the end of the function.
        list.RemoveAll();
    });
    if (!bDeleted)
        return false;
    return OldCommit(db, log, tx, nFaultsBefore);
}

// ---- the generated mixtures ----

class CMixtureMaker {
public:
    // The same seed brings the same run of draws. A failing case can be repeated from its seed,
    // and the label printed with the failure tells which one it was.
    explicit CMixtureMaker(unsigned seed) : m_random(seed) {}

    // MakeAddresses() draws nothing, and a size of 0 draws nothing either, so with no calls the
    // messages start from the seed's first number. A draw added anywhere shifts whatever is
    // generated after it.
    Mixture Make(int nCalls, int nMessages)
    {
        Mixture m;
        MakeAddresses(m);
        MakeCalls(m, nCalls);
        MakeMessages(m, nMessages);
        return m;
    }

private:
    // Gives 0 to n - 1, and n must be above 0. The remainder is taken by hand because the standard
    // fixes the numbers of mt19937 but not those of its distributions, which differ between
    // libraries.
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    bool OneIn(int n) { return Pick(n) == 0; }
    std::string Time()
    {
        if (OneIn(20))
            return "";
        // Days stop at 28 so that the date exists in any month. The text has 19 characters and
        // fits the buffer with room to spare.
        char text[32];
        std::snprintf(text, sizeof text, "2026-%02d-%02d %02d:%02d:%02d", 1 + Pick(12), 1 + Pick(28), Pick(24),
                      Pick(60), Pick(60));
        return text;
    }
    // Named in a book, unknown, withheld, empty or the user's own line in
    // either of its numbers.
    std::string Peer()
    {
        // The number 0315550000 belongs to two entries of different books, and 01011110001 to two
        // entries of the same book. The user's own numbers as peer make calls with both ends on
        // the user's side.
        static const char *const kPeers[] = {"01011110001", "01011110002", "0315550000", "01099990000",
                                             "01088880000", "",            "P",          "anonymous",
                                             "1",           kOwnLine,      kOperatorNumber};
        return kPeers[Pick(static_cast<int>(std::size(kPeers)))];
    }
    std::string KoreanText(int nBytesCp949)
    {
        // Whole words are added until the length in CP949 is reached, so the text may run over by
        // part of a word. The emoji has no CP949 character and the line break is two bytes, which
        // brings both into the stored texts.
        static const char *const kWords[] = {"안녕하세요 ", "회의는 ", "내일 오전 ", "10시에 ", "시작합니다. ",
                                             "확인 부탁드립니다. ", "감사합니다 ", "abc ", "\r\n", "😀 "};
        std::string text;
        while (Cp949ByteLength(text) < static_cast<std::size_t>(nBytesCp949))
            text += kWords[Pick(static_cast<int>(std::size(kWords)))];
        return text;
    }
    void MakeAddresses(Mixture &m)
    {
        // Entries 11 and 14 share a mobile number within type 1; entries 12 and 13 share an office
        // number across types 2 and 3. Empty numbers are there too, and an empty peer is generated
        // as well, so a match on nothing would show.
        const struct {
            int nAgType;
            int64_t llArNo;
            const char *name;
            const char *mobile;
            const char *office;
        } kEntries[] = {{1, 11, "김철수", "01011110001", ""},
                        {2, 12, "이영희", "01011110002", "0315550000"},
                        {3, 13, "박회사", "", "0315550000"},
                        {1, 14, "최동명", "01011110001", ""}};
        for (const auto &e : kEntries) {
            CAddressTbData a;
            a.m_strUserID = kUser;
            a.m_nAgType = e.nAgType;
            a.m_llArNo = e.llArNo;
            a.m_strArName = e.name;
            a.m_strMobilePhone = e.mobile;
            a.m_strOfficePhone = e.office;
            m.addresses.push_back(a);
        }
    }
    void MakeCalls(Mixture &m, int nCalls)
    {
        // Beyond 32 bits, so a call number cut to an int anywhere on either road would show in the
        // rows.
        const int64_t first = 7000000000LL;
        // Numbers already seeded. The answer may repeat a number but Seed() asserts that each row
        // goes in, so a second stored row with the same number must not be made.
        std::set<int64_t> storedIds;
        // A repeat picks an earlier place: at i = 50 the number is one of 7000000000 to
        // 7000000049, and 7000000050 is then not given. The test for i > 0 keeps Pick(0), a
        // division by zero, from being called.
        for (int i = 0; i < nCalls; ++i) {
            // A number given twice now and then.
            const int64_t id = OneIn(40) && i > 0 ? first + Pick(i) : first + i;
            // Kinds 1 and 0 are among them although the request uses 1 for the whole history:
            // elements with an unexpected kind have to be treated alike by both roads.
            static const int kKinds[] = {2, 3, 4, 5, 6, 1, 0};
            const int kind = kKinds[Pick(static_cast<int>(std::size(kKinds)))];
            const bool outgoing = kind == 2 || kind == 5;
            const std::string own = OneIn(3) ? kOperatorNumber : kOwnLine;
            const std::string peer = Peer();
            static const int kResults[] = {200, 486, 487, 404, 0, 603};
            HVDCallData obj;
            obj.SetText("DBID", std::to_string(id))
                .SetText("Date", Time())
                .SetText("Caller", outgoing ? own : peer)
                .SetText("Callee", outgoing ? peer : own)
                .SetNumber("Kind", kind);
            // Properties are left out at random from here on, so that reading a missing value is
            // compared as well as reading a given one.
            if (!OneIn(10))
                obj.SetText("Result", std::to_string(kResults[Pick(static_cast<int>(std::size(kResults)))]));
            if (!OneIn(4))
                obj.SetNumber("Record", Pick(2));
            if (!OneIn(4))
                obj.SetNumber("AiRecord", Pick(2));
            if (!OneIn(4))
                obj.SetNumber("AiMemo", Pick(2));
            if (!OneIn(3))
                obj.SetNumber("Status", Pick(4));
            m.calls.push_back(obj);
            // The stray carries the number of the call before it, so a road that took it for a
            // call would meet a duplicate and log a different line.
            if (OneIn(60))
                m.calls.push_back(SmsObject(id, "2026-01-01 09:00:00", peer, own, "통화가 아님"));
            // Stored here already: recorded (kept by the replacement), with a
            // memo, or plain (given way).
            if (OneIn(8) && storedIds.insert(id).second) {
                // The stored kind is sometimes another than the answered one, which matters when
                // one kind of the history is replaced. The old peer name is in no address book, so
                // it shows in the rows when a stored record was kept.
                CCallLogTbData c;
                c.m_strUserID = kUser;
                c.m_llCallLogNo = id;
                c.m_strCallTime = OneIn(5) ? "" : "2025-12-01 09:00:00";
                c.m_strCallerPhone = peer;
                c.m_strCalleePhone = kOwnLine;
                c.m_nCallKind = Pick(2) ? kind : 3;
                c.m_nCallDirect = 2;
                c.m_nCallResult = 200;
                c.m_bIsRecordFile = Pick(2);
                c.m_nRecordFlag = Pick(3);
                c.m_nRecordUsed = Pick(2);
                c.m_strCallIdForRecord = c.m_bIsRecordFile ? "rec" + std::to_string(i) : "";
                c.m_strPeerName = OneIn(2) ? "예전 이름" : "";
                m.storedCalls.push_back(c);
            }
            if (OneIn(10)) {
                CCallMemoTbData memo;
                memo.m_strUserID = kUser;
                // Counted by i and not by the call, so memo numbers stay unique while a call given
                // twice may end up with two memos.
                memo.m_llCallMemoNo = 900000 + i;
                memo.m_nMemoType = 1 + Pick(2);
                memo.m_strMemoTitle = "메모 " + std::to_string(i);
                memo.m_strMemo = KoreanText(40);
                memo.m_llCallLogNo = id;
                memo.m_strInsTime = memo.m_strModTime = "2026-01-01 10:00:00";
                m.memos.push_back(memo);
            }
        }
        // Stored calls the answer does not bring, recorded or not.
        for (int i = 0; i < nCalls / 10; ++i) {
            CCallLogTbData c;
            c.m_strUserID = kUser;
            c.m_llCallLogNo = 6000000000LL + i;
            c.m_strCallTime = "2025-11-01 09:00:00";
            c.m_strCallerPhone = Peer();
            c.m_strCalleePhone = kOwnLine;
            c.m_nCallKind = 2 + Pick(4);
            c.m_nCallDirect = 2;
            c.m_bIsRecordFile = Pick(2);
            m.storedCalls.push_back(c);
        }
    }
    void MakeMessages(Mixture &m, int nMessages)
    {
        // Also beyond 32 bits, and in a range of its own, apart from the call numbers.
        const int64_t first = 8000000000LL;
        std::set<int64_t> storedIds;
        for (int i = 0; i < nMessages; ++i) {
            const int64_t id = OneIn(40) && i > 0 ? first + Pick(i) : first + i;
            static const int kKinds[] = {2, 3, 5, 6, 1, 0};
            const int kind = kKinds[Pick(static_cast<int>(std::size(kKinds)))];
            const bool outgoing = kind == 2 || kind == 5 || kind == 6;
            const std::string peer = Peer();
            // A message without a time is stored at the time it is stored:
            // the two roads would differ by the clock.
            std::string time = Time();
            // Draws again until a time comes, which is 19 times in 20 at the first try.
            while (time.empty())
                time = Time();
            HVDSmsData obj;
            // One message in ten has no text. Of the others, half run to about 2000 bytes and the
            // rest to at most about 200, so short and long texts both pass through each road.
            obj.SetText("DBID", std::to_string(id))
                .SetText("Date", time)
                .SetText("Caller", outgoing ? kOwnLine : peer)
                .SetText("Callee", outgoing ? peer : kOwnLine)
                .SetNumber("Kind", kind)
                .SetNumber("Type", 1 + Pick(3))
                .SetText("Message", OneIn(10) ? "" : KoreanText(OneIn(2) ? 2000 : 1 + Pick(200)));
            if (!OneIn(4))
                obj.SetNumber("Status", Pick(3));
            // Three cases matter to the roads: no Reserve at all, an empty one, and a time. A
            // message that is not scheduled may carry a time as well, which is kept as its reserve
            // time.
            if (OneIn(4))
                obj.SetText("Reserve", kind == 6 || OneIn(3) ? Time() : "");
            // Present in two of three messages, and then above 0 in one of six. Both 1 and 2 occur
            // because any value above 0 counts as blocked.
            if (!OneIn(3))
                obj.SetNumber("Block", OneIn(6) ? 1 + Pick(2) : 0);
            if (OneIn(5))
                obj.SetText("Group", "g" + std::to_string(Pick(5)));
            m.messages.push_back(obj);
            if (OneIn(60))
                m.messages.push_back(CallObject(id, "2026-01-01 09:00:00", peer, kOwnLine, 3));
            // Stored here already: a scheduled one keeps its time.
            if (OneIn(6) && storedIds.insert(id).second) {
                // Two in three have a reserve time. When the answer brings the same number with a
                // kind other than 6, that time replaces the answered one, which is the branch this
                // seeding is for.
                CSmsLogTbData s;
                s.m_strUserID = kUser;
                s.m_llSmsLogNo = id;
                s.m_strSmsTime = "2025-12-01 09:00:00";
                s.m_strReserveTime = OneIn(3) ? "" : "2025-12-24 18:00:00";
                s.m_strCallerPhone = peer;
                s.m_strCalleePhone = kOwnLine;
                s.m_nSmsKind = Pick(2) ? kind : 6;
                s.m_nSmsDirect = 2;
                s.m_strMessage = KoreanText(30);
                m.storedMessages.push_back(s);
            }
        }
    }

    std::mt19937 m_random;
};

struct Case {
    const char *label;
    unsigned seed;
    int nCalls;
    int nMessages;
    // Passed to both roads alike. 1 asks for the whole history and 3 for what was received, as the
    // refresh's own log line lists them.
    int nKind;
};

// Below and above the size at which a replacement sets its text index aside,
// the whole history and a kind of it.
const Case kCases[] = {
    {"a few of every kind", 1, 120, 120, 1},
    {"another mixture", 2, 300, 300, 1},
    {"a kind of the history", 3, 200, 200, 3},
    {"an empty answer", 4, 0, 0, 1},
    {"with the text index set aside", 5, 1100, 1100, 1},
};

// Runs both roads from one mixture on two separate sides and compares result, rows and log lines.
// Both sides are made anew for each case, so nothing is carried over from the case before.
TEST(HistoryRefreshRoads, TheCallRefreshStoresAndLogsWhatTheOldRoadDid)
{
    for (const Case &c : kCases) {
        const Mixture m = CMixtureMaker(c.seed).Make(c.nCalls, 0);
        Side oldSide, newSide;
        oldSide.Seed(m);
        newSide.Seed(m);
        // Compared before the refresh: a difference found afterwards then comes from the roads and
        // not from the seeding.
        ASSERT_EQ(oldSide.Rows(), newSide.Rows()) << c.label;
        const bool bOld = OldCallRefresh(oldSide, c.nKind);
        const bool bNew = newSide.svc->CallLog().Download_CallLogAll(c.nKind);
        // Without this, two roads that both failed would count as equal.
        EXPECT_TRUE(bOld) << c.label;
        EXPECT_EQ(bNew, bOld) << c.label;
        EXPECT_EQ(newSide.Rows(), oldSide.Rows()) << c.label;
        EXPECT_EQ(newSide.LogLines(), oldSide.LogLines()) << c.label;
        // Keeps two empty logs from passing as the same: each element read writes at least one
        // line, so there must be more lines than calls.
        EXPECT_GT(oldSide.LogLines().size(), static_cast<std::size_t>(c.nCalls)) << c.label;
    }
}

TEST(HistoryRefreshRoads, TheMessageRefreshStoresAndLogsWhatTheOldRoadDid)
{
    for (const Case &c : kCases) {
        // No calls are generated, so the mixture holds the addresses and the messages.
        const Mixture m = CMixtureMaker(c.seed).Make(0, c.nMessages);
        Side oldSide, newSide;
        oldSide.Seed(m);
        newSide.Seed(m);
        ASSERT_EQ(oldSide.Rows(), newSide.Rows()) << c.label;
        const bool bOld = OldSmsRefresh(oldSide, c.nKind);
        // Stops the test when an assertion inside Seed() failed, since such a failure returns from
        // Seed() alone and the code here would run on.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const bool bNew = newSide.svc->CallLog().Download_SmsLogAll(c.nKind);
        EXPECT_TRUE(bOld) << c.label;
        EXPECT_EQ(bNew, bOld) << c.label;
        EXPECT_EQ(newSide.Rows(), oldSide.Rows()) << c.label;
        EXPECT_EQ(newSide.LogLines(), oldSide.LogLines()) << c.label;
        EXPECT_GT(oldSide.LogLines().size(), static_cast<std::size_t>(c.nMessages)) << c.label;
    }
}

} // namespace
