/*
 * Lists the rows that matched an existing entry, shows one of them beside its match, and writes
 * the user's choice back to the work database. The first listing after Step 2 takes the rows from
 * the session; later ones read the work database. A choice runs as one transaction on the work
 * database, while the main database is only read. The rows, their ticks and the session's map of
 * duplicates are changed along with it, because the next listing looks up each match by the row's
 * key.
 */
#include "import_step3.h"

#include "QExDBManager.h"
#include "import_log.h"
#include "import_text.h"

#include "daily_log.h"

#include <algorithm>

std::string OperationName(int nOpFlag)
{
    switch (nOpFlag) {
    case kOpAdd: return "신규등록";
    case kOpOverwrite: return "덮어쓰기";
    case kOpExclude: return "제외시킴";
    default: return "";
    }
}

std::vector<Step3Row> CImportStep3Logic::List()
{
    std::vector<Step3Row> rows;
    QExDBManager db(m_session.pace);
    if (!db.OpenWorkDB(m_session.strImportDBPath, m_session.strUserID))
        return rows;
    std::vector<ImportEntry> entries;
    // The handed-on rows serve one listing. They are moved out and the optional is reset, so that
    // the next call reads the flags and keys as the database then has them.
    if (m_session.step2Matched) {
        entries = std::move(*m_session.step2Matched);
        m_session.step2Matched.reset();
    } else {
        db.Address_ListWithPath(entries, true);
    }
    for (ImportEntry &e : entries) {
        Step3Row row;
        const auto match = m_session.duplicates.find(e.Key());
        // A row missing from the map falls back to its own llOvrArNo with the book left at 0.
        row.matched = match != m_session.duplicates.end() ? match->second : EntryKey{0, e.llOvrArNo};
        row.strChoice = OperationName(e.nOpFlag);
        row.strBookName = GetAgTypeName(e.nAgType);
        row.strPath = e.strAgPath;
        // The move comes after the lines that read e, which is emptied by it; the log line
        // therefore reads row.entry.
        row.entry = std::move(e);
        WriteLog("CImportStep3Dlg::Listing_AddrData() nRow=%zu, llArNo=%lld, strOpFlag=%s", rows.size(),
                 static_cast<long long>(row.entry.llArNo), row.strChoice.c_str());
        rows.push_back(std::move(row));
    }
    return rows;
}

Step3Detail CImportStep3Logic::Detail(const Step3Row &row) const
{
    Step3Detail detail;
    QExDBManager main(m_session.pace), work(m_session.pace);
    if (!main.OpenDB(m_session.strMainDBPath, m_session.strUserID) ||
        !work.OpenWorkDB(m_session.strImportDBPath, m_session.strUserID))
        return detail;
    detail.imported = work.Address_GetWithPath(row.entry.Key());
    detail.matched = main.MainAddress_Get(row.matched);
    // The matched entry's group number belongs to the main database, so its path is walked there
    // and not in the work database.
    if (detail.matched)
        detail.strMatchedPath = GetAgPath(main, detail.matched->m_nAgType, detail.matched->m_llAgNo);
    return detail;
}

