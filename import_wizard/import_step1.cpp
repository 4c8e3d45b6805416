/*
 * Turns the rows of an imported file into rows of the work database. A Step1Listing picks the rows
 * worth showing and reads their cells on demand; the column titles are then mapped to fields, and
 * the writer cuts, checks and inserts each ticked row inside one transaction, finding or making
 * its group on the way. Each pass first deletes what an earlier one wrote, so Next can be run
 * again after it returned false. Rows written go to the session only when the step succeeds.
 */
#include "import_step1.h"

#include "QExDBManager.h"
#include "import_log.h"
#include "import_notices.h"
#include "import_text.h"
#include "import_ui.h"

#include "cp949.h"
#include "daily_log.h"
#include "text_util.h"

#include <algorithm>
#include <string_view>

namespace {

// Applies to each segment of a group path, not to the path as a whole.
constexpr int kGroupSegmentLimit = 30;

// Counts columns from 1, so 14 is the field at index 13. The test goes by position: a column given
// another title keeps its treatment.
bool KeepsLineBreaks(size_t column)
{
    // The memo, how-met and interests columns of the initial layout.
    return column == 14 || column == 18 || column == 20;
}

std::string WithoutLineBreaks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

}  // namespace

// Stores only the numbers of rows with some text, so item numbers and row numbers differ once a
// blank row is skipped: with row 1 blank, item 1 is row 2.
Step1Listing::Step1Listing(const ImportRows &rows) : m_rows(rows)
{
    m_listed.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        if (std::any_of(rows[r].begin(), rows[r].end(), [](const std::string &c) { return !c.empty(); }))
            m_listed.push_back(static_cast<uint32_t>(r));
    if (!m_listed.empty()) {
        // Digits are counted over all the cells of the first item together, so a phone number
        // split across columns still reaches 8. With no items the flag stays true.
        std::string joined;
        for (size_t c = 0; c < static_cast<size_t>(kFieldCount); ++c)
            joined += Cell(0, c);
        m_bFirstItemTicked = GetDigitsOnly(joined).size() >= 8;
    }
}

std::string Step1Listing::Cell(size_t item, size_t column) const
{
    // The item must be below size(); only the column is checked, since rows may have differing
    // numbers of cells.
    const std::vector<std::string> &row = m_rows[m_listed[item]];
    if (column >= row.size() || column >= static_cast<size_t>(kFieldCount))
        return {};
    return KeepsLineBreaks(column + 1) ? row[column] : WithoutLineBreaks(row[column]);
}

Step1Listing ListRowsForStep1(const ImportRows &rows)
{
    WriteLog("CImportStep1Dlg::Listing_AddrData() START");
    Step1Listing listing(rows);
    WriteLog("CImportStep1Dlg::Listing_AddrData() END");
    return listing;
}

std::array<int, kFieldCount> MapFieldColumns(const std::vector<std::string> &titles)
{
    // When two columns bear the same field title, the later one wins. Titles that name no field
    // are passed over, and a field without a column stays -1.
    std::array<int, kFieldCount> columns;
    columns.fill(-1);
    for (size_t c = 0; c < titles.size(); ++c) {
        const int field = ImportFieldIndex(titles[c]);
        if (field >= 0)
            columns[field] = static_cast<int>(c);
    }
    return columns;
}

std::string MissingFieldsText(const std::array<int, kFieldCount> &columns)
{
    const bool noName = columns[0] < 0;
    // Positions 2, 3 and 4 are the mobile, office and home phones; the fax at 5 does not satisfy
    // the rule.
    const bool noPhone = columns[2] < 0 && columns[3] < 0 && columns[4] < 0;
    if (!noName && !noPhone)
        return "";
    std::string text = "이름과 전화번호(휴대폰, 사무실 전화, 집 전화 중 최소 1개)는 반드시 지정되어야 합니다.\n";
    if (noName)
        text += "\n- 성명 항목이 지정되지 않음";
    if (noPhone)
        text += "\n- 전화번호 항목이 지정되지 않음";
    return text;
}

