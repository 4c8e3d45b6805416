/*
 * Lists the rows of the work database, moves ticked ones to another book or group, and tests them
 * against the main address book. List takes the rows Step 1 left in the session once and reads the
 * database after that. Next sends the user back while company-book rows are ticked; otherwise
 * RunDuplicateTest deletes the unticked rows, marks the matched ones and hands both kinds to the
 * later steps. Each method that writes rows first drops the lists kept in the session, which would
 * no longer agree with the table.
 */
#include "import_step2.h"

#include "QExDBManager.h"
#include "import_log.h"
#include "import_text.h"

#include "daily_log.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// The group of the chosen book with the item's path, made where missing;
// nullopt when the walk could not finish.
std::optional<int64_t> WalkPathInBook(QExDBManager &db, int nAgType, const std::string &path)
{
    // Starts at the top of the book, so an empty path gives 0. With "/A" found as group 7 and
    // "/A/B" missing, B is made under 7 and its number returned.
    int64_t group = 0;
    std::string prefix;
    for (const std::string &segment : SplitGroupPath(path)) {
        prefix += "/" + segment;
        bool failed = false;
        if (auto found = db.GroupPath_FindInBook(nAgType, prefix, &failed)) {
            group = *found;
            continue;
        }
        // An absent group and a failed lookup both come back empty; without this flag an error
        // would make a second group of the same path.
        if (failed)
            return std::nullopt;
        int64_t llAgNo = 0;
        if (const int nRet = db.AddressGroup_GetNewAgNo(&llAgNo); nRet != 0) {
            WriteLog("CImportStep2Dlg::OnBnClicked_btnSetGroup() dbImport.AddressGroup_GetNewAgNo() ERROR1. nRet=%d", nRet);
            return std::nullopt;
        }
        CAddressGroupTbData made;
        made.m_nAgType = nAgType;
        made.m_llAgNo = llAgNo;
        made.m_llAgParentNo = group;
        made.m_strAgName = segment;
        made.m_nExpandFlag = 1;
        made.m_nNewAgFlag = 1;
        made.m_nAddFlag = 0;
        if (!db.AddressGroup_Insert(made)) {
            WriteLog("CImportStep2Dlg::OnBnClicked_btnSetGroup() dbAddrbookImport.ExecQuery() ERROR2.");
            return std::nullopt;
        }
        // The path is recorded along with the group, so that the next row with this path finds it
        // instead of making it again.
        if (!db.AddressGroupPath_Insert(nAgType, llAgNo, prefix)) {
            WriteLog("CImportStep2Dlg::OnBnClicked_btnSetGroup() dbAddrbookImport.ExecQuery() ERROR3.");
            return std::nullopt;
        }
        group = llAgNo;
    }
    return group;
}

// Looks the rows' texts up without a copy of each.
struct TextHash {
    using is_transparent = void;
    // Lookup by string_view needs this hash and a transparent comparison together. The keys are
    // strings, whose standard hash equals that of a view of the same text.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// True only for a change into the shared or the personal book from another of the three; the same
// book, or the company book as the choice, gives false.
bool MovesBetweenBooks(int current, int chosen)
{
    return (chosen == kSharedBook && (current == kPersonalBook || current == kCompanyBook)) ||
           (chosen == kPersonalBook && (current == kSharedBook || current == kCompanyBook));
}

}  // namespace

std::vector<ImportEntry> CImportStep2Logic::List()
{
    std::vector<ImportEntry> items;
    // The list is moved out and the optional reset, so a second call reads the table instead of
    // finding an emptied list.
    if (m_session.step1Written) {
        items = std::move(*m_session.step1Written);
        m_session.step1Written.reset();
    } else {
        QExDBManager db(m_session.pace);
        if (!db.OpenWorkDB(m_session.strImportDBPath, m_session.strUserID))
            return items;
        db.Address_ListWithPath(items);
    }
    if (!ImportLog().IsEnabled())
        return items;
    // A line a row: seconds for the largest file, the windows painted meanwhile.
    for (size_t i = 0; i < items.size(); ++i) {
        WriteLog("Step2Dlg::Listing_AddrData() nRow=%zu, strAgTypeName=%s, llArNo=%lld", i,
                 GetAgTypeName(items[i].nAgType).c_str(), static_cast<long long>(items[i].llArNo));
        if (m_session.pace)
            m_session.pace();
    }
    return items;
}

