/*
 * Turns the ticked rows of the import grid into memos and stores them. A first pass checks and
 * converts the rows, unticking those it refuses and storing nothing. After the user agrees,
 * private memos that are stored already are singled out, so that the totals count only the rest. A
 * second pass then stores each record by one of three routes: an edit of the call's memo, a new
 * memo for the call through the service, or a private memo under a locally generated number. A
 * record that fails does not stop those after it.
 */
#include "call_memo_import.h"

#include "CImportInProgress.h"
#include "CQDBManager.h"
#include "call_memo_editor_rules.h"
#include "cp949.h"
#include "daily_log.h"
#include "import_duplicates.h"
#include "text_util.h"

namespace {

// A row ready to be stored. With bOverwrite set, the memo already carries the number of the stored
// memo to edit.
struct ImportRecord {
    CCallMemoTbData memo;
    bool bOverwrite = false;
};

// Passes on only what the row holds, so importing over a memo keeps its class or progress when the
// file gives none. Author and age travel as a pair: one of them filled is enough for both to be
// written.
void StoreSide(CQDBManager &db, const CCallMemoTbData &memo)
{
    CallMemoSide side;
    if (memo.m_nClass > 0)
        side.nClass = memo.m_nClass;
    if (memo.m_nProgress > 0)
        side.nProgress = memo.m_nProgress;
    if (!memo.m_strEditor.empty() || !memo.m_strAge.empty())
        side.authorAndAge = std::make_pair(memo.m_strEditor, memo.m_strAge);
    StoreCallMemoSide(db, memo.m_llCallLogNo, memo.m_llCallMemoNo, side);
}

} // namespace