std::string FieldMenuText(const std::string &fieldName, const std::string &columnTitle)
{
    return (fieldName == columnTitle ? "▶ " : "   ") + fieldName;
}

// Looks first in the cache of this pass, then for the whole path in the database, and only then
// walks it segment by segment, making what is missing. The result is cached under the path, so
// many rows of one group cost a single lookup. The row number is used for the log only.
std::pair<int, int64_t> CImportStep1Writer::FindGroup(QExDBManager &db, const std::string &path, int row)
{
    // The key drops the leading slash: "/A/B" is cached as "A/B", and a row without a group under
    // the empty key.
    const std::string_view key = path.empty() ? std::string_view() : std::string_view(path).substr(1);
    if (auto known = m_mapAddressbook_Validate_AgPath.find(key); known != m_mapAddressbook_Validate_AgPath.end())
        return known->second;

    std::pair<int, int64_t> place{kPersonalBook, 0};
    if (auto found = db.GroupPath_Find(path.empty() ? "/" : path)) {
        place = *found;
    } else {
        // The walk starts at the top of the personal book, but an existing prefix moves it into
        // the book where that prefix was found. With "/A" present as group 7 and "/A/B" missing, B
        // is made in the book of A with parent 7.
        std::string prefix;
        for (const std::string &segment : SplitGroupPath(path)) {
            prefix += "/" + segment;
            if (auto existing = db.GroupPath_Find(prefix)) {
                place = *existing;
                continue;
            }
            int64_t llAgNo = 0;
            const int nRet = db.AddressGroup_GetNewAgNo(&llAgNo);
            if (nRet != 0) {
                WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() nRow=%d, dbImport.AddressGroup_GetNewAgNo() ERROR. "
                         "nRet=%d. break.", row, nRet);
                break;
            }
            CAddressGroupTbData group;
            group.m_nAgType = place.first;
            group.m_llAgNo = llAgNo;
            group.m_llAgParentNo = place.second;
            group.m_strAgName = segment;
            group.m_nExpandFlag = 1;
            group.m_nNewAgFlag = 1;
            group.m_nAddFlag = 0;
            if (!db.AddressGroup_Insert(group) || !db.AddressGroupPath_Insert(place.first, llAgNo, prefix)) {
                WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() nRow=%d, dbAddrbookImport.ExecQuery() ERROR. break.",
                         row);
                break;
            }
            // The new group becomes the parent of the next segment, so this must follow both
            // inserts.
            place.second = llAgNo;
        }
    }
    m_mapAddressbook_Validate_AgPath.emplace(std::string(key), place);
    return place;
}

