#include "text_index_builder.h"

#include "CQDBManager.h"

#include <array>
#include <atomic>
#include <limits>
#include <optional>

namespace {

std::array<std::atomic<int64_t>, 5>& BuildsBegun()
{
    static std::array<std::atomic<int64_t>, 5> begun{};
    return begun;
}

const char kWhere[] = "CHalvickDlg::Fix_Halvick_Table()";

// One step's statements stand together: its rows are filled, or none.
class CStepTransaction {
public:
    explicit CStepTransaction(CQDBManager& db) : m_db(db), m_bOpen(db.ExecQuery("BEGIN IMMEDIATE")) {}
    ~CStepTransaction() { RollBack(); }
    CStepTransaction(const CStepTransaction&) = delete;
    CStepTransaction& operator=(const CStepTransaction&) = delete;

    bool IsOpen() const { return m_bOpen; }
    bool Commit()
    {
        if (!m_bOpen)
            return false;
        if (m_db.ExecQuery("COMMIT")) {
            m_bOpen = false;
            return true;
        }
        RollBack();
        return false;
    }

private:
    // A write given up in the middle (the step giving way) has already
    // rolled the transaction back: a second rollback would only fail.
    void RollBack()
    {
        if (m_bOpen && !m_db.Connection().isAutoCommit())
            m_db.ExecQuery("ROLLBACK");
        m_bOpen = false;
    }

    CQDBManager& m_db;
    bool m_bOpen;
};

bool RunAll(CQDBManager& db, const std::vector<std::string>& statements)
{
    for (const std::string& statement : statements) {
        if (!db.ExecQuery(statement))
            return false;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

} // namespace

int64_t TextIndexBuildsBegun(TextIndexTable table)
{
    return BuildsBegun()[static_cast<size_t>(table)].load();
}

CTextIndexBuilder::CTextIndexBuilder(CQDBManager& db, int nRowsPerStep)
    : m_db(db), m_nRowsPerStep(nRowsPerStep > 0 ? nRowsPerStep : 1), m_layouts(TextIndexLayouts())
{
}

bool CTextIndexBuilder::PassWholeIndexes()
{
    while (!Done()) {
        const std::optional<bool> whole = LookForTextIndex(m_db, m_layouts[m_next].table);
        if (!whole)
            return false;
        if (!*whole)
            return true;
        ++m_next;
    }
    return true;
}

bool CTextIndexBuilder::Step()
{
    if (Done())
        return false;
    if (m_db.InTransaction())
        return true;
    if (!m_bBegun && !PassWholeIndexes()) {
        // A look that failed of itself is taken as before for a missing
        // index; one given up is looked at again by the next step.
        if (WasStopped())
            return true;
        if (!Done()) {
            const TextIndexLayout& layout = m_layouts[m_next];
            m_db.WriteLog("%s ERROR. %s 검색 색인 확인 실패.", kWhere, layout.strTable.c_str());
        }
    }
    if (Done())
        return false;
    const TextIndexLayout& layout = m_layouts[m_next];
    if (!m_bBegun) {
        if (!Begin(layout)) {
            if (WasStopped())
                return true;
            Failed(layout);
            return !Done();
        }
        m_bBegun = true;
        ++BuildsBegun()[static_cast<size_t>(layout.table)];
        return true;
    }
    bool bLast = false;
    if (!Fill(layout, &bLast)) {
        if (WasStopped())
            return true;
        Failed(layout);
        return !Done();
    }
    if (bLast) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started).count();
        m_db.WriteLog("%s %s 검색 색인 생성 완료. %lldms", kWhere, layout.strTable.c_str(), static_cast<long long>(ms));
        m_bBegun = false;
        ++m_next;
    }
    return !Done();
}

bool CTextIndexBuilder::Begin(const TextIndexLayout& layout)
{
    m_started = std::chrono::steady_clock::now();
    m_nCursor = std::numeric_limits<int64_t>::min();
    // A build an earlier run began goes on: the rows it filled keep their
    // entries, the filling skips them. A look given up drops nothing.
    const std::optional<bool> bBeingBuilt = LookForTextIndexBuild(m_db, layout.table);
    if (!bBeingBuilt && WasStopped())
        return false;
    if (bBeingBuilt.value_or(false))
        return true;
    // Anything else found (what an interrupted build of an earlier version
    // left) goes first; the transaction makes the new beginning whole.
    CStepTransaction tx(m_db);
    if (!tx.IsOpen())
        return false;
    return DropTextIndexObjects(m_db, layout) && RunAll(m_db, TextIndexBuildStatements(layout)) && tx.Commit();
}

bool CTextIndexBuilder::Fill(const TextIndexLayout& layout, bool* pbLast)
{
    CStepTransaction tx(m_db);
    if (!tx.IsOpen())
        return false;
    // The step's last row: the m_nRowsPerStep-th after the cursor, or none
    // when fewer rows are left (then this step reaches the end).
    int64_t nUpTo = std::numeric_limits<int64_t>::max();
    {
        CppSQLite3Query q;
        if (!m_db.ExecSelect(q,
                             "SELECT rowid FROM " + layout.strTable + " WHERE rowid > ? ORDER BY rowid LIMIT 1 OFFSET ?",
                             {m_nCursor, static_cast<int64_t>(m_nRowsPerStep - 1)}))
            return false;
        try {
            *pbLast = q.eof();
            if (!q.eof())
                nUpTo = q.getInt64Field(0);
        } catch (const CppSQLite3Exception& e) {
            m_db.WriteLog("CTextIndexBuilder ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
            return false;
        }
    }
    // Rows added since the build began already have their entries.
    if (!m_db.ExecQuery("INSERT INTO " + layout.strIndex + "(rowid, " + Joined(layout.columns) + ") SELECT rowid, " +
                            TextIndexEntryValues(layout, "") + " FROM " + layout.strTable + " WHERE rowid > ?1 AND rowid <= ?2 AND rowid NOT IN (SELECT id FROM " +
                            layout.strIndex + "_docsize WHERE id > ?1 AND id <= ?2)",
                        {m_nCursor, nUpTo}))
        return false;
    if (*pbLast && !RunAll(m_db, TextIndexFinishStatements(layout)))
        return false;
    if (!tx.Commit())
        return false;
    m_nCursor = nUpTo;
    return true;
}

void CTextIndexBuilder::Failed(const TextIndexLayout& layout)
{
    m_db.WriteLog("%s ERROR. %s 검색 색인 생성 실패. 다음 시작 때 다시 시도함.", kWhere, layout.strTable.c_str());
    m_bBegun = false;
    ++m_next;
}