void CImportStep3Logic::ChangeOperationFlag(int nOpFlag, std::vector<Step3Row> &rows, std::vector<bool> &ticks)
{
    WriteLog("CImportStep3Dlg::ChangeOperationFlag() start. nOpFlag=%d", nOpFlag);
    const std::string name = nOpFlag >= kOpAdd && nOpFlag <= kOpExclude ? OperationName(nOpFlag) : "알수없음";
    QExDBManager main(m_session.pace), work(m_session.pace);
    const bool opened = main.OpenDB(m_session.strMainDBPath, m_session.strUserID) &&
                        work.OpenWorkDB(m_session.strImportDBPath, m_session.strUserID);
    WriteLog("CImportStep3Dlg::ChangeOperationFlag() debug 1.");
    if (!opened) {
        m_ui.Inform("중복 건에 대한 내부 처리 중 오류가 발생했습니다.\n(DB Open error)");
        return;
    }
    ReportFailuresTo(work, m_ui);

    // Rows and ticks run in parallel by index; the shorter one sets the bound, so neither is read
    // past its end.
    const size_t count = std::min(rows.size(), ticks.size());
    // One read lock on the main database for all rows, not one per query.
    ImportTransaction mainRead(main);
    ImportTransaction tx(work);
    // A batch the file would not begin changes nothing, rather than each
    // row on its own.
    if (!tx.Begun()) {
        m_ui.Inform("중복 건에 대한 내부 처리 중 오류가 발생했습니다.\n(DB Open error)");
        return;
    }
    int ticked = 0;
    // An overwrite's flag is set row by row below: a takeover sets it with
    // the new key, and writing it twice would touch every row twice.
    for (size_t i = 0; i < count; ++i)
        if (ticks[i]) {
            ++ticked;
            if (nOpFlag != kOpOverwrite)
                work.Address_SetOpFlag(rows[i].entry.Key(), nOpFlag);
        }

    // Writes the exclusion to the database and to the shown row together, and unticks it so the
    // user sees which overwrites were turned down.
    auto refuse = [&](size_t i, const char *why) {
        WriteLog("CImportStep3Dlg::ChangeOperationFlag() %s 따라서, 중복에 대해서 '제외시킴'으로 처리.", why);
        work.Address_SetOpFlag(rows[i].entry.Key(), kOpExclude);
        rows[i].entry.nOpFlag = kOpExclude;
        rows[i].strChoice = OperationName(kOpExclude);
        ticks[i] = false;
    };

    for (size_t i = 0; i < count && ticked > 0; ++i) {
        if (!ticks[i])
            continue;
        Step3Row &row = rows[i];
        if (nOpFlag != kOpOverwrite) {
            // The first pass has already written this flag. The row is read again because an
            // earlier overwrite may have left the main entry's book and path on display.
            if (auto current = work.Address_GetWithPath(row.entry.Key())) {
                row.entry.nOpFlag = nOpFlag;
                row.strChoice = name;
                row.strBookName = GetAgTypeName(current->nAgType);
                row.strPath = current->strAgPath;
            }
            continue;
        }
        const std::optional<std::pair<int, int64_t>> target = main.MainAddress_GetPlace(row.matched);
        if (!target) {
            work.Address_SetOpFlag(row.entry.Key(), kOpOverwrite);
            continue;
        }
        row.strChoice = OperationName(kOpOverwrite);
        const auto [book, group] = *target;
        row.strBookName = GetAgTypeName(book);
        row.strPath = GetAgPath(main, book, group);
        // The row already carries the matched key, for instance after an earlier takeover. Without
        // this case the test below would find the row itself and refuse it as a collision.
        if (row.entry.Key() == row.matched) {
            work.Address_SetOpFlag(row.entry.Key(), kOpOverwrite);
            row.entry.nOpFlag = kOpOverwrite;
            continue;
        }
        // Negative means the query failed, positive that a work row already holds the key. If two
        // imported rows both match entry 7, the first takes the key and the second is excluded.
        const int exists = work.Address_Exists(row.matched);
        if (exists < 0) {
            refuse(i, "dbImport.ExecSelect() ERROR.");
        } else if (exists > 0) {
            refuse(i, "ERROR. UPDATE Address를 수행할 경우 PK 중복이 발생함.");
        } else if (!work.Address_TakeOver(row.entry.Key(), row.matched, group)) {
            refuse(i, "dbImport.ExecQuery() ERROR.");
        } else {
            // The map is keyed by the row's key, which has just changed, so the old key must go
            // before row.entry is updated below. A row 50 that matched 7 ends as 7 mapped to 7.
            m_session.duplicates.erase(row.entry.Key());
            m_session.duplicates[row.matched] = row.matched;
            row.entry.nAgType = row.matched.nAgType;
            row.entry.llAgNo = group;
            row.entry.llArNo = row.matched.llArNo;
            row.entry.nOpFlag = kOpOverwrite;
        }
    }
    // Committed before the tick count is looked at, so the transaction does not stay open while
    // the message box waits for the user.
    const bool committed = tx.Commit();
    WriteLog("CImportStep3Dlg::ChangeOperationFlag() debug 3.");
    if (ticked == 0) {
        m_ui.Inform(name + "할 대상을 선택(체크) 해 주십시오.");
        return;
    }
    if (!committed) {
        // Nothing of this choice stands: show the rows as the database has them.
        rows = List();
        // The fresh list may differ in length and order, so the old ticks cannot be carried over
        // by index.
        ticks.assign(rows.size(), false);
    }
    WriteLog("CImportStep3Dlg::ChangeOperationFlag() end.");
}
