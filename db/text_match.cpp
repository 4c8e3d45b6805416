#include "text_match.h"

#include "CQDBManager.h"
#include "sql_like.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The bounds of the candidate count up to which the index leads. Reading a
// candidate costs about as much as testing a few rows in list order, so a
// statement that needs n matching rows of a table of N rows does better
// through the index while the candidates stay below about sqrt(n * N).
constexpr double kMinCandidates = 2000;
constexpr double kMaxCandidates = 50000;

// A two-character text is looked up as every trigram that begins with it,
// each read from the index's vocabulary by a seek of its own (a few tenths
// of a millisecond in a history of a million messages). A text followed by
// more different characters than this is in so many rows that reading the
// table in list order finds its rows sooner.
constexpr size_t kMaxTrigramsOfTwoCharacters = 128;

// The largest character, after which no longer text of the same beginning
// sorts.
const char kLastCharacter[] = "\xF4\x8F\xBF\xBF";

size_t CharacterCount(const std::string& text)
{
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Characters whose form in the index is known here: ASCII (letters in lower
// case, as the index folds them) and Hangul and CJK, which have no case. The
// index folds other letters too (Ä to ä, full-width letters), by tables of
// its own: a text with one of them is not looked up by its beginning.
bool HasNoOtherCase(char32_t c)
{
    return c < 0x80 || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

// The character that begins at text[i] and its length in bytes; a length
// of 0 where no character of UTF-8 begins.
std::pair<char32_t, size_t> CharacterAt(const std::string& text, size_t i)
{
    if (i >= text.size())
        return {0, 0};
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80            ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || i + length > text.size())
        return {0, 0};
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (next & 0x3F);
    }
    return {c, length};
}

std::string Utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The text as the index holds it, or nothing when that is not known here.
std::optional<std::string> AsIndexed(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] = CharacterAt(text, i);
        if (length == 0 || !HasNoOtherCase(c))
            return std::nullopt;
        out += c >= 'A' && c <= 'Z' ? std::string(1, static_cast<char>(c + ('a' - 'A'))) : text.substr(i, length);
        i += length;
    }
    return out;
}

// The first text after every trigram that is beginning followed by the
// last character of trigram: beginning followed by the next character.
// Empty when no character follows; nothing when the trigram does not end
// in one character.
std::optional<std::string> FirstAfter(const std::string& beginning, const std::string& trigram)
{
    const auto [c, length] = CharacterAt(trigram, beginning.size());
    if (length == 0 || beginning.size() + length != trigram.size())
        return std::nullopt;
    if (c >= 0x10FFFF)
        return "";
    return beginning + Utf8Of(c + 1 == 0xD800 ? 0xE000 : c + 1);
}

// A phrase of the query language: the text between double quotes, its own
// double quotes doubled.
std::string Phrase(const std::string& text)
{
    std::string phrase = "\"";
    for (const char c : text) {
        phrase += c;
        if (c == '"')
            phrase += '"';
    }
    return phrase + "\"";
}

// The query language's limit to some of the index's columns, or nothing
// for all of them.
std::string ColumnFilter(const std::vector<std::string>& columns, const std::vector<std::string>& all)
{
    if (columns.size() == all.size())
        return "";
    std::string filter = "{";
    for (const std::string& column : columns)
        filter += (filter.size() > 1 ? " " : "") + column;
    return filter + "} : ";
}

