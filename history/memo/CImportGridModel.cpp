/*
 * Holds the rows of an import file, the field name each grid column carries and the ticks, and
 * stores ticked rows as to-do memos. The constructor sets the default titles, SetColumnTitle()
 * reassigns them, and ImportTodoMemos() looks its columns up by title when it runs. That import
 * first builds and corrects its records, asks for a go-ahead, marks the memos already stored and
 * only then writes. m_ticks has one entry per row, and grid column n is element n - 1 of the
 * titles and of a row.
 */
#include "CImportGridModel.h"

#include "CImportInProgress.h"
#include "CQDBManager.h"
#include "daily_log.h"
#include "import_duplicates.h"
#include "paced_disk_flush.h"
#include "text_util.h"
#include "todo_note_rules.h"

namespace {

// One width for each grid column from 1 on, 13 for call memos and 7 for to-do memos. The counts
// must stay equal to the number of titles the constructor takes from the field lists below.
const std::vector<int> kCallMemoWidths{30, 125, 100, 100, 80, 70, 70, 80, 80, 120, 150, 100, 100};
const std::vector<int> kTodoWidths{140, 80, 80, 80, 80, 80, 120};

} // namespace

const std::vector<std::string> &CallMemoImportFields()
{
    // The first and last entries are not default column titles: the constructor takes what lies
    // between them, so both must keep their places when a field is added.
    static const std::vector<std::string> fields{"구분",        "NO",   "등록일시", "수신번호(내 번호)",
                                                 "발신번호",    "이름", "통화구분", "진행상태",
                                                 "작성자",      "민원인 나이", "제목", "내용",
                                                 "종류(1 개인, 2 공유)", "통화내역번호", kNoField};
    return fields;
}

const std::vector<std::string> &TodoMemoImportFields()
{
    static const std::vector<std::string> fields{"구분", "메모", "X좌표",    "Y좌표",
                                                 "너비", "높이", "색상", "등록일시", kNoField};
    return fields;
}

CImportGridModel::CImportGridModel(int nDataType, ImportRows rows)
    : m_nDataType(nDataType),
      m_fields(nDataType == kImportTodoMemo ? TodoMemoImportFields() : CallMemoImportFields())
{
    // A to-do file whose first heading is "전화번호" has two extra columns in front. They are cut off
    // so that the other cells line up with the default titles; a row of two cells or fewer stays
    // as it is.
    if (m_nDataType == kImportTodoMemo && !rows.empty() && !rows.front().empty() &&
        rows.front().front() == "전화번호") {
        for (auto &row : rows)
            if (row.size() > 2)
                row.erase(row.begin(), row.begin() + 2);
    }
    m_titles.assign(m_fields.begin() + 1, m_fields.end() - 1);
    for (auto &row : rows)
        if (!row.empty()) {
            if (row.size() > m_titles.size())
                row.resize(m_titles.size());  // cells beyond the last column are never shown nor imported
            m_rows.push_back(std::move(row));
        }
    m_ticks.assign(m_rows.size(), false);
}

const std::vector<int> &CImportGridModel::ColumnWidths() const
{
    return m_nDataType == kImportTodoMemo ? kTodoWidths : kCallMemoWidths;
}

const std::string &CImportGridModel::Cell(size_t nRow, int nColumn) const
{
    // The result is a reference, so the empty text needs static storage. Rows may be shorter than
    // the title list, which is why the row's own size is the limit.
    static const std::string kEmpty;
    const auto &row = m_rows[nRow];
    return (nColumn >= 1 && static_cast<size_t>(nColumn) <= row.size()) ? row[nColumn - 1] : kEmpty;
}

void CImportGridModel::SetAllTicked(bool bTicked) { m_ticks.assign(m_rows.size(), bTicked); }

std::vector<std::string> CImportGridModel::MenuItems(int nColumn) const
{
    std::vector<std::string> items;
    // nColumn must lie between 1 and the number of titles. Field 0 is left out of the menu, so
    // entry i of the result stands for field i + 1, the number SetColumnTitle() expects.
    const std::string &current = m_titles[nColumn - 1];
    for (size_t i = 1; i < m_fields.size(); ++i)
        items.push_back((m_fields[i] == current ? "▶ " : "   ") + m_fields[i]);
    return items;
}

void CImportGridModel::SetColumnTitle(int nColumn, int nField)
{
    if (nColumn < 1 || static_cast<size_t>(nColumn) > m_titles.size() || nField < 1 ||
        static_cast<size_t>(nField) >= m_fields.size())
        return;
    const std::string &name = m_fields[nField];
    // Taking the name from its old column first keeps a field on one column at most. With "메모" on
    // column 1, giving it to column 3 leaves column 1 with kNoField. If kNoField itself is chosen
    // the loop changes nothing, so several columns may carry it.
    for (auto &title : m_titles)
        if (title == name)
            title = kNoField;
    m_titles[nColumn - 1] = name;
}

