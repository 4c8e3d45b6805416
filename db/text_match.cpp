#include "text_match.h"

#include "CQDBManager.h"
#include "sql_like.h"

#include <algorithm>
#include <cmath>

namespace {

// The bounds of the candidate count up to which the index leads. Reading a
// candidate costs about as much as testing a few rows in list order, so a
// statement that needs n matching rows of a table of N rows does better
// through the index while the candidates stay below about sqrt(n * N).
constexpr double kMinCandidates = 2000;
constexpr double kMaxCandidates = 50000;

size_t CharacterCount(const std::string& text)
{
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

bool CTextMatch::IndexCanServe(const std::string& text) { return CharacterCount(text) >= 3; }

std::string CTextMatch::MatchExpression(const std::vector<std::string>& columns, const std::vector<std::string>& all,
                                        const std::string& text)
{
    std::string phrase = "\"";
    for (const char c : text) {
        phrase += c;
        if (c == '"')
            phrase += '"';
    }
    phrase += "\"";
    if (columns.size() == all.size())
        return phrase;
    std::string filter = "{";
    for (const std::string& column : columns)
        filter += (filter.size() > 1 ? " " : "") + column;
    return filter + "} : " + phrase;
}

CTextMatch::CTextMatch(CQDBManager& db, TextIndexTable table, std::vector<std::string> columns, std::string text,
                       int nNeededRows)
    : m_spec(TextIndexOf(table)), m_columns(std::move(columns)), m_strText(std::move(text))
{
    if (!IndexCanServe(m_strText) || !HasTextIndex(db, table))
        return;
    // A statement that reads every matching row goes through the index
    // unless the text is in a great many rows; one that reads the first few
    // weighs them against the table's size.
    int64_t cap = static_cast<int64_t>(kMaxCandidates);
    if (nNeededRows > 0) {
        int64_t nRows = 0;
        if (db.GetInt64_ByQuery("SELECT MAX(rowid) FROM " + m_spec.strTable, {}, &nRows) != DBRET_OK || nRows < 1)
            return;
        const double needed = std::min<double>(nNeededRows, static_cast<double>(nRows));
        cap = static_cast<int64_t>(
            std::clamp(std::sqrt(needed * static_cast<double>(nRows)), kMinCandidates, kMaxCandidates));
    }

    CppSQLite3Query q;
    const std::string sql = "SELECT rowid FROM " + m_spec.strIndex + " WHERE " + m_spec.strIndex + " MATCH ? LIMIT ?";
    if (!db.ExecSelect(q, sql, {MatchExpression(m_columns, m_spec.columns, m_strText), cap}))
        return;
    std::string candidates = "[";
    size_t n = 0;
    try {
        for (; !q.eof(); q.nextRow()) {
            candidates += (n++ ? "," : "") + std::to_string(q.getInt64Field(0));
        }
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("CTextMatch ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return;
    }
    if (static_cast<int64_t>(n) >= cap)
        return;
    m_bUsesIndex = true;
    m_nCandidates = n;
    m_strCandidates = candidates + "]";
}

std::string CTextMatch::From(const std::string& alias, const BindParamFn& bind) const
{
    const std::string table = alias == m_spec.strTable ? m_spec.strTable : m_spec.strTable + " " + alias;
    if (!m_bUsesIndex)
        return table;
    const std::string found = alias + "_found";
    return "json_each(" + bind(m_strCandidates) + ") AS " + found + " CROSS JOIN " + table + " ON " + alias +
           ".rowid = " + found + ".value";
}

std::string CTextMatch::Condition(const std::string& alias, const BindParamFn& bind) const
{
    const std::string like = bind(LikeContains(m_strText)) + " ESCAPE '\\'";
    std::string condition;
    for (const std::string& column : m_columns)
        condition += (condition.empty() ? "(" : " OR ") + alias + "." + column + " LIKE " + like;
    return condition + ")";
}

std::string CTextMatch::Filter(const std::string& alias, const BindParamFn& bind) const
{
    if (!m_bUsesIndex)
        return Condition(alias, bind);
    return "(" + alias + ".rowid IN (SELECT value FROM json_each(" + bind(m_strCandidates) + ")) AND " +
           Condition(alias, bind) + ")";
}
