// One text search over some of the searched columns of one table, as a
// piece of a statement. It finds exactly the rows that LIKE '%text%' ESCAPE
// '\' finds in one of the columns: ASCII letters without regard to case,
// every other character as it is, % and _ as themselves.
//
// When the table's trigram index exists and can serve the text, the index
// names the candidate rows and the statement reads only those (each checked
// against LIKE, so the answer is LIKE's to the row). A text of three
// characters or more is looked up as a phrase; one of two characters as any
// of the trigrams that begin with it. When the text matches so many rows
// that reading the table in its list order finds the needed rows sooner, or
// the index cannot serve the text (one character), the statement reads the
// table in its order and tests each row by LIKE.
//
// For a paged list, a text the index cannot serve (one character, two the
// index holds in a form not known here, any text while the index is being
// built) is found by one LIKE scan of the table, whose rows the connection
// keeps while the file is unchanged: the list's count and its pages read
// those rows rather than scan the table again each (a page that needs the
// first few of a great many still reads the table in its order, which
// finds them sooner).
#pragma once

#include "db_value.h"
#include "text_index.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQDBManager;

// Binds a value to the statement being built and returns its placeholder
// ("?N").
using BindParamFn = std::function<std::string(DbValue)>;

enum class TextScan {
    PerStatement,           // a statement read once
    SharedByCountAndPages,  // a paged list's count and pages, read in turn
};

class CTextMatch {
public:
    // columns: the searched columns, all among the index's. nNeededRows:
    // how many matching rows the statement reads at most in its order (a
    // page's last row, a count's limit); 0 or less for all of them.
    CTextMatch(CQDBManager& db, TextIndexTable table, std::vector<std::string> columns, std::string text,
               int nNeededRows, TextScan scan = TextScan::PerStatement);

    bool UsesIndex() const { return m_bUsesIndex; }
    // Whether the statement From made reads the rows one scan of the table
    // found.
    bool UsesScannedRows() const { return m_nScan > 0; }
    // The number of candidate rows the index named (0 when not used).
    size_t CandidateCount() const { return m_nCandidates; }

    // The FROM item that brings the table in under alias (its own name for
    // an unaliased table): the table itself, or the index's candidates
    // joined to it. It binds before the WHERE clause's values.
    std::string From(const std::string& alias, const BindParamFn& bind) const;
    // The condition that one of the columns of the row under alias
    // contains the text.
    std::string Condition(const std::string& alias, const BindParamFn& bind) const;
    // The same condition for a statement that reaches the table's rows its
    // own way (through another table, in a date range): the candidates
    // only narrow it.
    std::string Filter(const std::string& alias, const BindParamFn& bind) const;

    // Trigram indexes serve texts of three characters or more, and texts of
    // two whose every character the index holds in a form known here.
    static bool IndexCanServe(const std::string& text);
    // The FTS5 query that finds the text as a phrase in the columns.
    static std::string MatchExpression(const std::vector<std::string>& columns, const std::vector<std::string>& all,
                                       const std::string& text);
    // The FTS5 query that finds any of the trigrams in the columns.
    static std::string AnyOfExpression(const std::vector<std::string>& columns, const std::vector<std::string>& all,
                                       const std::vector<std::string>& trigrams);

private:
    const TextIndexLayout& m_spec;
    std::vector<std::string> m_columns;
    std::string m_strText;
    bool m_bUsesIndex = false;
    size_t m_nCandidates = 0;
    std::string m_strCandidates;  // a JSON array of the candidates' rowids
    int m_nNeededRows = 0;
    // Set while a scan may serve the text, until From asks for it.
    mutable CQDBManager* m_pScanDb = nullptr;
    mutable int64_t m_nScan = 0;  // the connection's kept scan From reads, or 0
    mutable std::string m_strScanAlias;
};

// Whether a paged list's search for text in the table is found by one scan
// of the table (the index cannot serve the text, or is being built).
bool TextSearchScans(CQDBManager& db, TextIndexTable table, const std::string& text);

// The rows a scan found, handed from the connection that made it to
// another: ids a JSON array (empty when the scan stopped at its limit).
struct KeptTextScan {
    std::string strWhat;
    int64_t nFound = 0;
    std::string strIds;
};

// The scans the connection keeps for the file as it is now.
std::vector<KeptTextScan> KeptTextScansOf(CQDBManager& db);
// Keeps scans another connection made as this connection's own, for the
// file as this connection sees it now: the caller knows that nothing it
// holds changed since they were made. False when they could not be kept.
bool KeepTextScans(CQDBManager& db, const std::vector<KeptTextScan>& scans);
