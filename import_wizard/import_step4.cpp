/*
 * Works out what the import will create, add and overwrite. PrepareStep4 gathers the rows and a
 * count per group, MarkGroups flags the made groups that receive rows, and the flagged groups are
 * then listed, so the marking has to come first. Rows that Step 2 left unmatched are taken from
 * the session when present and merged with those read from the work database. The summary's opened
 * flag decides whether the step can end with anything but a cancel.
 */
#include "import_step4.h"

#include "QExDBManager.h"
#include "import_log.h"
#include "import_wizard_loop.h"

#include "daily_log.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace {

constexpr const char kProduct[] = "HV 다온폰 office";

// Rows in /a/b alone mark both b and a, since a group needs its parents. A return before the
// commit leaves the marking unfinished, and the caller only logs it.
bool MarkGroups(QExDBManager &db, const std::map<std::pair<int, int64_t>, int> &counts)
{
    ImportTransaction tx(db);
    // Marks of an earlier pass would keep groups whose rows were since left out.
    if (!tx.Begun() || !db.AddressGroup_ResetAddFlags())
        return false;
    std::vector<CAddressGroupTbData> made;
    if (!db.AddressGroup_ListMade(made))
        return false;
    for (const CAddressGroupTbData &g : made) {
        if (const auto count = counts.find({g.m_nAgType, g.m_llAgNo}); count == counts.end() || count->second <= 0)
            continue;
        int64_t current = g.m_llAgNo;
        // Zero is the book's root. The depth limit ends the climb when parent links form a loop of
        // several groups; a group that is its own parent is caught below.
        for (int depth = 0; current != 0 && depth <= 100; ++depth) {
            if (!db.AddressGroup_MarkAdd(g.m_nAgType, current))
                return false;
            const std::optional<int64_t> parent = db.AddressGroup_GetMadeParent(g.m_nAgType, current);
            if (!parent || *parent == current)
                break;
            current = *parent;
        }
    }
    return tx.Commit();
}

// Both lists are in display order.
std::vector<ImportEntry> MergeByDisplaySeq(std::vector<ImportEntry> a, std::vector<ImportEntry> b)
{
    std::vector<ImportEntry> out;
    out.reserve(a.size() + b.size());
    // The merge needs both inputs sorted by the number compared here: 1, 4 and 2, 3 give 1, 2, 3,
    // 4. On equal numbers the row of a comes first.
    std::merge(std::make_move_iterator(a.begin()), std::make_move_iterator(a.end()), std::make_move_iterator(b.begin()),
               std::make_move_iterator(b.end()), std::back_inserter(out),
               [](const ImportEntry &x, const ImportEntry &y) { return x.nDisplaySeq < y.nDisplaySeq; });
    return out;
}

}  // namespace

std::string Step4Summary::GroupCountText() const
{
    return StringFormat("새로 추가할 그룹 : %zu 개", groups.size());
}

std::string Step4Summary::AddCountText() const
{
    return StringFormat("새로 추가할 주소록 : %zu 개", adds.size());
}

std::string Step4Summary::OverwriteCountText() const
{
    return StringFormat("덮어쓰기할 주소록 : %zu 개", overwrites.size());
}

std::string Step4Summary::NoticeText() const
{
    // Exactly 1000 items still get the milder notice; 1001 get the warning of a long wait.
    const bool many = groups.size() + adds.size() + overwrites.size() > 1000;
    return StringFormat("- 주소록 등록 준비를 완료 하였습니다.\n\n- \"완료\" 버튼을 누르면 %s에 가져온 주소록을 반영 "
                        "합니다.\n\n- %s",
                        kProduct,
                        many ? "건수가 많은 관계로 상당한 시간이 걸릴 것으로 예상 됩니다."
                             : "주소록 건수에 다라 다소 시간이 걸릴 수 있습니다.");
}

Step4Summary PrepareStep4(ImportSession &session, IImportUi &ui)
{
    Step4Summary summary;
    QExDBManager db(session.pace);
    if (!db.OpenWorkDB(session.strImportDBPath, session.strUserID)) {
        WriteLog("CImportStep4Dlg::OnInitDialog() dbImport.OpenDB() FAIL");
        return summary;
    }
    ReportFailuresTo(db, ui);
    // The marking leaves the rows alone, so one read of them serves both the
    // counts it needs and the two lists.
    std::map<std::pair<int, int64_t>, int> counts;
    std::optional<std::vector<ImportEntry>> unmatched = std::move(session.step2Unmatched);
    // Moving from an optional leaves it engaged with an emptied list; without the reset a later
    // pass would take that for the unmatched rows.
    session.step2Unmatched.reset();
    bool listed = false;
    if (unmatched) {
        // Only the matched rows can have changed since Step 2.
        std::vector<ImportEntry> matchedAdds;
        listed = db.Address_ListToApply(matchedAdds, summary.overwrites, counts, true);
        // The query above counted the matched rows. Without these added, a group that receives
        // unmatched rows alone would stay unmarked.
        for (const ImportEntry &e : *unmatched)
            ++counts[{e.nAgType, e.llAgNo}];
        summary.adds = matchedAdds.empty() ? std::move(*unmatched)
                                           : MergeByDisplaySeq(std::move(*unmatched), std::move(matchedAdds));
    } else {
        listed = db.Address_ListToApply(summary.adds, summary.overwrites, counts);
    }
    if (!listed || !MarkGroups(db, counts))
        WriteLog("CImportStep4Dlg::OnInitDialog() marking of the groups rolled back");
    summary.opened = listed && db.AddressGroup_ListToAdd(summary.groups);
    return summary;
}

int Step4FinishResult(const Step4Summary &summary)
{
    return summary.opened ? kStepNext : kStepCancel;
}