// Ticks are changed as the rows are checked, so the caller sees them changed even when the result
// is false. A cut row is unticked yet still written; an invalid one is unticked and left out.
bool CImportStep1Writer::Next(const std::vector<std::string> &titles, const Step1Listing &items,
                              std::vector<bool> &ticks)
{
    WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() START");
    const std::array<int, kFieldCount> columns = MapFieldColumns(titles);
    if (const std::string missing = MissingFieldsText(columns); !missing.empty()) {
        m_ui.Inform(missing);
        return false;
    }

    QExDBManager db(m_session.pace);
    WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() dbImport.OpenDB(%s, %s)", m_session.strImportDBPath.c_str(),
             LogMask(m_session.strUserID).c_str());
    if (!db.OpenWorkDB(m_session.strImportDBPath, m_session.strUserID)) {
        WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() dbImport.OpenDB() FAIL");
        return false;
    }
    ReportFailuresTo(db, m_ui);
    // Group numbers cached by an earlier pass may belong to rows deleted below, so the cache has
    // to start empty.
    m_mapAddressbook_Validate_AgPath.clear();
    // The handed-on lists describe the old rows and must be gone before the table is changed.
    m_session.step1Written.reset();
    m_session.step2Unmatched.reset();
    m_session.step2Matched.reset();
    std::vector<ImportEntry> written;
    written.reserve(items.size());

    ImportTransaction tx(db);
    // What an earlier pass wrote must go as a whole, or the rows below would
    // mix with it.
    if (!tx.Begun() || !db.DeleteEarlierPass())
        return false;

    int nDisplaySeq = 1, ticked = 0, valid = 0, firstInvalidRow = 0;
    // One length box and one validity box at most are shown in a pass; a cut group and a cut field
    // share the first flag.
    bool lengthShown = false, validityShown = false;
    int64_t nextArNo = 0;
    bool haveArNo = false;
    std::string groupPath, digits, cut;
    std::array<std::string, kFieldCount> fieldText;
    std::vector<std::string_view> segments;
    for (size_t i = 0; i < items.size() && i < ticks.size(); ++i) {
        if (!ticks[i])
            continue;
        ++ticked;
        // The number shown to the user is the place in the listing, so blank rows of the file are
        // not counted.
        const int row = static_cast<int>(i) + 1;
        // The item's mapped cells, each read once.
        for (int f = 0; f < kFieldCount; ++f)
            fieldText[f] = columns[f] >= 0 ? items.Cell(i, static_cast<size_t>(columns[f])) : std::string();
        auto cell = [&](int field) -> const std::string & { return fieldText[field]; };

        // Group text: non-empty segments, each at most 30 bytes.
        groupPath.clear();
        // Rebuilding the path from its segments gives one normal form, a slash before each, which
        // FindGroup relies on when it drops the first character. No segments leave it empty.
        SplitGroupPathInto(cell(1), segments);
        for (std::string_view segment : segments) {
            // The segment may be made a view of this string, so it has to live until the segment
            // is appended below.
            std::string cut;
            const size_t length = Cp949ByteLength(segment);
            if (length > kGroupSegmentLimit) {
                ticks[i] = false;
                cut = Cp949Cut(segment, kGroupSegmentLimit);
                segment = cut;
                if (!lengthShown) {
                    WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() nRow=%d, 필드명(길이, 제한) -> Group(%zu, %d)",
                             row, length, kGroupSegmentLimit);
                    m_ui.Inform(ImportLengthMessage(row, cell(0)));
                    lengthShown = true;
                }
            }
            groupPath += '/';
            groupPath += segment;
        }

        // Made in its place in the list handed to Step 2, and dropped from it
        // again when the row is not written: moving every entry of this size
        // into the list cost nearly as much as making it.
        ImportEntry &entry = written.emplace_back();
        bool overLong = false;
        size_t textBytes = 0;
        for (int f = 0; f < kFieldCount; ++f)
            if (ImportFields()[f].entryField >= 0)
                textBytes += cell(f).size();
        entry.texts.Reserve(textBytes);
        for (int f = 0; f < kFieldCount; ++f) {
            const ImportField &field = ImportFields()[f];
            if (field.entryField < 0)
                continue;
            std::string_view value = cell(f);
            if (field.digitsOnly) {
                digits = GetDigitsOnly(cell(f));
                value = digits;
            }
            // Limits count CP949 bytes, not characters: 16 Hangul make 32 bytes and exceed the 30
            // of a name. Phones are measured after the digit filter, so hyphens do not use up
            // their 13.
            if (Cp949ByteLength(value) > static_cast<size_t>(field.limit)) {
                overLong = true;
                cut = Cp949Cut(value, field.limit);
                value = cut;
            }
            entry.texts.Set(field.entryField, value);
        }
        // Only the exact text "0" gives 0; an empty cell, an unmapped column or other text counts
        // as 1.
        entry.nBirthdayType = cell(15) == "0" ? 0 : 1;
        if (overLong) {
            WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() nRow=%d 번째 건 데이터 길이 초과. 유효길이만 가져옴.", row);
            ticks[i] = false;
            if (!lengthShown) {
                m_ui.Inform(ImportLengthMessage(row, cell(0)));
                lengthShown = true;
            }
        } else {
            WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() nRow=%d 번째 건 유효길이 검사 중.", row);
        }

        // Checked on the stored texts, after filtering and cutting: "02-123-4567" has 9 digits and
        // passes, "123-4567" has 7 and does not.
        const bool nameOk = !entry.texts[kName].empty();
        const bool phoneOk = entry.texts[kMobile].size() >= 8 || entry.texts[kOffice].size() >= 8 ||
                             entry.texts[kHome].size() >= 8;
        if (!nameOk || !phoneOk) {
            WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() nRow=%d, ! (bValidate_Name && bValidate_Phone). continue.",
                     row);
            ticks[i] = false;
            if (firstInvalidRow == 0)
                firstInvalidRow = row;
            if (!validityShown) {
                m_ui.Inform(StringFormat(
                    "선택한 주소록 중에 성명이나 전화번호가 없는 항목이 있습니다.\n(%d 번째 줄 항목)\n\n이후, 성명이나 "
                    "전화번호가 없는 항목은 이 메시지 없이 체크 해제 후 계속 진행합니다.\n\n참고) 성명과 전화번호(번호가 "
                    "8자리 이상인 휴대폰, 사무실 전화, 집 전화 중 적어도 1개)는 있어야 함.",
                    row));
                validityShown = true;
            }
            written.pop_back();
            continue;
        }
        ++valid;

        const auto [book, group] = FindGroup(db, groupPath, row);
        // The number is asked for once, at the first valid row; after a failure the next valid row
        // asks again.
        if (!haveArNo) {
            const int nRet = db.Address_GetNewArNo(&nextArNo);
            if (nRet != 0) {
                WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() dbImport.Address_GetNewArNo() ERROR. nRet=%d. continue.",
                         nRet);
                written.pop_back();
                continue;
            }
            haveArNo = true;
        }
        entry.nAgType = book;
        entry.llAgNo = group;
        entry.llArNo = nextArNo;
        entry.nOpFlag = kOpAdd;
        entry.nDisplaySeq = nDisplaySeq;
        if (!db.Address_Insert(entry)) {
            WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() dbAddrbookImport.ExecQuery() ERROR. continue.");
            written.pop_back();
            continue;
        }
        // Only this step writes rows while it runs, so the next number is
        // one below the last without asking the database again.
        --nextArNo;
        ++nDisplaySeq;
    }
    WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() 유효길이 검사 완료. dbImport.CommitTransaction()");
    if (!tx.Commit())
        return false;

    // By now the deletion of the earlier pass is committed, so returning here leaves no rows of it
    // behind.
    if (ticked == 0) {
        m_ui.Inform("등록할 주소록 리스트를 선택 해 주십시오.");
        return false;
    }
    // With something ticked and nothing valid, each ticked row took the invalid branch, so
    // firstInvalidRow is set.
    if (valid == 0) {
        m_ui.Inform(StringFormat(
            "선택한 주소록 리스트는 유효한 주소록 데이터를 가지고 있지 않습니다.\n(%d 번째 줄)\n\n주소록에 등록하기 "
            "위해서는 성명과 전화번호(휴대폰, 사무실 전화, 집 전화 중 최소 1개)가 있어야 합니다.\n(전화번호는 숫자가 "
            "8자 이상이어야 함)",
            firstInvalidRow));
        return false;
    }
    // Cut rows count as valid. Of 10 ticked rows with 3 invalid the box shows 10, 3 and 7; on "no"
    // the rows stay written until the next pass deletes them.
    if (valid < ticked &&
        !m_ui.Ask(StringFormat("선택한 %d 건 중에 무효한 주소록 데이터가 %d 건 있습니다.\n(성명나 전화번호가 없거나 "
                               "전화번호가 숫자 8자리 미만인 무효한 건은 자동 선택 해제된 상태임)\n\n이 건을 제외한 %d "
                               "건에 대해서 다음 단계로 진행 하겠습니까?",
                               ticked, ticked - valid, valid)))
        return false;
    // Without the paths Step 2 reads the rows back itself.
    if (db.GroupPaths_Attach(written))
        m_session.step1Written = std::move(written);
    WriteLog("CImportStep1Dlg::OnBnClicked_btnNext() END");
    return true;
}