// Returns false when nothing was stored because a column was missing, no row was usable or the
// user declined. Returns true once the storing pass has run, even if some rows failed in it.
bool ImportCallMemos(CImportGridModel &grid, CQDBManager &db, IImportGridUi &ui, ICallMemoImportService &service,
                     CDailyLog &log, const std::map<int, std::string> &classNames, const std::string &strNow)
{
    const auto col = [&grid](const char *field) { return grid.ColumnOf(field); };
    // The receiving number needs a column, but unlike the other three an empty cell in it does not
    // exclude the row.
    if (grid.ColumnTitles().empty() || col("수신번호(내 번호)") < 0 || col("발신번호") < 0 || col("내용") < 0 ||
        col("통화내역번호") < 0) {
        ui.Inform("전화번호와 내용, 통화내역번호는 반드시 지정되어야 합니다.");
        return false;
    }
    std::vector<ImportRecord> records;
    // Each kind of trouble is told once, at the first row that has it; later rows are treated the
    // same way without a box.
    bool bAnyTicked = false, bToldMissing = false, bToldNoCall = false, bToldTooLong = false;
    for (size_t r = 0; r < grid.RowCount(); ++r) {
        if (!grid.IsTicked(r))
            continue;
        bAnyTicked = true;
        grid.Pace();
        const int nRowNo = static_cast<int>(r) + 1;
        // A field with no column reads as empty, so the optional ones need no test of their own.
        const auto cell = [&](const char *field) {
            const int c = col(field);
            return c < 0 ? std::string() : grid.Cell(r, c);
        };
        const std::string strUserPhone = GetDigitsOnly(cell("수신번호(내 번호)"));
        const std::string strPeerPhone = GetDigitsOnly(cell("발신번호"));
        // Converted before the length check, so the 256 bytes are counted on the text that will be
        // stored.
        const std::string strText = CrLfLineBreaks(cell("내용"));
        const std::string strCallNo = GetDigitsOnly(cell("통화내역번호"));
        // Lengths only: the memo's words stay out of the log.
        log.WriteF("CDataImportDlg::OnBnClicked_btnOk() row=%d, szPeerPhone=%s, szMemo(%zu), llCallLogNo=%s", nRowNo,
                   LogMask(strPeerPhone).c_str(), strText.size(), strCallNo.c_str());
        if (strPeerPhone.empty() || strText.empty() || strCallNo.empty()) {
            if (!bToldMissing)
                ui.Inform(StringFormat("%d 번째 열에 전화번호나 내용, 통화내역번호가 없습니다.\n\n이후 전화번호나 "
                                       "내용, 통화내역번호가 없는 건은 제외하고 계속 진행합니다.",
                                       nRowNo));
            bToldMissing = true;
            grid.SetTicked(r, false);
            continue;
        }
        // Any 18 digits fit an int64_t, so std::stoll cannot throw here. A longer number becomes 0
        // and counts as no call.
        const int64_t llAsked = strCallNo.size() > 18 ? 0 : std::stoll(strCallNo);
        bool bLinked = true;
        // Only a definite No unlinks the row. After a failed request the link stays, so a lost
        // connection does not turn a call's memo into a private one.
        if (llAsked <= 0 || service.GetCall(llAsked) == ICallMemoImportService::CallFound::No) {
            if (!bToldNoCall && llAsked > 0)
                ui.Inform(StringFormat("%d 번째 열의 통화내역번호 %s 이(가) 통화내역에 없습니다.\n통화내역번호가 "
                                       "사용자 본인의 통화내역에 없는 경우 통화메모는 통화내역과 연결되지 않고, "
                                       "개인통화메모로 저장됩니다.\n\n이후 통화내역에 없는 건은 연결시키지 않고 "
                                       "계속 진행합니다.",
                                       nRowNo, strCallNo.c_str()));
            bToldNoCall = bToldNoCall || llAsked > 0;
            bLinked = false;
        }
        const std::string strTitle = cell("제목");
        // A row too long in one of these fields is left out whole, whereas author and age are
        // merely cut to their limits further down.
        if (Cp949ByteLength(strUserPhone) > 13 || Cp949ByteLength(strPeerPhone) > 13 ||
            Cp949ByteLength(strTitle) > 30 || Cp949ByteLength(strText) > 256) {
            if (!bToldTooLong)
                ui.Inform(StringFormat("%d 번째 열에 데이터 허용 길이를 초과하는 항목이 있습니다.\n(최대길이 => "
                                       "전화번호 : 13, 통화메모 : 30, 내용 256 byte)\n\n이후 데이터 허용 길이를 "
                                       "초과하는 건은 제외하고 계속 진행합니다.",
                                       nRowNo));
            bToldTooLong = true;
            grid.SetTicked(r, false);
            continue;
        }
        ImportRecord rec;
        CCallMemoTbData &memo = rec.memo;
        const int64_t llCallNo = bLinked ? llAsked : 0;
        const std::string strName = cell("이름");
        // Shared needs a linked call: a row marked 2 whose call was not found still becomes 1.
        memo.m_nMemoType = GetDigitsOnly(cell("종류(1 개인, 2 공유)")) == "2" && llCallNo > 0 ? 2 : 1;
        // Stored as the name was typed; the list and the editor isolate it.
        memo.m_strCallTitle =
            strName.empty() ? FormatPhoneNumber(strPeerPhone) : strName + "(" + FormatPhoneNumber(strPeerPhone) + ")";
        memo.m_strPeerPhone = strPeerPhone;
        memo.m_strMemoTitle = strTitle;
        memo.m_strMemo = strText;
        memo.m_llCallLogNo = llCallNo;
        memo.m_strInsTime = cell("등록일시");
        memo.m_nClass = CallClassOfRow(classNames, cell("통화구분"));
        memo.m_nProgress = ProgressOfWord(cell("진행상태"));
        memo.m_strEditor = Cp949Cut(cell("작성자"), 30);
        memo.m_strAge = Cp949Cut(GetDigitsOnly(cell("민원인 나이")), 3);
        CCallLogTbData call;
        CCallMemoTbData existing;
        // Both the call and its memo must be found locally before the row counts as an overwrite.
        // A call naming a memo that is not there gets a new one instead.
        if (llCallNo > 0 && db.CallLog_Get(llCallNo, call) == DBRET_OK && call.m_llCallLogNo == llCallNo &&
            call.m_llCallMemoNo > 0 && db.CallMemo_Get(call.m_llCallMemoNo, existing) == DBRET_OK &&
            existing.m_llCallMemoNo > 0) {
            rec.bOverwrite = true;
            memo.m_llCallMemoNo = existing.m_llCallMemoNo;
        }
        records.push_back(std::move(rec));
    }
    if (!bAnyTicked) {
        ui.Inform("가져오기할 건을 선택 해 주십시오.");
        return false;
    }
    if (records.empty()) {
        ui.Inform("가져오기할 건이 없습니다.");
        return false;
    }
    size_t nAdd = 0, nOverwrite = 0;
    // The conditional yields the counter itself, so the increment lands on one of the two.
    for (const auto &rec : records)
        (rec.bOverwrite ? nOverwrite : nAdd)++;
    std::string question = nAdd && nOverwrite
                               ? StringFormat("총 %zu 건을 가져오기(추가 %zu 건, 덮어쓰기 %zu 건) 합니다.",
                                              records.size(), nAdd, nOverwrite)
                           : nAdd ? StringFormat("총 %zu 건을 가져오기(추가) 합니다.", records.size())
                                  : StringFormat("총 %zu 건을 가져오기(덮어쓰기) 합니다.", records.size());
    if (records.size() > 50)
        question += "\n\n가져오기 건 수가 많아 시간이 상당히 걸립니다.";
    // Nothing is stored up to here, so declining leaves only the refused rows unticked.
    if (!ui.Ask(question, false))
        return false;

    service.ProgressStart(static_cast<int>(records.size()), "가져오기 중 ... 기다려 주십시오.");
    // A row with a call edits the call's memo once it has one; a private
    // memo without a call is known by its fields, so importing the same
    // file again does not store it twice.
    CStoredMemoKeys stored = CStoredMemoKeys::PrivateCallMemosWithoutCall(db);
    // Those stored already are known before the first row is stored, so
    // that the record of the import counts what it sets out to store.
    std::vector<bool> bStoredAlready(records.size(), false);
    int nSkipped = 0;
    // The loop ends as soon as there is no stored key to compare with, and does not start when
    // there were none.
    for (size_t i = 0; i < records.size() && stored.Size() > 0; ++i) {
        const CCallMemoTbData &memo = records[i].memo;
        if (records[i].bOverwrite || memo.m_llCallLogNo > 0)
            continue;
        grid.Pace();
        // A row without a registration time passes nullopt rather than an empty string, since it
        // is given strNow only when it is stored.
        bStoredAlready[i] =
            stored.TakeSame(db, CallMemoImportKey(memo.m_strPeerPhone, memo.m_strMemoTitle, memo.m_strMemo),
                            memo.m_strInsTime.empty() ? std::nullopt : std::optional<std::string>(memo.m_strInsTime));
        nSkipped += bStoredAlready[i] ? 1 : 0;
    }
    // Of 10 records with 3 stored already, 7 remain. The subtraction cannot wrap, as each record
    // adds at most 1 to nSkipped.
    const size_t nToStore = records.size() - static_cast<size_t>(nSkipped);
    CImportInProgress inProgress(db, ImportKind::CallMemo, grid.SourceName(),
                                 ImportTally{0, static_cast<int>(nToStore)}, strNow);
    int nCount = 0;
    int nPassed = 0;
    {
        // Covers the local database only: what the service has accepted stays there whatever
        // becomes of this transaction.
        CDbTransaction tx(db, "CDataImportDlg::OnBnClicked_btnOk()");
        for (size_t i = 0; i < records.size(); ++i) {
            auto &rec = records[i];
            grid.Pace();
            CCallMemoTbData &memo = rec.memo;
            int nDetail = 0;
            bool bDone = false;
            if (rec.bOverwrite) {
                bDone = service.EditCallMemo(memo.m_nMemoType, memo.m_llCallMemoNo, memo.m_strMemoTitle,
                                             memo.m_strMemo, &nDetail) == 0;
            } else if (memo.m_llCallLogNo > 0) {
                int64_t llNewNo = 0;
                bDone = service.NewCallMemo(memo.m_nMemoType, memo.m_llCallLogNo, memo.m_strMemoTitle,
                                            memo.m_strMemo, &llNewNo, &nDetail) == 0;
                memo.m_llCallMemoNo = llNewNo;
                // The request for a new memo has no place for the file's registration time, so it
                // is set locally once the number is known.
                if (bDone && !memo.m_strInsTime.empty())
                    db.CallMemo_Mod_InsTime(llNewNo, memo.m_strInsTime);
            } else if (bStoredAlready[i]) {
                // Passed rows move the bar too, without counting as imported: after 3 stored rows,
                // the first passed one sets it to 4.
                service.ProgressSetPos(nCount + ++nPassed);
                continue;
            } else {
                int64_t llNewNo = 0;
                // A generated number is used only from 500000 to 699999; outside that range the
                // row stays undone.
                if (db.CallMemo_GetNewCallMemoNo(llNewNo) == DBRET_OK && llNewNo >= 500000 && llNewNo < 700000) {
                    log.WriteF("CDataImportDlg::OnBnClicked_btnOk() 통화내역번호가 없음으로 OpenAPI로 요청하지않고 "
                               "직접 개인통화메모 추가 수행. 임의로 생성된 개인통화메모번호=%lld",
                               static_cast<long long>(llNewNo));
                    memo.m_llCallMemoNo = llNewNo;
                    if (memo.m_strInsTime.empty())
                        memo.m_strInsTime = strNow;
                    memo.m_strModTime = memo.m_strInsTime;
                    service.SyncAddPrivateMemo(memo);
                    // The sync call is not given the call title, so the one built from the row is
                    // written once the memo has been added.
                    db.CallMemo_Mod_CallTitle(llNewNo, memo.m_strCallTitle);
                    bDone = true;
                }
            }
            // A failed row gets no box of its own and shows only as the difference between the two
            // numbers in the final report.
            if (!bDone)
                continue;
            // Comes after the memo is stored, because a memo without a call keeps these values
            // under the number it was just given.
            StoreSide(db, memo);
            ++nCount;
            service.ProgressSetPos(nCount + nPassed);
        }
        if (!tx.Commit())
            log.WriteF("CDataImportDlg::OnBnClicked_btnOk() ERROR. 트랜잭션 커밋 실패.");
        inProgress.End();
    }
    service.ProgressEnd();
    if (nSkipped > 0)
        log.WriteF("CDataImportDlg::OnBnClicked_btnOk() 이미 저장된 개인통화메모 제외. nSkipped=%d", nSkipped);
    // Compared with nToStore, so skipped duplicates do not make the import look incomplete: 7 of 7
    // gives the short text, 5 of 7 names both numbers.
    std::string report = static_cast<size_t>(nCount) == nToStore
                             ? StringFormat("%d 건을 가져오기 완료 하였습니다.", nCount)
                             : StringFormat("%zu 건 중에 %d 건을 가져오기 완료 하였습니다.", nToStore, nCount);
    if (nSkipped > 0)
        report += StringFormat("\n\n이미 저장되어 있는 같은 통화메모 %d 건은 제외하였습니다.", nSkipped);
    ui.Inform(report);
    return true;
}
