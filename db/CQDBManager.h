// The data-access class of the main program: the one place that speaks SQL.
// Every value reaches the engine as a bound parameter; statement texts are
// fixed in the code.
#pragma once

#include "CppSQLite3.h"
#include "address_records.h"
#include "call_records.h"
#include "daily_log.h"
#include "db_result.h"
#include "db_value.h"
#include "db_write_fault.h"
#include "memo_message_queries.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CQDBManager {
public:
    // Log lines go to "<folder>Log/<logPrefix>_YYYY-MM-DD.txt" of the folder
    // given to OpenDB; the launcher uses its own prefix.
    explicit CQDBManager(std::string logPrefix = "HalvickLog");
    ~CQDBManager();
    CQDBManager(const CQDBManager&) = delete;
    CQDBManager& operator=(const CQDBManager&) = delete;

    // folder ends with "/". On failure the error text says why, for the user.
    bool OpenDB(const std::string& folder, const std::string& fileName, std::string& strError);
    void CloseDB();
    bool IsOpen() const { return m_bOpen; }

    // What another connection needs to reach the same file for the same
    // user, with the same logging. Work handed to another thread opens a
    // connection of its own with it: this one, its statements and their
    // cache belong to the thread that uses it.
    struct Place {
        std::string folder;
        std::string fileName;
        std::string userID;
        bool bLog = false;
    };
    // Taken on the thread of this connection.
    Place GetPlace() const;
    // OpenDB of the place's file, then its user and logging.
    bool OpenDB(const Place& place, std::string& strError);

    // The database file given to the last OpenDB.
    const std::string& FilePath() const { return m_strFilePath; }

    // Writes that fail for a cause the user can act on (db_write_fault.h).
    // The handler is called on the writing thread, right after the failed
    // statement, with the cause; and once with DbWriteFault::None when a
    // write succeeds after such failures (rows changed and committed). It
    // must not run statements or show anything itself: it runs in the
    // middle of the caller's work. What work handed to another thread meets
    // (RunEngineWork) is told once that work has ended, in its order, on the
    // thread that handed it over: the handler never runs on the other one.
    using WriteFaultHandler = std::function<void(DbWriteFault)>;
    void SetWriteFaultHandler(WriteFaultHandler handler) { m_onWriteFault = std::move(handler); }
    const WriteFaultHandler& GetWriteFaultHandler() const { return m_onWriteFault; }
    // The cause of the last failed write, until a write succeeds again.
    DbWriteFault PendingWriteFault() const { return m_pendingWriteFault; }
    // Failed writes of such causes so far: work that stores many rows compares
    // it before and after to know whether every row was stored.
    uint64_t WriteFaultCount() const { return m_nWriteFaults; }
    // Whether the open file takes writes now: opened for writing, and a
    // change of kWriteProbeBytes in pages new to it is committed and copied
    // into the file itself, not only into its write-ahead log (nothing of it
    // stays but free pages). Counts as a write: a failure is noted with its
    // cause, a success ends the pending cause. Outside a batch only (inside
    // one it answers the pending cause).
    DbWriteFault ProbeWrite();
    static constexpr int kWriteProbeBytes = 64 * 1024;

    void SetUserID(const std::string& userID);
    const std::string& GetUserID() const { return m_strUserID; }
    const std::string& GetDBFolder() const { return m_strDBFolder; }

    // Statement runners. Every statement is logged before it runs, with the
    // bound values after it (the user identifier masked).
    bool ExecQuery(const std::string& sql, const DbParams& params = {});
    int ExecQuery_Ret(const std::string& sql, const DbParams& params = {});
    bool ExecSelect(CppSQLite3Query& result, const std::string& sql, const DbParams& params = {});
    // Column 0 of the first row as an int (NULL or no row: 0).
    int GetCount_ByQuery(const std::string& sql, int* count);
    int GetCount_ByQuery(const std::string& sql, const DbParams& params, int* count);
    int GetInt64_ByQuery(const std::string& sql, const DbParams& params, int64_t* value);
    // Column 0 of the first row as text (NULL or no row: "").
    int GetText_ByQuery(const std::string& sql, const DbParams& params, std::string& value);

    // The outermost begin opens a batch; a begin inside it opens a step (a
    // savepoint). A step's rollback undoes only that step, so a batch keeps
    // the rows of its other steps. Commit is false when nothing could be
    // committed (a step's savepoint, or the batch itself): the caller must
    // then not count on the rows. A batch whose begin the engine refused
    // (another connection kept the write lock past the busy wait) runs none
    // of its statements: each is refused as it comes, and so is its commit,
    // so no row of it is ever stored one by one outside a batch. The begin
    // answers false for it, so that the caller can stop at once.
    // An unlogged begin and commit (bLogged false) are those of the data
    // layer's own step that keeps one change whole (a number found and
    // used): its caller's statements are logged, not the step's frame,
    // which a long import would otherwise write twice a row. Failures are
    // logged either way.
    bool BeginTransaction(const std::string& strWhere, bool bLogged = true);
    [[nodiscard]] bool CommitTransaction(const std::string& strWhere, bool bLogged = true);
    void RollbackTransaction(const std::string& strWhere);
    bool InTransaction() const { return m_nTransactionDepth > 0; }
    // A batch is open whose begin the engine refused.
    bool BatchRefused() const { return m_nTransactionDepth > 0 && m_bBatchRefused; }
    // Long work of the engine on this connection alone (the commit of a
    // batch that changed kRowsForCommitAside rows or more: a whole history
    // replaced, a restore; a copy of the whole file) runs through runAside,
    // which runs it on a thread of its own while the calling thread keeps
    // its windows painted: the engine takes a second or more for it at the
    // largest sizes. runAside must return only once the work has ended, and
    // the calling thread must run no statement meanwhile. Without it (the
    // default) such work runs here.
    using WorkAside = std::function<void(const std::function<void()>&)>;
    void SetEngineWorkAside(WorkAside runAside) { m_workAside = std::move(runAside); }
    static constexpr int64_t kRowsForCommitAside = 1000;
    // Runs work through it; work may use this connection and nothing else
    // that the calling thread uses. The write faults it meets reach the
    // handler here, after it.
    void RunEngineWork(const std::function<void()>& work);

    void SetLogEnable(bool enable) { m_log.SetEnabled(enable); }
    bool IsLogEnabled() const { return m_log.IsEnabled(); }
    void WriteLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // While set, the statements of a long batch are not logged one by one,
    // nor the savepoints of its rows (CDbQuietRows): the batch writes a line
    // of its own for each block of rows. Failures are logged as ever.
    void SetRowsQuiet(bool quiet) { m_bRowsQuiet = quiet; }

    // The user's department from the telephony control's own data file
    // "Pelta_A.dat" in folder (read only).
    int GetUser_TeamCode(const std::string& folder, int64_t llMiSeqNo, int64_t& llTeamCode, std::string& strTeamName);

    // Settings table.
    int SysConfig_Del(const std::string& user, const std::string& group, const std::string& name);
    int SysConfig_Get(const std::string& user, const std::string& group, const std::string& name, std::string& value);
    int SysConfig_GetInt(const std::string& user, const std::string& group, const std::string& name, int* value);
    int SysConfig_GetInt64(const std::string& user, const std::string& group, const std::string& name, int64_t* value);
    int SysConfig_Set(const std::string& user, const std::string& group, const std::string& name, const std::string& value);
    // Sets the value unless it is stored already: an unchanged setting costs
    // no write, and every write waits for the disk.
    int SysConfig_Keep(const std::string& user, const std::string& group, const std::string& name, const std::string& value);
    int SysConfig_SetInt(const std::string& user, const std::string& group, const std::string& name, int value);
    int SysConfig_SetInt64(const std::string& user, const std::string& group, const std::string& name, int64_t value);
    // Deletes a user's settings of a group whose names begin with prefix.
    int SysConfig_DelByPrefix(const std::string& user, const std::string& group, const std::string& prefix);
    // The highest N among the names "<prefix>N" of a user's group; 0 when none.
    int SysConfig_GetMaxIndex(const std::string& user, const std::string& group, const std::string& prefix, int* maxIndex);
    // The names of a user's settings of a group, in their order.
    int SysConfig_GetNames(const std::string& user, const std::string& group, std::vector<std::string>& names);

    // ---- address-book tables (CQDBManager_Address*.cpp) ----
    // BEGIN address-book operations
    // Books (nAgType): 1 personal, 2 shared, 3 company. Every operation works
    // on the logged-in user's rows only. The record types are named by
    // elaborated names so that this header needs no record header
    // (address_records.h declares them).
    //
    // Groups (AddressGroup). Add: -91 when a group with that number (> 0) is
    // stored. Get: 0 with the record untouched when no row.
    int AddressGroup_Add(const CAddressGroupTbData& group);
    int AddressGroup_Get(int nAgType, int64_t llAgNo, CAddressGroupTbData* pGroup);
    // llAgParentNo below 0 counts every group of the book.
    int AddressGroup_GetCount(int nAgType, int64_t llAgParentNo, int* pnCount);
    // Appends the child groups of a parent in name order.
    int AddressGroup_GetList(int nAgType, int64_t llAgParentNo, CAddressGroupTbDataList& list);
    int AddressGroup_GetLastModTime(int nAgType, std::string& strModTime);
    // The next free group number of the book: the highest stored plus one
    // (also when negative); 1001 when the highest is 0 or the book is empty.
    // Run it in the caller's transaction together with the insert, or use
    // AddressGroup_AddNew, which does both at once.
    int AddressGroup_GetNewAgNo(int nAgType, int64_t* pllAgNo);
    // Numbers and stores a new group in one transaction (a step of the
    // caller's batch); on 0 the record carries its number. On failure nothing
    // of it is stored and the batch goes on: -92 no number is left, -100 the
    // query, the insert or the commit failed.
    int AddressGroup_AddNew(CAddressGroupTbData& group);
    int AddressGroup_Mod(const CAddressGroupTbData& group);
    int AddressGroup_Del(int nAgType, int64_t llAgNo);
    int AddressGroup_DelAll(int nAgType);

    // Entries (Address); same conventions as the groups.
    int Address_Add(const CAddressTbData& entry);
    int Address_Get(int nAgType, int64_t llArNo, CAddressTbData* pEntry);
    // llAgNo below 0 counts every entry of the book, else those of one group.
    int Address_GetCount(int nAgType, int64_t llAgNo, int* pnCount);
    // Appends the entries of one group in name order.
    int Address_GetList(int nAgType, int64_t llAgNo, CAddressTbDataList& list);
    int Address_GetLastModTime(int nAgType, std::string& strModTime);
    int Address_GetNewArNo(int nAgType, int64_t* pllArNo);
    int Address_AddNew(CAddressTbData& entry);
    // Updates every field but the key and dtInsTime; the group too (a move).
    int Address_Mod(const CAddressTbData& entry);
    int Address_Del(int nAgType, int64_t llArNo);
    int Address_DelAll(int nAgType);
    // What naming a number needs of every entry of the user (its book, its
    // number, its name and its four numbers), for a batch that names many
    // records: far less than the whole entries.
    struct AddressNumbers {
        int nAgType = 0;
        int64_t llArNo = 0;
        std::string strArName;
        std::string strNumbers[4];
    };
    int Address_GetNumbers(std::vector<AddressNumbers>& entries);

    // Local options (expand flags, preferred numbers) kept aside while a book
    // is downloaded again. Backup replaces the earlier copy (-100 the delete
    // failed, -101 the copy failed; either way the earlier copy stays);
    // Reapply writes the copy back (0 or -100; all or nothing).
    int AddressGroup_Backup_LocalOption(int nAgType);
    int AddressGroup_Del_Backup_LocalOption(int nAgType);
    int AddressGroup_Reapply_LocalOption(int nAgType);
    int Address_Backup_LocalOption(int nAgType);
    int Address_Del_Backup_LocalOption(int nAgType);
    int Address_Reapply_LocalOption(int nAgType);

    // Entries of one group whose name, four numbers, company or department
    // contain the text; % and _ in the text match only themselves.
    int Address_SearchList(int nAgType, int64_t llAgNo, const std::string& strSearch, CAddressTbDataList& list);

    // The entries of every book of the user that the callers look up.
    enum class AddressFilter {
        All,    // every entry
        Phone,  // mobile, office, home or fax number equals the value exactly
        Name,   // the name equals the value exactly
    };
    enum class AddressOrder {
        None,                 // the engine's order
        BookAsc_NumberDesc,   // personal first; within a book the highest number first
        BookDesc_NumberDesc,  // company first; within a book the highest number first
    };
    // An empty value with Phone or Name matches nothing.
    int Address_Search_ByQuery(AddressFilter filter, const std::string& strValue, AddressOrder order,
                               CAddressTbDataList& list);

    // The look-up of a name or number typed for a message, in one pass over
    // the user's entries: the first entry, personal book first and within a
    // book the highest number first, of the first step that has one: 1 the
    // name equals the text, 2 the name contains it, 3 (digits not empty) a
    // number equals the digits, 4 (4 digits or more) a number ends with them.
    // *pnStep is that step, 0 when none matched (pEntry untouched).
    int Address_LookupTyped(const std::string& strText, const std::string& strDigits, CAddressTbData* pEntry,
                            int* pnStep);

    // Tree builders. The node to fill is empty; the caller owns the tree. A
    // few queries per book whatever its size. 0, or -100 when a read failed
    // (the tree holds what could be read), or -200 when a group is its own
    // ancestor (it is left out with everything below it; an ERROR line names it).
    int Addressbook_GetRoot(int nAgType, const std::string& strRootName, CAddressbookTreeInfo* pRoot,
                            bool bGroupsOnly);
    int Addressbook_GetSubTree(const CAddressGroupTbData* pGroup, CAddressbookTreeInfo* pNode,
                               bool bGroupsOnly);
    // Only groups under which an entry matches the text (as Address_SearchList),
    // each marked expanded. Also -1: nothing matched and the group has no
    // sub-group; -2: it has sub-groups but nothing matched.
    int Addressbook_GetRoot_BySearch(int nAgType, const std::string& strSearch, const std::string& strRootName,
                                     CAddressbookTreeInfo* pRoot);
    int Addressbook_GetSubTree_BySearch(const CAddressGroupTbData* pGroup, const std::string& strSearch,
                                        CAddressbookTreeInfo* pNode);
    // The address-book import's work database (this object opened on
    // "AddressbookImport.dat", its user set): the groups to add (nAddFlag 1),
    // and the entries to add (nOpFlag 1, entry number nArNo) or to overwrite
    // (nOpFlag 2, entry number nOvrArNo), in the import's order. The records
    // carry the stored texts as they are.
    int AddressImport_GetGroupsToAdd(CAddressGroupTbDataList& list);
    int AddressImport_GetEntries(bool bOverwrites, CAddressTbDataList& list);
    // END address-book operations

    // ---- call history, side tables, recordings and transcripts (CQDBManager_Call*.cpp, CQDBManager_Record*.cpp) ----
    // BEGIN call operations
    // Result codes: DBRET_OK, DBRET_PK_DUPLICATE (adds), DBRET_SQL_ERROR,
    // DBRET_FAILED (a call that is not the user's, or not among the
    // transcribed calls).

    // Call history (CQDBManager_CallLog.cpp).
    int CallLog_Add(const CCallLogTbData& rec);
    int CallLog_Mod(const CCallLogTbData& rec);
    // Leaves the six recording and transcript columns as they are.
    int CallLog_Mod_WithoutRecord(const CCallLogTbData& rec);
    int CallLog_Mod_CallMemoNo(int64_t llCallLogNo, int64_t llCallMemoNo);
    // Unlinks the user's calls from the user's shared memos.
    int CallLog_Reset_PublicCallMemoNo();
    // Gives the call's row, or the newest provisional row of the two numbers,
    // the final number and result; *pllFoundNo is the row's number before
    // (-1 when none was found).
    int CallLog_Mod_CallLogNo(int64_t llCallLogNo, int64_t* pllFoundNo, int nCallResult,
                              const std::string& strCallerPhone, const std::string& strCalleePhone);
    // nMode 3: recording, transcript and transcript memo; 2: recording and
    // transcript; 1: recording; other: none.
    int CallLog_Mod_RecordFile(int64_t llCallLogNo, int nMode);
    // Only the recording mark; the transcript columns stay (CQDBManager_RecordSync.cpp).
    int CallLog_Mod_IsRecordFile(int64_t llCallLogNo, int bIsRecordFile);
    int CallLog_Del(int64_t llCallLogNo);
    // nCallKind 1: every kind. bKeepRecorded keeps rows with a recording or
    // a recording identifier.
    int CallLog_DelAll(int nCallKind, bool bKeepRecorded);
    int CallLog_Get(int64_t llCallLogNo, CCallLogTbData& rec);
    // Only the number, the memo number and the peer's name of the call (the
    // rest of rec untouched): what a memo needs of its call.
    int CallLog_Get_MemoLink(int64_t llCallLogNo, CCallLogTbData& rec);
    int CallLog_Get_CallIdForRecord(int64_t llCallLogNo, std::string& strCallId);
    int CallLog_GetCount(int& nCount);
    // The time of the user's newest call ("" when none has one).
    int CallLog_GetNewestTime(std::string& strTime);
    // Neighbours among the user's transcribed calls between the same two
    // numbers, newest first: *pllPrev the next newer, *pllNext the next
    // older (-1 when none).
    int CallLog_GetCallLogNo_AIRecordPrevNext(int64_t llCallLogNo, int64_t* pllPrev, int64_t* pllNext);

    // Call-history lists (CQDBManager_CallLogList.cpp). They append to the
    // list, newest first (ties: the higher call number first).
    // nLogKind: 0 all, 1 outgoing and failed, 2 incoming, 3 missed, 4 mobile,
    // 5 recorded without a transcript memo, 6 with a transcript memo.
    struct CallLogListFilter {
        std::string strUserPhone;    // one of the user's lines; empty: every line
        int nLogKind = 0;
        std::string strSearch;       // peer name, caller or callee contains it
        bool bSearchAlways = false;  // also test an empty search text (non-NULL name or number)
        int nClass = 0;              // 1..8: only calls of that class
    };
    int CallLog_GetList_ByLogKind(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                                  int nClass, CCallLogTbDataList& list);
    int CallLog_SearchList(const std::string& strUserPhone, int nLogKind, const std::string& strSearch, int nClass,
                           CCallLogTbDataList& list);
    // One page of a list: rows nOffset .. nOffset + nLimit - 1 of the order.
    int CallLog_GetPage_ByLogKind(const CallLogListFilter& filter, int nOffset, int nLimit,
                                  CCallLogTbDataList& list);
    int CallLog_GetCount_ByLogKind(const CallLogListFilter& filter, int& nCount);
    // The count no further than nLimit (min(count, nLimit)); 0 or less: all.
    int CallLog_CountUpTo_ByLogKind(const CallLogListFilter& filter, int nLimit, int& nCount);
    // Every row of the list in order, one at a time (nothing is kept); fn
    // returns false to stop.
    int CallLog_ForEach_ByLogKind(const CallLogListFilter& filter,
                                  const std::function<bool(const CCallLogTbData&)>& fn);
    // strFrom and strTo name whole days ("YYYY-MM-DD", any time part after
    // the date is ignored; empty: open). strSearch matches the numbers only;
    // a non-empty strMemoSearch keeps calls whose memo title or text has it.
    int CallLog_GetList_ByLogKindWithDateAndMemo(const std::string& strUserPhone, int nLogKind,
                                                 const std::string& strSearch, const std::string& strFrom,
                                                 const std::string& strTo, const std::string& strMemoSearch,
                                                 CCallLogTbDataList& list);

    // Calls of the user by typed criteria; every criterion is optional.
    struct CallLogSearch {
        std::string strFromDate;  // whole days, as in the date-and-memo list; empty: open
        std::string strToDate;
        int nCallDirect = 0;        // 1 or 2: only that direction
        std::string strLinePhone;   // the user's side equals it (caller of 1, callee of 2, either when 0)
        std::string strPeerPhone;   // the other side equals it (callee of 1, caller of 2, either when 0)
        std::string strPeerPhoneEndsWith;  // the other side (by each row's direction) ends with it
        bool bWithoutRecordFile = false;   // only calls without a recording file
        std::string strCallTimeAfter;      // only calls later than this time plus nAfterSeconds
        int nAfterSeconds = 0;
        std::vector<int> results;          // only calls of one of these results; empty: any
        int nLimit = 0;  // at most this many rows; 0: all
    };
    enum class CallLogOrder { None, CallTimeDesc, CallTimeAsc };
    int CallLog_Search(const CallLogSearch& criteria, CallLogOrder order, CCallLogTbDataList& list);

    // Call side tables (CQDBManager_CallSideTables.cpp), keyed by the call
    // number alone and shared by every user of the file; a call's rows stay
    // when the call leaves the history.
    int CallClass_Set(int64_t llCallLogNo, int nClass);
    int CallClass_Del(int64_t llCallLogNo);
    int CallClass_Del_ByClass(int nClass);
    int CallClass_Get(CCallLogTbData& rec);
    int CallClass_Get(CCallMemoTbData& rec);
    int CallMemoProgress_Set(int64_t llCallLogNo, int nProgress);
    int CallMemoProgress_Del(int64_t llCallLogNo);
    int CallMemoProgress_Get(CCallMemoTbData& rec);
    int CallMemoData_Set(int64_t llCallLogNo, const std::string& strEditor, const std::string& strAge);
    int CallMemoData_Get(CCallMemoTbData& rec);
    // The same values for a memo without a call, kept per memo of the user
    // (CQDBManager_CallMemoOwnSide.cpp); refused with DBRET_FAILED for a memo
    // that is not the user's or that has a call.
    int CallMemoOwnClass_Set(int64_t llCallMemoNo, int nClass);
    int CallMemoOwnProgress_Set(int64_t llCallMemoNo, int nProgress);
    int CallMemoOwnData_Set(int64_t llCallMemoNo, const std::string& strEditor, const std::string& strAge);
    int CallMemoOwnSide_Del(int64_t llCallMemoNo);
    // Fills class, progress, editor and age; nothing stored reads as 0 and "".
    int CallMemoOwnSide_Get(int64_t llCallMemoNo, CCallMemoTbData& rec);

    // Recordings (CQDBManager_RecordLog.cpp).
    int RecordLog_Add(const CRecordLogTbData& rec);
    int RecordLog_Del(int64_t llCallLogNo);
    int RecordLog_Get(int64_t llCallLogNo, int nRecordingId, CRecordLogTbData& rec);
    int RecordLog_GetList(int64_t llCallLogNo, CRecordLogTbDataList& list);

    // Transcript corrections (CQDBManager_RecordTranscript.cpp).
    int AiScriptMod_Add(const CScriptTbDataList& edits);
    int AiScriptMod_Mod(CScriptTbDataList& transcript);
    // END call operations

    // ---- to-do memos, call memos, messages, reserved and blocked messages ----
    // BEGIN memo and message operations
    // To-do memos (CQDBManager_TodoMemo.cpp). A new memo takes the user's
    // highest number plus 1, written back into the record once stored.
    int TodoMemo_Add(CTodoMemoTbData* pTodoMemo);
    int TodoMemo_Mod(const CTodoMemoTbData& todoMemo);
    int TodoMemo_Del(int nTodoMemoNo);
    int TodoMemo_Get(int nTodoMemoNo, CTodoMemoTbData& todoMemo);
    int TodoMemo_GetList(CTodoMemoTbDataList& list);
    // One page of the to-do list (newest first) and its count no further
    // than nLimit (0 or less: all).
    int TodoMemo_GetPage(int nOffset, int nLimit, CTodoMemoTbDataList& list);
    int TodoMemo_CountUpTo(int nLimit, int& nCount);
    // Every to-do in the list's order, one at a time; fn returns false to stop.
    int TodoMemo_ForEach(const std::function<bool(const CTodoMemoTbData&)>& fn);
    int TodoMemo_GetCount(int& nCount);
    int TodoMemo_GetLastModTime(std::string& strTime);

    // Call memos (CQDBManager_CallMemo.cpp). Memo type 0 means both types
    // where an operation takes one; class and progress filters of 0 or less
    // pass every memo.
    int CallMemo_Add(const CCallMemoTbData& callMemo);
    // Stores the memos as they are (numbers, user and all), many to a
    // statement: all of them, or none when one is refused (a number stored
    // already among them).
    int CallMemo_AddRows(const std::vector<CCallMemoTbData>& memos);
    // Stores the shared memos the service sent, in their order, each as
    // CallMemo_Add stores it (a number stored already is not stored again,
    // -91), and names on its call each memo stored or stored already
    // (CallLog_Mod_CallMemoNo; of the memos of one call, the last): what a
    // memo at a time stores, many rows to a statement and the calls in a few
    // statements. onNotStored hears of each memo not stored, with its code.
    // DBRET_SQL_ERROR when a statement that reads or names failed.
    int CallMemo_AddSharedNamingCalls(const CCallMemoTbDataList& list,
                                      const std::function<void(const CCallMemoTbData&, int)>& onNotStored);
    // Stores a private memo under the next local number, found and used in
    // one transaction; the number is written back once stored. -92 when the
    // local range is used up.
    int CallMemo_AddPrivate(CCallMemoTbData& callMemo);
    int CallMemo_Del(int64_t llCallMemoNo);
    int CallMemo_DelAll(int nMemoType);
    int CallMemo_Get(int64_t llCallMemoNo, CCallMemoTbData& callMemo);
    int CallMemo_Get_ByCallLogNo(int64_t llCallLogNo, CCallMemoTbData& callMemo);
    int CallMemo_GetCount(int nMemoType, int& nCount);
    int CallMemo_GetCount_ByPeerPhone(int nMemoType, const std::string& strPeerPhone, int& nCount);
    // nLimit 0: every row; the filters apply before the limit.
    int CallMemo_GetList_ByMemoType(int nMemoType, CallMemoOrder order, int nLimit, int nClass, int nProgress,
                                    CCallMemoTbDataList& list);
    int CallMemo_GetList_ByMemoType(int nMemoType, CallMemoOrder order, int nLimit, CCallMemoTbDataList& list);
    // strInsTime in the stored form; memos of the same second are in neither page.
    int CallMemo_GetList_ByOrderRule(const std::string& strPeerPhone, const std::string& strInsTime,
                                     CallMemoPeerPage page, CCallMemoTbDataList& list);
    int CallMemo_GetLastModTime(int nMemoType, std::string& strTime);
    // The next free private number; it is not reserved, so a caller that
    // stores the memo later holds a transaction around both (or uses
    // CallMemo_AddPrivate). -92, number untouched, when the range is used up.
    int CallMemo_GetNewCallMemoNo(int64_t& llCallMemoNo);
    int CallMemo_Mod(const CCallMemoTbData& callMemo);
    int CallMemo_Mod_CallTitle(int64_t llCallMemoNo, const std::string& strCallTitle);
    int CallMemo_Mod_CallTitlePeerPhone(int64_t llCallMemoNo, const std::string& strCallTitle,
                                        const std::string& strPeerPhone);
    int CallMemo_Mod_InsTime(int64_t llCallMemoNo, const std::string& strInsTime);
    // The text is matched literally in memo title, call title, peer number
    // and memo text.
    int CallMemo_SearchList(int nMemoType, const std::string& strSearch, int nClass, int nProgress,
                            CCallMemoTbDataList& list);
    // One page of the memo page's list (newest first): its rows nOffset ..
    // nOffset + nLimit - 1, with their side values.
    int CallMemo_GetPage(const CallMemoListFilter& filter, int nOffset, int nLimit, CCallMemoTbDataList& list);
    // The list's count no further than nLimit; 0 or less: all.
    int CallMemo_CountUpTo(const CallMemoListFilter& filter, int nLimit, int& nCount);
    // Every memo of the list in order, one at a time; fn returns false to stop.
    int CallMemo_ForEach(const CallMemoListFilter& filter, const std::function<bool(const CCallMemoTbData&)>& fn);

    // Message history (CQDBManager_SmsLog.cpp). nLogKind is the tab of the
    // message-history page: 0 all, 1 sent, 2 received, 3 scheduled, 4 failed.
    // An empty line means every line; search texts match literally.
    int SmsLog_Add(const CSmsLogTbData& smsLog);
    int SmsLog_Del(int64_t llSmsLogNo);
    int SmsLog_DelAll(int nSmsKind);
    int SmsLog_Get(int64_t llSmsLogNo, CSmsLogTbData& smsLog);
    int SmsLog_GetCount(int& nCount);
    // The time of the user's newest message ("" when there is none).
    int SmsLog_GetNewestTime(std::string& strTime);
    int SmsLog_GetCount_SendWait(int& nCount);
    int SmsLog_GetList_BySmsKind(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                                 CSmsLogTbDataList& list);
    // Tabs 0 and 3 only (-200 otherwise): a scheduled send shows as one row
    // carrying its remaining number of recipients.
    int SmsLog_GetList_ByLogKind_ForReserve(const std::string& strUserPhone, int nLogKind,
                                            const std::string& strSearch, CSmsLogTbDataList& list);
    // The conversation with one peer, blocked messages included.
    int SmsLog_GetList_ByPeerPhone(const std::string& strUserPhone, const std::string& strPeerPhone,
                                   const std::string& strSearch, CSmsLogTbDataList& list);
    int SmsLog_Mod(const CSmsLogTbData& smsLog);
    int SmsLog_SearchList(const std::string& strUserPhone, int nLogKind, const std::string& strSearch,
                          CSmsLogTbDataList& list);
    int SmsLog_Search(const SmsLogSearchFilter& filter, SmsLogOrder order, CSmsLogTbDataList& list);
    // The numbers of the messages SmsLog_Search finds (its nMaxRows aside),
    // without reading their texts.
    int SmsLog_SearchNumbers(const SmsLogSearchFilter& filter, std::vector<int64_t>& numbers);
    // One page of a tab's list: rows nOffset .. nOffset + nLimit - 1 of its
    // order (newest display time first).
    int SmsLog_GetPage(const SmsLogListFilter& filter, int nOffset, int nLimit, CSmsLogTbDataList& list);
    // The number of rows of the list, counted no further than nLimit; 0 or
    // less: all.
    int SmsLog_CountUpTo(const SmsLogListFilter& filter, int nLimit, int& nCount);
    // Every row of the list in order, one at a time; fn returns false to stop.
    int SmsLog_ForEach(const SmsLogListFilter& filter, const std::function<bool(CSmsLogTbData&)>& fn);

    // Reserved and blocked messages (CQDBManager_ReserveSms.cpp,
    // CQDBManager_SmsBlockedLog.cpp). ReserveSmsLog has no user column: its
    // rows count as the user's through the user's SmsLog rows.
    int ReserveSmsLog_CreateTable();
    // One batch of a scheduled send: group and members as decimal texts.
    int ReserveSmsLog_SetData(const std::string& strReserveGroupNo, const std::vector<std::string>& listReserveSmsNo);
    // The batches (their first members' numbers) and the recipients (callee
    // to peer name) of the group of one of the user's messages.
    int ReserveSmsLog_GetList_ByGroup(int64_t llSmsLogNo, std::set<int64_t>& setReserveLogNo,
                                      std::map<std::string, std::string>& mapCalleePeerName);
    // Every member's message number of that group (added to the set).
    int ReserveSmsLog_GetMessages_ByGroup(int64_t llSmsLogNo, std::set<int64_t>& setSmsLogNo);
    int ReserveSmsLog_DelUnnecessary();
    int SmsBlockedLog_CreateTable();
    int SmsBlockedLog_Add(const CSmsLogTbData& smsLog);
    int SmsBlockedLog_GetList(const std::string& strUserPhone, const std::string& strSearch,
                              CSmsLogTbDataList& list);
    int SmsBlockedLog_GetPage(const std::string& strUserPhone, const std::string& strSearch, int nOffset, int nLimit,
                              CSmsLogTbDataList& list);
    int SmsBlockedLog_CountUpTo(const std::string& strUserPhone, const std::string& strSearch, int nLimit,
                                int& nCount);
    // END memo and message operations

    // Copies the rows of the earliest message layout (table SmsLog2) into
    // the current table SmsLog.
    int SmsLog_TableData_Migration_A_to_C();

    // Direct access for the table operations of this class and for tests.
    CppSQLite3DB& Connection() { return m_db; }

