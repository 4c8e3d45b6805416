/*
 * Marks a running import with one settings record per user and turns a leftover record into a
 * notice. The constructor counts the user's rows and stores them with the planned totals; End,
 * called directly or by the destructor, deletes the record. Take reads and deletes a leftover one,
 * counts the same tables again and returns the growth, which InterruptedImportMessage puts into
 * words. The object must exist before the import stores its first row, and Take must come before a
 * new import, which writes under the same key.
 */
#include "CImportInProgress.h"

#include "CQDBManager.h"
#include "cp949.h"
#include "daily_log.h"
#include "korean_particle.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr char kGroup[] = "IMPORT";
constexpr char kName[] = "IN_PROGRESS";
// Kind, groups before, rows before, groups to store, rows to store, start
// time, file name.
constexpr size_t kFieldCount = 7;
// A file name longer than this (in code-page-949 bytes) is shown cut; the
// record stays small.
constexpr size_t kMaxFileNameBytes = 200;

std::string FileNameOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The record's fields are tab-separated and the name is shown in a box.
    for (char &c : name)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return Cp949Cut(name, kMaxFileNameBytes);
}

// The last part takes all the remaining text, tabs included, so there are never more than nMax
// parts: "a", tab, "b", tab, "c" with nMax 2 gives "a" and "b", tab, "c". Empty text gives one
// empty part.
std::vector<std::string> SplitTabs(const std::string &text, size_t nMax)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < nMax) {
        const size_t tab = text.find('\t', start);
        if (tab == std::string::npos)
            break;
        parts.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool ParseCount(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12x" stops before the end, an empty text or one too large
    // for an int sets ec. The value may have been written even when the answer is false.
    return ec == std::errc() && ptr == end && value >= 0;
}

// The table name is pasted into the query, so it must be a fixed name as in Count; the user ID is
// bound. A failed query reads as no rows.
int CountRows(CQDBManager &db, const char *table)
{
    int n = 0;
    if (db.GetCount_ByQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE szUserID = ?", {db.GetUserID()},
                            &n) != DBRET_OK)
        return 0;
    return n;
}

} // namespace

ImportTally CImportInProgress::Count(CQDBManager &db, ImportKind kind)
{
    ImportTally tally;
    switch (kind) {
    case ImportKind::Addressbook:
        tally.nGroups = CountRows(db, "AddressGroup");
        tally.nRows = CountRows(db, "Address");
        break;
    case ImportKind::CallMemo:
        tally.nRows = CountRows(db, "CallMemo");
        break;
    case ImportKind::TodoMemo:
        tally.nRows = CountRows(db, "TodoMemo");
        break;
    }
    return tally;
}

// The user ID is copied so that End deletes this record even if the database's current user has
// changed by then.
CImportInProgress::CImportInProgress(CQDBManager &db, ImportKind kind, const std::string &strFilePath,
                                     ImportTally total, const std::string &strNow)
    : m_db(db), m_strUserID(db.GetUserID())
{
    const ImportTally before = Count(db, kind);
    // The order of the fields is what Take relies on. The start time also goes through FileNameOf,
    // which drops tabs but would also drop everything up to a "/", so strNow must not contain one.
    const std::string value = std::to_string(static_cast<int>(kind)) + '\t' + std::to_string(before.nGroups) + '\t' +
                              std::to_string(before.nRows) + '\t' + std::to_string(total.nGroups) + '\t' +
                              std::to_string(total.nRows) + '\t' + FileNameOf(strNow.substr(0, 19)) + '\t' +
                              FileNameOf(strFilePath);
    m_bStored = db.SysConfig_Set(m_strUserID, kGroup, kName, value) == DBRET_OK;
    if (!m_bStored)
        db.WriteLog("CImportInProgress() ERROR. 가져오기 진행 기록 저장 실패.");
}

CImportInProgress::~CImportInProgress() { End(); }

void CImportInProgress::End()
{
    if (m_bStored)
        m_db.SysConfig_Del(m_strUserID, kGroup, kName);
    // Clearing the flag makes the destructor's later call do nothing after an explicit End.
    m_bStored = false;
}