// Returns the positions in items of the rows that were moved. The flag chosen tells a cancelled
// choice, after which the list can stay as it is, from a move that was tried and may have changed
// nothing.
std::vector<size_t> CImportStep2Logic::MoveTicked(const std::vector<ImportEntry> &items,
                                                  const std::vector<bool> &ticks, bool &chosen)
{
    std::vector<size_t> moved;
    chosen = false;
    m_session.step1Written.reset();
    m_session.step2Unmatched.reset();
    m_session.step2Matched.reset();
    QExDBManager db(m_session.pace);
    if (!db.OpenWorkDB(m_session.strImportDBPath, m_session.strUserID))
        return moved;
    ReportFailuresTo(db, m_ui);
    const std::optional<GroupChoice> choice = m_ui.ChooseGroup(db);
    if (!choice)
        return moved;
    chosen = true;
    WriteLog("CImportStep2Dlg::OnBnClicked_btnSetGroup() AddressGroupInputDlg -> nAgType=%d, llAgNo=%lld",
             choice->nAgType, static_cast<long long>(choice->llAgNo));

    int notMoved = 0;
    {
        // The block ends the transaction before the box about unmoved rows is shown.
        ImportTransaction tx(db);
        // A batch the file would not begin moves nothing, rather than each
        // row on its own.
        if (!tx.Begun())
            return moved;
        for (size_t i = 0; i < items.size() && i < ticks.size(); ++i) {
            if (!ticks[i])
                continue;
            const ImportEntry &item = items[i];
            // Group 0 stands for the book itself. A row going to another book then keeps its path,
            // which is found or made there, because group numbers of the old book mean nothing in
            // the new one. A chosen group other than 0 is taken as it is.
            std::optional<int64_t> target = choice->llAgNo;
            if (choice->llAgNo == 0 && MovesBetweenBooks(item.nAgType, choice->nAgType)) {
                target = WalkPathInBook(db, choice->nAgType, item.strAgPath);
                if (!target) {
                    // Half a walk would leave the row in its old book's group
                    // number inside the new book: it stays where it was.
                    WriteLog("Step2Dlg::OnBnClicked_btnSetGroup() nRow=%zu group walk failed; row unchanged", i);
                    ++notMoved;
                    continue;
                }
            }
            // No group number is passed when a row stays in its book and only the book was chosen.
            // A row without a path that changes books does pass 0, so its old number is not
            // carried over.
            const bool keepsGroup = *target == 0 && !MovesBetweenBooks(item.nAgType, choice->nAgType);
            const bool ok = db.Address_Move(item.Key(), choice->nAgType,
                                            keepsGroup ? std::nullopt : std::optional<int64_t>(*target));
            if (ok)
                moved.push_back(i);
            else {
                WriteLog("Step2Dlg::OnBnClicked_btnSetGroup() dbImport.ExecQuery() err. continue.");
                ++notMoved;
            }
        }
        // If the commit fails no row has moved, so no position may be reported as moved.
        if (!tx.Commit())
            moved.clear();
    }
    if (notMoved > 0)
        m_ui.Inform(StringFormat("그룹 지정 중 오류가 발생하여 %d 건은 변경되지 않았습니다.", notMoved));
    return moved;
}

void CImportStep2Logic::AssignGroup(std::vector<ImportEntry> &items, std::vector<bool> &ticks)
{
    if (std::find(ticks.begin(), ticks.end(), true) == ticks.end()) {
        m_ui.Inform("그룹을 지정(변경)할 리스트를 선택한 후에 \"그룹 지정\" 버튼을 눌러 주십시오.");
        return;
    }
    bool chosen = false;
    const std::vector<size_t> moved = MoveTicked(items, ticks, chosen);
    if (!chosen)
        return;
    // Groups and paths have changed, so the rows are read again. The moved positions refer to the
    // old list and fit the new one only while List keeps the same order. Rows that could not be
    // moved lose their tick.
    items = List();
    ticks.assign(items.size(), false);
    for (size_t i : moved)
        if (i < ticks.size())
            ticks[i] = true;
}

std::string CImportStep2Logic::DuplicateQuestion(int ticked)
{
    // The limits are exclusive and tested from the highest down: 5000 ticked rows get the middle
    // warning, 5001 the strongest.
    std::string text = "성명이나 휴대폰/사무실/집 전화번호가 기존 주소록에 이미 있는지 중복 검사를 하시겠습니까?";
    if (ticked > 5000)
        text += "\n\n중복 검사 하는데 상당한 시간이 필요함으로, 중복 검사를 원치 않으시면 '아니오'를 선택 해 주십시오.";
    else if (ticked > 3000)
        text += "\n\n중복 검사 하는데 상당한 시간이 필요합니다.";
    else if (ticked > 1000)
        text += "\n\n중복 검사 하는데 다소 시간이 필요 합니다.";
    return text;
}