private:
    CppSQLite3Statement& Prepared(const std::string& sql);
    void BindAll(CppSQLite3Statement& st, const DbParams& params);
    void LogStatement(const char* where, const std::string& sql, const DbParams& params);
    std::string DescribeParams(const DbParams& params) const;
    bool RunTransactionStatement(const std::string& sql, const std::string& strWhere);
    void ReportTransactionFailure(const CppSQLite3Exception& e, const std::string& sql, const std::string& strWhere);
    // The batch's own commit, aside when it carries many rows.
    bool RunBatchCommit(const std::string& strWhere);
    // Deletes every row of table that condition picks (a whole book or kind
    // of the user, replaced by what the service sent). Thousands of rows
    // with their text index take the engine seconds in one statement,
    // during which the step hook cannot keep the windows painted: inside a
    // transaction they go in blocks, and a block that fails takes the
    // others back with the transaction; outside one it stays a single
    // statement, never half done. The rows are found once and each block
    // deletes its own by their row numbers, so that the rows the condition
    // keeps are walked past once, as by the single statement, not once a
    // block. table and condition are the callers' own text; every value in
    // condition is a plain ? parameter (the blocks' row numbers are bound
    // ahead of them).
    int DeleteAllOf(const char* table, const std::string& condition, const DbParams& params);
    // The ERROR line of a statement the engine refused. A statement given up
    // on purpose (a worker's progress handler stopping a search that a newer
    // one replaced, or an index step giving way to the program's write) is
    // no error: it gets a plain line.
    void LogStatementFailure(const char* where, const CppSQLite3Exception& e, const std::string& sql);
    // True (with an ERROR line) when a batch is open here but the engine
    // has ended it (rolled back on a full disk or an I/O error) or never
    // began it: its statements would otherwise run one by one outside any
    // batch.
    bool BatchEndedByEngine(const char* where, const std::string& sql);
    void NoteWriteFailure(int engineCode);
    void NoteWriteSuccess();
    // The handler told, or, while work runs through runAside, the fault held
    // for it until the work has ended.
    void TellWriteFault(DbWriteFault fault);
    // work through runAside, or here when there is none or no thread for it.
    void HandEngineWorkAside(const std::function<void()>& work);

    CppSQLite3DB m_db;
    bool m_bOpen = false;
    std::string m_strDBFolder;
    std::string m_strUserID;
    std::string m_strFilePath;
    int m_nTransactionDepth = 0;
    // The open batch's begin was refused: nothing of it runs.
    bool m_bBatchRefused = false;
    // Statements of the refused batch turned away so far (the first is
    // logged, the count at its end).
    int m_nRefusedStatements = 0;
    bool m_bRowsQuiet = false;
    // Some statement of the open batch changed rows.
    bool m_bBatchWrote = false;
    // The engine's count of changed rows when the open batch began.
    int64_t m_nChangesAtBegin = 0;
    WorkAside m_workAside;
    DbWriteFault m_pendingWriteFault = DbWriteFault::None;
    uint64_t m_nWriteFaults = 0;
    WriteFaultHandler m_onWriteFault;
    // Faults met by the work under way through runAside, each with how many
    // times in a row it came; null while none runs.
    using HeldWriteFaults = std::vector<std::pair<DbWriteFault, uint64_t>>;
    HeldWriteFaults* m_pHeldWriteFaults = nullptr;
    CDailyLog m_log;
    // Prepared statements by their text; a statement still in use by a live
    // query is never handed out twice.
    std::unordered_map<std::string, std::unique_ptr<CppSQLite3Statement>> m_statements;
};