std::optional<InterruptedImport> CImportInProgress::Take(CQDBManager &db)
{
    std::string value;
    if (db.SysConfig_Get(db.GetUserID(), kGroup, kName, value) != DBRET_OK)
        return std::nullopt;
    // Deleted before it is parsed, so that an unreadable record is not met again at the next
    // start.
    db.SysConfig_Del(db.GetUserID(), kGroup, kName);
    std::vector<std::string> fields = SplitTabs(value, kFieldCount);
    int nKind = 0;
    InterruptedImport cut;
    ImportTally before;
    // A record an earlier version left kept one total, the groups and the
    // rows together: its notice still tells the cut import, with that total.
    const bool bCombinedTotal = fields.size() == kFieldCount - 1;
    if (bCombinedTotal)
        fields = SplitTabs(value, kFieldCount - 1);
    // The older layout has six fields: kind, two counts, one total, start time, file name. The
    // tabs in a name are replaced when it is stored, so the number of fields tells the layouts
    // apart.
    const bool bRead = bCombinedTotal
                           ? ParseCount(fields[3], cut.nCombinedTotal)
                           : fields.size() == kFieldCount && ParseCount(fields[3], cut.total.nGroups) &&
                                 ParseCount(fields[4], cut.total.nRows);
    // bRead has to be tested first: it proves there are enough fields for the indexes that follow.
    // The range 1 to 3 matches ImportKind, which makes the cast below valid.
    if (!bRead || !ParseCount(fields[0], nKind) || nKind < 1 || nKind > 3 || !ParseCount(fields[1], before.nGroups) ||
        !ParseCount(fields[2], before.nRows)) {
        db.WriteLog("CImportInProgress::Take() WARN. 읽을 수 없는 가져오기 진행 기록(%zu) 삭제.", value.size());
        return std::nullopt;
    }
    cut.kind = static_cast<ImportKind>(nKind);
    if (bCombinedTotal && cut.kind != ImportKind::Addressbook) {
        // Memo imports have no groups: their one total is their rows'.
        cut.total.nRows = cut.nCombinedTotal;
        cut.nCombinedTotal = -1;
    }
    // Counted from the end, these two positions are the same in both layouts.
    cut.strStartTime = fields[fields.size() - 2];
    cut.strFileName = fields[fields.size() - 1];
    const ImportTally now = Count(db, cut.kind);
    // Rows another road removed meanwhile cannot make the count negative.
    cut.kept.nGroups = std::max(0, now.nGroups - before.nGroups);
    // With 40 rows before and 55 now, 15 were kept; with 30 now, the result is 0.
    cut.kept.nRows = std::max(0, now.nRows - before.nRows);
    return cut;
}

std::string InterruptedImportMessage(const InterruptedImport &cut)
{
    std::string what;
    std::string kept;
    std::string advice;
    // A new import kind needs its own case here and in Count; otherwise the notice has empty parts
    // and the tally stays zero.
    switch (cut.kind) {
    case ImportKind::Addressbook:
        what = "주소록 가져오기";
        // Groups and entries each against their own total: a file of one
        // group and 20,000 entries is 1 and 20,000, not 20,001.
        kept = cut.nCombinedTotal >= 0
                   ? StringFormat("그룹 %d 개, 연락처 %d 건 (전체 %d 건 중)", cut.kept.nGroups, cut.kept.nRows,
                                  cut.nCombinedTotal)
                   : StringFormat("그룹 %d 개 (전체 %d 개 중), 연락처 %d 건 (전체 %d 건 중)", cut.kept.nGroups,
                                  cut.total.nGroups, cut.kept.nRows, cut.total.nRows);
        advice = "저장된 그룹과 연락처는 주소록에 그대로 있습니다.\n주소록을 확인하신 후 빠진 연락처를 다시 가져오기 "
                 "해 주십시오.";
        break;
    case ImportKind::CallMemo:
        what = "통화메모 가져오기";
        kept = StringFormat("통화메모 %d 건 (전체 %d 건 중)", cut.kept.nRows, cut.total.nRows);
        advice = "같은 파일을 다시 가져오기 하면 이미 저장된 통화메모는 중복되지 않습니다.";
        break;
    case ImportKind::TodoMemo:
        what = "Todo메모 가져오기";
        kept = StringFormat("Todo메모 %d 건 (전체 %d 건 중)", cut.kept.nRows, cut.total.nRows);
        advice = "같은 파일을 다시 가져오기 하면 이미 저장된 Todo메모는 제외하고 나머지만 가져옵니다.";
        break;
    }
    // The temporary strings behind c_str() live until the whole call has returned, so the pointers
    // stay valid while the text is formatted.
    return StringFormat("프로그램이 종료되어 %s 끝나지 않았습니다.\n\n파일: %s\n시작: %s\n저장된 항목: %s\n\n%s",
                        WithParticle(what, KoreanParticle::IGa).c_str(), cut.strFileName.c_str(),
                        cut.strStartTime.c_str(), kept.c_str(), advice.c_str());
}