bool CImportStep2Logic::Next(std::vector<ImportEntry> &items, std::vector<bool> &ticks)
{
    // n counts the ticked rows, k those of them in the company book, which cannot be imported
    // into.
    int n = 0, k = 0;
    for (size_t i = 0; i < items.size() && i < ticks.size(); ++i)
        if (ticks[i]) {
            ++n;
            k += items[i].nAgType == kCompanyBook;
        }
    if (n == 0) {
        m_ui.Inform("등록할 주소록 리스트를 선택 해 주십시오.");
        return false;
    }
    // Whatever is answered here, the step does not go on: the user sees the changed list first and
    // presses the button again, when the counts are taken afresh.
    if (k > 0) {
        if (m_ui.Ask(StringFormat("선택한 건들 중에 '사내주소록'이 %d 건 있습니다.\n사내주소록으로는 '주소록 가져오기'를 "
                                  "할 수 없습니다.\n\n사내주소록으로 지정된 건은 선택 해제 하겠습니까?\n\n선택을 원할 경우 "
                                  "'아니오'를 누른 후 '개인주소록'이나 '공유주소록'으로 변경 해 주십시오.",
                                  k))) {
            for (size_t i = 0; i < items.size() && i < ticks.size(); ++i)
                if (items[i].nAgType == kCompanyBook)
                    ticks[i] = false;
            m_ui.Inform(StringFormat("선택한 건들 중에 '사내주소록'으로 지정된 %d 건을 선택 해제 시켰습니다.\n\n'다음' "
                                     "버튼을 눌러서 계속 진행 해 주십시오.",
                                     k));
        } else if (m_ui.Ask("선택한 건들 중에 '사내주소록'으로 지정된 건들을 '개인주소록'이나 '공유주소록'으로 그룹 지정 "
                            "변경하겠습니까?")) {
            const std::vector<bool> remembered = ticks;
            // Only the ticked company rows are passed on to be moved: with 5 rows ticked, 2 of
            // them company ones, this holds 2 ticks. The user's own ticks are put back after the
            // list is read again.
            std::vector<bool> company(ticks.size(), false);
            for (size_t i = 0; i < items.size() && i < ticks.size(); ++i)
                company[i] = ticks[i] && items[i].nAgType == kCompanyBook;
            bool chosen = false;
            MoveTicked(items, company, chosen);
            items = List();
            ticks = remembered;
            ticks.resize(items.size(), false);
        }
        return false;
    }
    // Answering "no" skips only the comparison; the call is still needed, as it removes the
    // unticked rows from the work database.
    const bool test = m_ui.Ask(DuplicateQuestion(n), n > 5000);
    return RunDuplicateTest(items, ticks, test);
}