void CImportGridModel::PresetCallMemoBackupLayout()
{
    if (m_nDataType != kImportCallMemo)
        return;
    static const char *const kBackupOrder[] = {"수신번호(내 번호)", "발신번호", "이름", "제목", "진행상태",
                                                "등록일시", "내용", "종류(1 개인, 2 공유)", "통화내역번호"};
    // The titles are cleared first because the backup order moves fields: "등록일시" goes from column
    // 2 to column 6 and would otherwise stand on both. Nine of the 13 columns get a name, the last
    // four keep kNoField.
    for (auto &title : m_titles)
        title = kNoField;
    for (size_t i = 0; i < std::size(kBackupOrder) && i < m_titles.size(); ++i)
        m_titles[i] = kBackupOrder[i];
}

int CImportGridModel::ColumnOf(const std::string &field) const
{
    int found = -1;
    for (size_t i = 0; i < m_titles.size(); ++i)
        if (m_titles[i] == field)
            found = static_cast<int>(i) + 1;
    return found;
}

bool CImportGridModel::ImportTodoMemos(CQDBManager &db, IImportGridUi &ui, CDailyLog &log, WorkArea area,
                                       int64_t nSecondsNow, const std::string &strNow)
{
    const int colMemo = ColumnOf("메모");
    if (m_titles.empty() || colMemo < 0) {
        ui.Inform("메모 내용은 반드시 지정되어야 합니다.");
        return false;
    }
    const int cols[] = {ColumnOf("X좌표"), ColumnOf("Y좌표"), ColumnOf("너비"), ColumnOf("높이"), ColumnOf("색상")};
    const int colInsTime = ColumnOf("등록일시");
    // A field that no column carries reads as empty text, so the optional fields need no separate
    // case below.
    auto cell = [this](size_t row, int col) -> std::string { return col < 0 ? "" : Cell(row, col); };

    std::vector<CTodoMemoTbData> records;
    // Whether a record's insert time came from the file (else it is now).
    std::vector<bool> timeFromFile;
    bool bAnyTicked = false;
    bool bToldEmptyText = false;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_ticks[r])
            continue;
        bAnyTicked = true;
        Pace();
        const int nRowNo = static_cast<int>(r) + 1;
        const std::string text = cell(r, colMemo);
        std::string numbers[5];
        bool bAllEmpty = true;
        for (int i = 0; i < 5; ++i) {
            numbers[i] = GetDigitsOnly(cell(r, cols[i]));
            bAllEmpty = bAllEmpty && numbers[i].empty();
        }
        // Values are logged by length: the memo text stays out of the log.
        log.WriteF("CDataImportDlg::OnBnClicked_btnOk()1 TodoMemo(%zu), PosX=%s, PosY=%s, Width=%s, Height=%s, "
                   "BgColorIdx=%s, InsTime=%s",
                   text.size(), numbers[0].c_str(), numbers[1].c_str(), numbers[2].c_str(), numbers[3].c_str(),
                   numbers[4].c_str(), cell(r, colInsTime).c_str());
        // A row whose five number cells hold no digits is taken for a heading row. Yes leaves it
        // out; No lets it go on as an ordinary memo.
        if (bAllEmpty &&
            ui.Ask(StringFormat("%d 번째 열은 Todo메모 데이터가 아닌 항목명 열로 추정됩니다.\n\n이 건을 제외하고 계속 "
                                "진행합니다.",
                                nRowNo),
                   true)) {
            // The tick is cleared as well, so the model shows which rows the import left out.
            m_ticks[r] = false;
            continue;
        }
        if (text.empty()) {
            if (!bToldEmptyText)
                ui.Inform(StringFormat("%d 번째 열에 메모 내용이 없습니다.\n\n이후 메모 내용이 없는 건은 제외하고 "
                                       "계속 진행합니다.",
                                       nRowNo));
            bToldEmptyText = true;
            m_ticks[r] = false;
            continue;
        }
        int nX = DigitsValue(numbers[0]), nY = DigitsValue(numbers[1]);
        int nWidth = DigitsValue(numbers[2]), nHeight = DigitsValue(numbers[3]);
        int nColour = DigitsValue(numbers[4]);
        // nSecondsNow is fixed for the whole call, so the rows without a usable colour in one
        // import get the same substitute.
        if (nColour < 0 || nColour >= kTodoColourCount)
            nColour = static_cast<int>(nSecondsNow % kTodoColourCount);
        // The size is settled before the position, because the position limits depend on it. In an
        // area 1920 wide, a memo that ends up 200 wide may start at 1720 at most, so X 1800
        // becomes 1720. A Y out of range goes to 0 instead.
        if (nWidth < kTodoMinWidth || nWidth > area.cx)
            nWidth = kTodoMinWidth;
        if (nHeight < kTodoMinHeight || nHeight > area.cy)
            nHeight = kTodoMinHeight;
        if (nX < 0 || nX > area.cx - nWidth)
            nX = area.cx - nWidth;
        if (nY < 0 || nY > area.cy - nHeight)
            nY = 0;
        CTodoMemoTbData memo;
        // Line breaks become CR LF before the cut, so the limit is applied to the form that is
        // stored.
        memo.m_strTodoMemo = CutTodoText(CrLfLineBreaks(text)).text;
        memo.m_nBgColorIdx = nColour;
        memo.m_nPosX = nX;
        memo.m_nPosY = nY;
        memo.m_nWidth = nWidth;
        memo.m_nHeight = nHeight;
        memo.m_strInsTime = cell(r, colInsTime).empty() ? strNow : cell(r, colInsTime);
        memo.m_strModTime = strNow;
        // Pushed together with the record, so both lists share one index; skipped rows are in
        // neither.
        timeFromFile.push_back(!cell(r, colInsTime).empty());
        records.push_back(std::move(memo));
    }
    if (!bAnyTicked) {
        ui.Inform("가져오기할 건을 선택 해 주십시오.");
        return false;
    }
    if (records.empty()) {
        ui.Inform("가져오기할 건이 없습니다.");
        return false;
    }
    if (!ui.Ask(StringFormat("%zu 건을 가져오기 합니다.", records.size()), false))
        return false;
    // Each memo commits alone, so an import cut short keeps what it stored;
    // the record tells the next start, and the stored memos keep a second
    // import of the file from storing them twice. They are known before the
    // first row is stored, so that the record counts what the import sets
    // out to store; it goes with the last row, before the report. The
    // commits do not each wait for the disk: it is flushed a few times a
    // second beside this thread, and once more before the report.
    CStoredMemoKeys stored = CStoredMemoKeys::TodoMemos(db);
    std::vector<bool> bStoredAlready(records.size(), false);
    int nSkipped = 0;
    // The insert time takes part in the match only if the file gave it, since the current time put
    // in its place says nothing about the stored memo. With no keys to match, the loop ends at
    // once.
    for (size_t i = 0; i < records.size() && stored.Size() > 0; ++i) {
        Pace();
        const CTodoMemoTbData &memo = records[i];
        bStoredAlready[i] = stored.TakeSame(
            db, memo.m_strTodoMemo, timeFromFile[i] ? std::optional<std::string>(memo.m_strInsTime) : std::nullopt);
        nSkipped += bStoredAlready[i] ? 1 : 0;
    }
    const size_t nToStore = records.size() - static_cast<size_t>(nSkipped);
    CImportInProgress inProgress(db, ImportKind::TodoMemo, m_strSource, ImportTally{0, static_cast<int>(nToStore)},
                                 strNow);
    int nCount = 0;
    {
        // The block ends the life of flush after inProgress.End() but before the report, so its
        // destructor has run by the time the user reads the result.
        CPacedDiskFlush flush(db);
        for (size_t i = 0; i < records.size(); ++i) {
            if (bStoredAlready[i])
                continue;
            Pace();
            // A row that fails is not counted and does not stop the others; the report then shows
            // the shortfall.
            if (db.TodoMemo_Add(&records[i]) == DBRET_OK)
                ++nCount;
            flush.RowStored();
        }
        inProgress.End();
    }
    if (nSkipped > 0)
        log.WriteF("CDataImportDlg::OnBnClicked_btnOk() 이미 저장된 Todo메모 제외. nSkipped=%d", nSkipped);
    // Memos already stored do not count as failures. With 10 records, 2 of them stored before,
    // nToStore is 8; if one add fails the text says 7 of 8 and the line about the 2 follows.
    std::string report = static_cast<size_t>(nCount) == nToStore
                             ? StringFormat("%d 건을 가져오기 완료 하였습니다.", nCount)
                             : StringFormat("%zu 건 중에 %d 건을 가져오기 완료 하였습니다.", nToStore, nCount);
    if (nSkipped > 0)
        report += StringFormat("\n\n이미 저장되어 있는 같은 Todo메모 %d 건은 제외하였습니다.", nSkipped);
    ui.Inform(report);
    return true;
}