// Commits only when told; rolls back when it goes out of scope otherwise.
// Inside a batch it is one step of the batch (see BeginTransaction).
// Keeps a batch's rows out of the log while it lives (SetRowsQuiet).
class CDbQuietRows {
public:
    explicit CDbQuietRows(CQDBManager& db) : m_db(db) { m_db.SetRowsQuiet(true); }
    ~CDbQuietRows() { m_db.SetRowsQuiet(false); }
    CDbQuietRows(const CDbQuietRows&) = delete;
    CDbQuietRows& operator=(const CDbQuietRows&) = delete;

private:
    CQDBManager& m_db;
};

class CDbTransaction {
public:
    // Whether the begin and the commit write their log lines.
    enum class Frame { Logged, Unlogged };

    CDbTransaction(CQDBManager& db, std::string strWhere, Frame frame = Frame::Logged)
        : m_db(db), m_strWhere(std::move(strWhere)), m_bLogged(frame == Frame::Logged)
    {
        m_bBegun = m_db.BeginTransaction(m_strWhere, m_bLogged);
    }
    ~CDbTransaction()
    {
        if (!m_bDone)
            m_db.RollbackTransaction(m_strWhere);
    }
    CDbTransaction(const CDbTransaction&) = delete;
    CDbTransaction& operator=(const CDbTransaction&) = delete;

    // False when the batch (or the batch this step belongs to) could not be
    // begun: none of its statements will run, and its commit fails.
    bool Begun() const { return m_bBegun; }
    // False when the rows could not be committed.
    [[nodiscard]] bool Commit()
    {
        if (m_bDone)
            return false;
        m_bDone = true;
        return m_db.CommitTransaction(m_strWhere, m_bLogged);
    }
    void Rollback()
    {
        if (!m_bDone) {
            m_bDone = true;
            m_db.RollbackTransaction(m_strWhere);
        }
    }

private:
    CQDBManager& m_db;
    std::string m_strWhere;
    bool m_bLogged = true;
    bool m_bBegun = false;
    bool m_bDone = false;
};