// Compares each ticked row with the main address book and prepares the table for the steps that
// follow. On success items may come back empty, having been moved into the session, so the caller
// must not use the list after that.
bool CImportStep2Logic::RunDuplicateTest(std::vector<ImportEntry> &items, const std::vector<bool> &ticks,
                                         bool test)
{
    m_session.step1Written.reset();
    m_session.step2Unmatched.reset();
    m_session.step2Matched.reset();
    QExDBManager main(m_session.pace), work(m_session.pace);
    if (!main.OpenDB(m_session.strMainDBPath, m_session.strUserID) ||
        !work.OpenWorkDB(m_session.strImportDBPath, m_session.strUserID))
        return false;
    ReportFailuresTo(work, m_ui);
    m_nDuplicationAddrCnt = 0;
    // Matches of an earlier run must go even when no test is wanted, or they would be taken for
    // results of this one.
    m_session.duplicates.clear();

    // A text names the entry of the lowest book and, in it, the lowest
    // number: the list comes highest first and later entries replace earlier.
    std::unordered_map<std::string, EntryKey, TextHash, std::equal_to<>> maps[4];
    constexpr int kMatchFields[4] = {kName, kMobile, kOffice, kHome};
    if (test) {
        std::vector<CAddressTbData> entries;
        if (!main.MainAddress_ListForDuplicates(entries))
            return false;
        // Each field has its own map, so a mobile number matches only a stored mobile number. If
        // entries (3, 5), (2, 9) and (1, 4), as book and number, share a name, they arrive in that
        // order and (1, 4) remains.
        for (const CAddressTbData &e : entries)
            for (int m = 0; m < 4; ++m)
                if (!e.texts[kMatchFields[m]].empty())
                    maps[m][e.texts[kMatchFields[m]]] = EntryKey{e.m_nAgType, e.m_llArNo};
        WriteLog("Step2Dlg::OnBnClicked_btnSetGroup() Map 건수 = %zu, %zu, %zu, %zu", maps[0].size(), maps[1].size(),
                 maps[2].size(), maps[3].size());
    }

    // Kept only when the rows left in the table are exactly the ticked
    // items: a row this list never showed, or one whose deletion failed,
    // would be missing from it.
    const int64_t listed = work.Address_Count();
    // A failed count is negative and rules the shortcut out. It is also given up below when a
    // deletion fails or an unmatched row is not a plain addition; the session lists then stay
    // unset and the items stay with the caller.
    bool keepUnmatched = listed >= 0 && static_cast<size_t>(listed) == items.size();
    enum Handed : char { kNotHanded, kUnmatched, kMatched };
    // Has no elements when the shortcut is ruled out, so it may be indexed only while
    // keepUnmatched holds.
    std::vector<Handed> handed(keepUnmatched ? items.size() : 0, kNotHanded);

    ImportTransaction tx(work);
    if (!tx.Begun())
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        const ImportEntry &item = items[i];
        if (i >= ticks.size() || !ticks[i]) {
            if (!work.Address_Delete(item.Key()))
                keepUnmatched = false;
            continue;
        }
        bool matched = false;
        // Fields are tried in the order name, mobile, office, home. Empty texts are skipped, as
        // two entries without an office number are not duplicates.
        for (int m = 0; m < 4 && test; ++m) {
            const std::string_view text = item.texts[kMatchFields[m]];
            if (text.empty())
                continue;
            const auto hit = maps[m].find(text);
            if (hit == maps[m].end())
                continue;
            // The main entry's number goes into the row, but numbers repeat across books, so the
            // session map keeps its book as well.
            if (work.Address_MarkDuplicate(item.Key(), hit->second.llArNo)) {
                ++m_nDuplicationAddrCnt;
                m_session.duplicates[item.Key()] = hit->second;
                matched = true;
                if (keepUnmatched) {
                    handed[i] = kMatched;
                    items[i].nOpFlag = kOpAdd;
                    items[i].llOvrArNo = hit->second.llArNo;
                }
            } else
                WriteLog("CImportStep2Dlg::OnBnClicked_btnNext() Query fail. nRow=%zu", i);
            // The first field that hits settles the row, even if the mark could not be written;
            // one row is thus counted once at most.
            break;
        }
        // The row as written stays an addition unless it was matched.
        if (keepUnmatched && !matched && item.nOpFlag == kOpAdd && item.llOvrArNo == 0)
            handed[i] = kUnmatched;
        else if (!matched)
            keepUnmatched = false;
    }
    // The marks did not reach the file, so the count and the matches held in memory are dropped
    // with them.
    if (!tx.Commit()) {
        m_nDuplicationAddrCnt = 0;
        m_session.duplicates.clear();
        return false;
    }
    if (keepUnmatched) {
        // The step ends here: the items are handed on, not copied; each
        // matched one as its marks have left it.
        std::vector<ImportEntry> matchedItems;
        matchedItems.reserve(static_cast<size_t>(m_nDuplicationAddrCnt));
        for (size_t i = 0; i < items.size(); ++i)
            if (handed[i] == kMatched)
                matchedItems.push_back(std::move(items[i]));
        // Closes the gaps in place, kept being the next free position. With rows 0 and 2
        // unmatched, row 0 stays and row 2 moves to 1; the comparison avoids moving a row onto
        // itself. The matched rows were moved out before this, so what they left may be
        // overwritten or cut off by the resize.
        size_t kept = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (handed[i] == kUnmatched && kept++ != i)
                items[kept - 1] = std::move(items[i]);
        items.resize(kept);
        m_session.step2Unmatched = std::move(items);
        m_session.step2Matched = std::move(matchedItems);
        // A moved-from vector has no guaranteed content; clearing makes the caller's list
        // certainly empty.
        items.clear();
    }
    return true;
}