// The index's trigrams that begin with the two characters (as the index
// holds them), read from its vocabulary one after the next. False when they
// could not be read or are too many.
bool TrigramsBeginningWith(CQDBManager& db, const TextIndexLayout& layout, const std::string& beginning,
                           std::vector<std::string>& trigrams)
{
    // The vocabulary is seen through a table of the connection's own
    // (temp): nothing is added to the file.
    const std::string vocabulary = "temp." + layout.strIndex + "_terms";
    if (!db.ExecQuery("CREATE VIRTUAL TABLE IF NOT EXISTS " + vocabulary + " USING fts5vocab(main, " +
                      layout.strIndex + ", 'instance')"))
        return false;
    // Each read seeks the next trigram from the first text after the last
    // one found: the vocabulary lists every occurrence, and stepping over a
    // common trigram's occurrences costs as much as reading them.
    const std::string sql = "SELECT term FROM " + vocabulary + " WHERE term >= ? AND term <= ? LIMIT 1";
    const std::string last = beginning + kLastCharacter;
    std::string from = beginning;
    try {
        while (!from.empty()) {
            CppSQLite3Query q;
            if (!db.ExecSelect(q, sql, {from, last}))
                return false;
            if (q.eof())
                return true;
            if (trigrams.size() == kMaxTrigramsOfTwoCharacters)
                return false;
            trigrams.push_back(q.getStringField(0));
            const std::optional<std::string> next = FirstAfter(beginning, trigrams.back());
            if (!next)
                return false;
            from = *next;
        }
        return true;
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("CTextMatch ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        return false;
    }
}

// The connection keeps the rows of its last few scans (a statement may
// search two tables at once) in temp tables of its own: nothing is added to
// the file.
constexpr int kKeptScans = 4;

bool MakeScanTables(CQDBManager& db)
{
    return db.ExecQuery("CREATE TEMP TABLE IF NOT EXISTS text_scan_rows(scan INTEGER, id INTEGER, PRIMARY KEY(scan, "
                        "id)) WITHOUT ROWID") &&
           db.ExecQuery("CREATE TEMP TABLE IF NOT EXISTS text_scans(scan INTEGER PRIMARY KEY, what TEXT, version "
                        "INTEGER, changes INTEGER, found INTEGER)");
}

// The rows of the table whose columns contain the text, found by one scan
// and kept while nothing changed in the file (no commit of another
// connection, no change of this one's): the kept scan's number and its row
// count, or nothing when the connection could not keep them. The scan stops
// past kMaxCandidates rows (then it keeps none and says kMaxCandidates + 1):
// a text in so many rows is found sooner by reading the table in the list's
// order, and cheaply counted there.
std::optional<std::pair<int64_t, int64_t>> ScannedRows(CQDBManager& db, const TextIndexLayout& layout,
                                                       const std::vector<std::string>& columns,
                                                       const std::string& text)
{
    if (!MakeScanTables(db))
        return std::nullopt;
    std::string what = layout.strTable;
    for (const std::string& column : columns)
        what += "\x1f" + column;
    what += "\x1e" + text;
    int64_t version = 0;
    if (db.GetInt64_ByQuery("PRAGMA data_version", {}, &version) != DBRET_OK)
        return std::nullopt;
    {
        CppSQLite3Query q;
        if (!db.ExecSelect(q, "SELECT scan, found FROM temp.text_scans WHERE what = ? AND version = ? AND changes = "
                              "total_changes()",
                           {what, version}))
            return std::nullopt;
        try {
            if (!q.eof())
                return std::make_pair(q.getInt64Field(0), q.getInt64Field(1));
        } catch (const CppSQLite3Exception& e) {
            db.WriteLog("CTextMatch ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
            return std::nullopt;
        }
    }
    // Scans of an older state of the file and the oldest beyond the kept
    // few go; a scan is listed only once its rows are whole.
    if (!db.ExecQuery("DELETE FROM temp.text_scans WHERE version != ?1 OR changes != total_changes() OR what = ?2 OR "
                      "scan NOT IN (SELECT scan FROM temp.text_scans ORDER BY scan DESC LIMIT ?3)",
                      {version, what, int64_t{kKeptScans - 1}}) ||
        !db.ExecQuery("DELETE FROM temp.text_scan_rows WHERE scan NOT IN (SELECT scan FROM temp.text_scans)"))
        return std::nullopt;
    int64_t scan = 0;
    if (db.GetInt64_ByQuery("SELECT COALESCE(MAX(scan), 0) + 1 FROM (SELECT scan FROM temp.text_scans UNION ALL "
                            "SELECT scan FROM temp.text_scan_rows)",
                            {}, &scan) != DBRET_OK)
        return std::nullopt;
    std::string condition;
    for (const std::string& column : columns)
        condition += (condition.empty() ? "" : " OR ") + column + " LIKE ?2 ESCAPE '\\'";
    const auto most = static_cast<int64_t>(kMaxCandidates);
    if (!db.ExecQuery("INSERT INTO temp.text_scan_rows(scan, id) SELECT ?1, rowid FROM main." + layout.strTable +
                          " WHERE " + condition + " LIMIT ?3",
                      {scan, LikeContains(text), most + 1}))
        return std::nullopt;
    int64_t found = 0;
    if (db.GetInt64_ByQuery("SELECT COUNT(*) FROM temp.text_scan_rows WHERE scan = ?", {scan}, &found) != DBRET_OK)
        return std::nullopt;
    if (found > most && !db.ExecQuery("DELETE FROM temp.text_scan_rows WHERE scan = ?", {scan}))
        return std::nullopt;
    // The listing is itself a change of the connection's: the state it
    // holds is the one after it.
    if (!db.ExecQuery("INSERT INTO temp.text_scans(scan, what, version, changes, found) VALUES(?1, ?2, ?3, "
                      "total_changes() + 1, ?4)",
                      {scan, what, version, found}))
        return std::nullopt;
    return std::make_pair(scan, found);
}

// How many candidates a statement that needs nNeededRows matching rows in
// its order reads at most before reading the table in that order does
// better; nothing when the table's size is unknown.
std::optional<int64_t> CandidateCap(CQDBManager& db, const TextIndexLayout& layout, int nNeededRows)
{
    if (nNeededRows <= 0)
        return static_cast<int64_t>(kMaxCandidates);
    int64_t nRows = 0;
    if (db.GetInt64_ByQuery("SELECT MAX(rowid) FROM " + layout.strTable, {}, &nRows) != DBRET_OK || nRows < 1)
        return std::nullopt;
    const double needed = std::min<double>(nNeededRows, static_cast<double>(nRows));
    return static_cast<int64_t>(
        std::clamp(std::sqrt(needed * static_cast<double>(nRows)), kMinCandidates, kMaxCandidates));
}

}  // namespace

bool CTextMatch::IndexCanServe(const std::string& text)
{
    const size_t n = CharacterCount(text);
    return n >= 3 || (n == 2 && AsIndexed(text).has_value());
}

std::string CTextMatch::MatchExpression(const std::vector<std::string>& columns, const std::vector<std::string>& all,
                                        const std::string& text)
{
    return ColumnFilter(columns, all) + Phrase(text);
}

std::string CTextMatch::AnyOfExpression(const std::vector<std::string>& columns, const std::vector<std::string>& all,
                                        const std::vector<std::string>& trigrams)
{
    std::string any;
    for (const std::string& trigram : trigrams)
        any += (any.empty() ? "(" : " OR ") + Phrase(trigram);
    return ColumnFilter(columns, all) + any + ")";
}

CTextMatch::CTextMatch(CQDBManager& db, TextIndexTable table, std::vector<std::string> columns, std::string text,
                       int nNeededRows, TextScan scan)
    : m_spec(TextIndexOf(table)), m_columns(std::move(columns)), m_strText(std::move(text))
{
    if (!IndexCanServe(m_strText) || !HasTextIndex(db, table)) {
        // The scan waits for a statement that reads the table through the
        // match (From): one that reaches the rows its own way tests only
        // those.
        if (scan == TextScan::SharedByCountAndPages && !m_strText.empty())
            m_pScanDb = &db;
        m_nNeededRows = nNeededRows;
        return;
    }
    std::string expression;
    if (CharacterCount(m_strText) >= 3) {
        expression = MatchExpression(m_columns, m_spec.columns, m_strText);
    } else {
        // Every two characters of an indexed text begin one of its trigrams
        // (the last two with the mark the index puts after each text).
        std::vector<std::string> trigrams;
        if (!TrigramsBeginningWith(db, m_spec, *AsIndexed(m_strText), trigrams))
            return;
        if (trigrams.empty()) {
            m_bUsesIndex = true;
            m_strCandidates = "[]";
            return;
        }
        expression = AnyOfExpression(m_columns, m_spec.columns, trigrams);
    }
    // A statement that reads every matching row goes through the index
    // unless the text is in a great many rows; one that reads the first few
    // weighs them against the table's size.
    const std::optional<int64_t> capOrNone = CandidateCap(db, m_spec, nNeededRows);
    if (!capOrNone)
        return;
    const int64_t cap = *capOrNone;

    CppSQLite3Query q;
    const std::string sql = "SELECT rowid FROM " + m_spec.strIndex + " WHERE " + m_spec.strIndex + " MATCH ? LIMIT ?";
    if (!db.ExecSelect(q, sql, {expression, cap}))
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
    const std::string found = alias + "_found";
    if (m_pScanDb) {
        CQDBManager& db = *m_pScanDb;
        m_pScanDb = nullptr;
        // A statement reads the rows found, unless it needs the first few
        // of so many that the table in its order holds them sooner (or
        // the scan stopped).
        if (const auto scanned = ScannedRows(db, m_spec, m_columns, m_strText)) {
            const std::optional<int64_t> cap = CandidateCap(db, m_spec, m_nNeededRows);
            if (cap && scanned->second < *cap)
                m_nScan = scanned->first;
        }
    }
    if (m_nScan > 0) {
        m_strScanAlias = alias;
        return "(SELECT id AS value FROM temp.text_scan_rows WHERE scan = " + bind(m_nScan) + ") AS " + found +
               " CROSS JOIN " + table + " ON " + alias + ".rowid = " + found + ".value";
    }
    if (!m_bUsesIndex)
        return table;
    return "json_each(" + bind(m_strCandidates) + ") AS " + found + " CROSS JOIN " + table + " ON " + alias +
           ".rowid = " + found + ".value";
}

std::string CTextMatch::Condition(const std::string& alias, const BindParamFn& bind) const
{
    // The scanned rows are exactly the rows that contain the text, in the
    // file as it is: they need no second test.
    if (m_nScan > 0 && alias == m_strScanAlias)
        return "1";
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

bool TextSearchScans(CQDBManager& db, TextIndexTable table, const std::string& text)
{
    return !text.empty() && (!CTextMatch::IndexCanServe(text) || !HasTextIndex(db, table));
}

std::vector<KeptTextScan> KeptTextScansOf(CQDBManager& db)
{
    std::vector<KeptTextScan> scans;
    int64_t version = 0;
    if (!MakeScanTables(db) || db.GetInt64_ByQuery("PRAGMA data_version", {}, &version) != DBRET_OK)
        return scans;
    CppSQLite3Query q;
    if (!db.ExecSelect(q,
                       "SELECT s.what, s.found, (SELECT json_group_array(id) FROM temp.text_scan_rows r WHERE r.scan = "
                       "s.scan) FROM temp.text_scans s WHERE s.version = ? AND s.changes = total_changes() ORDER BY "
                       "s.scan",
                       {version}))
        return scans;
    try {
        for (; !q.eof(); q.nextRow()) {
            KeptTextScan scan{q.getStringField(0), q.getInt64Field(1), q.getStringField(2)};
            scans.push_back(std::move(scan));
        }
    } catch (const CppSQLite3Exception& e) {
        db.WriteLog("CTextMatch ERROR. eNo=%d, eMsg=%s", e.errorCode(), e.errorMessage());
        scans.clear();
    }
    return scans;
}

bool KeepTextScans(CQDBManager& db, const std::vector<KeptTextScan>& scans)
{
    if (scans.empty())
        return true;
    if (!MakeScanTables(db))
        return false;
    for (const KeptTextScan& scan : scans) {
        if (!db.ExecQuery("DELETE FROM temp.text_scans WHERE what = ?", {scan.strWhat}))
            return false;
    }
    const auto n = static_cast<int64_t>(scans.size());
    int64_t version = 0;
    int64_t first = 0;
    if (db.GetInt64_ByQuery("PRAGMA data_version", {}, &version) != DBRET_OK ||
        !db.ExecQuery("DELETE FROM temp.text_scans WHERE version != ?1 OR changes != total_changes() OR scan NOT IN "
                      "(SELECT scan FROM temp.text_scans ORDER BY scan DESC LIMIT ?2)",
                      {version, std::max<int64_t>(0, int64_t{kKeptScans} - n)}) ||
        !db.ExecQuery("DELETE FROM temp.text_scan_rows WHERE scan NOT IN (SELECT scan FROM temp.text_scans)") ||
        db.GetInt64_ByQuery("SELECT COALESCE(MAX(scan), 0) + 1 FROM (SELECT scan FROM temp.text_scans UNION ALL "
                            "SELECT scan FROM temp.text_scan_rows)",
                            {}, &first) != DBRET_OK)
        return false;
    for (int64_t i = 0; i < n; ++i) {
        const KeptTextScan& scan = scans[static_cast<size_t>(i)];
        if (!db.ExecQuery("INSERT INTO temp.text_scan_rows(scan, id) SELECT ?1, value FROM json_each(?2)",
                          {first + i, scan.strIds}) ||
            !db.ExecQuery("INSERT INTO temp.text_scans(scan, what, version, changes, found) VALUES(?1, ?2, ?3, 0, ?4)",
                          {first + i, scan.strWhat, version, scan.nFound}))
            return false;
    }
    // One statement marks them all: the state each holds is the one after
    // it.
    return db.ExecQuery("UPDATE temp.text_scans SET changes = total_changes() + ?1 WHERE scan >= ?2",
                        {n, first});
}
