// The trigram indexes behind the text searches: every search finds through
// the index exactly what it finds by LIKE, on Korean, mixed and special
// texts; a file without the indexes searches by LIKE and gets them at the
// upgrade, built from its stored rows; the triggers keep them in step.
#include "db_fixture.h"

#include "schema_upgrade.h"
#include "text_index.h"
#include "text_index_builder.h"
#include "text_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const char kUser[] = "user01";

// Texts of every kind a search meets: Korean, both letter cases, the LIKE
// wildcards and its escape, quotes, letters outside ASCII that LIKE does not
// fold (but the index does), full-width letters, runs of blanks.
const std::vector<std::string> kTexts = {
    "안녕하세요 고객님, 주문하신 상품이 발송되었습니다",
    "HELLO World 배송 안내",
    "hello world 배송안내",
    "100% 할인 쿠폰",
    "a_b 테스트 문자",
    "axb 테스트 문자",
    "it's 'quoted' 문자",
    "\"큰따옴표\" 안의 글",
    "ÄÖÜ 대문자",
    "äöü 소문자",
    "ＡＢＣ 전각 ABC",
    "Straße STRASSE",
    "back\\slash 문자",
    "두  칸   띄움",
    "고객님 예약 문자입니다",
    "",
    "회의",
    "OK",
    "내일 회의",
};

// Each keyword is searched twice, by LIKE and then with the indexes in place. Some, such as a
// single character, are too short for a trigram index and go by LIKE both times; they stay in the
// list to show that this choice changes no answer. Keywords such as zzzz are in no text and must
// find nothing either way.
const std::vector<std::string> kKeywords = {
    "고객",  "고객님", "안녕하세요 고객님", "hello", "HELLO",  "lO wOr", "배송 안내", "100%", "%",   "0%",
    "_",     "a_b",    "a%b",               "a\\b",  "k\\s",   "'",      "it's",      "'quoted'", "\"큰", "옴표\" 안",
    "äöü",   "ÄÖÜ",    "äÖü",               "ａｂｃ", "ＡＢＣ", "abc",    "straße",    "STRASSE",  "ß",   "  ",
    "   띄", "하",     "하세",              "x",     "문자",   "zzzz",   "010",       "0212",     "3456", "김영",
    // Two characters: at a text's end, a whole text, letter cases, the
    // wildcards, quotes, letters the index folds and LIKE does not, numbers.
    "니다",  "안내",   "쿠폰",              "회의",  "OK",     "ok",     "oK",        "wO",       "LD",   "% ",
    "a_",    "_b",     "\\s",              "k\\",   "'q",     "s'",     "표\"",      "큰\"",     "ÄÖ",   "äö",
    "Äö",    "ＡＢ",   "ａｂ",              "ße",    "SS",     " 띄",    "01",        "78",       "영수", "ng",
    "님,",   "e ",     "자입",              "　",    "\t ",    "zz",
};

// The stored rows: one message, blocked message, call, memo and address
// entry per text, with names and numbers that the searches also look in.
void Seed(CQDBManager& db)
{
    ASSERT_TRUE(db.ExecQuery("BEGIN"));
    for (size_t i = 0; i < kTexts.size(); ++i) {
        // Text i becomes message, blocked message, call and address entry 1000 + i, and memo
        // 500001 + i. The tests name rows by these numbers, so "100% 할인 쿠폰", text 3, is message
        // 1003. A text inserted in the middle of kTexts moves all the numbers after it; new ones
        // belong at the end.
        const int64_t no = 1000 + static_cast<int64_t>(i);
        const std::string peer = "0101234" + std::to_string(5000 + i);
        const std::string name = i % 3 == 0 ? "김영수" : i % 3 == 1 ? "HONG Gil" : "";
        CSmsLogTbData sms;
        sms.m_llSmsLogNo = no;
        // Odd rows have direction 1 and the peer as callee, even rows direction 2 and the peer as
        // caller. Row 1 goes from 0212345678 to 01012345001, row 2 from 01012345002 to 0212345678.
        sms.m_nSmsDirect = i % 2 ? 1 : 2;
        // The remainder keeps the day to one digit, from 1 to 9. Rows nine apart share a time,
        // such as 1000, 1009 and 1018 on the first of March, so comparing answers in order also
        // compares how a search arranges rows of equal time.
        sms.m_strSmsTime = "2026-03-0" + std::to_string(1 + i % 9) + " 10:00:00";
        sms.m_strReserveTime = sms.m_strSmsTime;
        sms.m_strCallerPhone = sms.m_nSmsDirect == 1 ? "0212345678" : peer;
        sms.m_strCalleePhone = sms.m_nSmsDirect == 1 ? peer : "0212345678";
        sms.m_strReplyPhone = peer;
        sms.m_nSmsType = 1;
        sms.m_strMessage = kTexts[i];
        sms.m_nSmsKind = sms.m_nSmsDirect == 1 ? 2 : 3;
        sms.m_strPeerName = name;
        ASSERT_EQ(db.SmsLog_Add(sms), DBRET_OK);
        // The same record goes into the table of blocked messages under the same number, so both
        // tables can be searched for the same texts.
        sms.m_nBlock = 1;
        ASSERT_EQ(db.SmsBlockedLog_Add(sms), DBRET_OK);

        CCallLogTbData call;
        call.m_llCallLogNo = no;
        call.m_nCallDirect = sms.m_nSmsDirect;
        call.m_strCallTime = sms.m_strSmsTime;
        call.m_strCallerPhone = sms.m_strCallerPhone;
        call.m_strCalleePhone = sms.m_strCalleePhone;
        call.m_nCallKind = call.m_nCallDirect == 1 ? 2 : 3;
        // A call has no message, so its peer name carries the text here. That puts every kind of
        // text into the calls' searches as well.
        call.m_strPeerName = kTexts[i];
        ASSERT_EQ(db.CallLog_Add(call), DBRET_OK);

        CCallMemoTbData memo;
        memo.m_llCallMemoNo = 500001 + static_cast<int64_t>(i);
        memo.m_nMemoType = 1 + static_cast<int>(i % 2);
        memo.m_strCallTitle = name;
        memo.m_strPeerPhone = peer;
        // Every fourth memo has the next text as its title, so title and body differ: memo 500001
        // has text 0 in its body and text 1 as its title. The remainder keeps the index inside the
        // list whatever its length.
        memo.m_strMemoTitle = i % 4 == 0 ? kTexts[(i + 1) % kTexts.size()] : "";
        memo.m_strMemo = kTexts[i];
        // Only the memos of odd rows name their call; the others carry 0. The call is told its
        // memo's number for every row all the same, a few lines below.
        memo.m_llCallLogNo = i % 2 ? no : 0;
        memo.m_strInsTime = sms.m_strSmsTime;
        memo.m_strModTime = sms.m_strSmsTime;
        ASSERT_EQ(db.CallMemo_Add(memo), DBRET_OK);
        db.CallLog_Mod_CallMemoNo(no, memo.m_llCallMemoNo);

        CAddressTbData entry;
        entry.m_nAgType = 1;
        entry.m_llAgNo = 0;
        entry.m_llArNo = no;
        entry.m_strArName = kTexts[i];
        entry.m_strMobilePhone = peer;
        entry.m_strCompany = name;
        entry.m_strTeam = i % 2 ? "영업팀" : "";
        ASSERT_EQ(db.Address_Add(entry), DBRET_OK);
    }
    ASSERT_TRUE(db.ExecQuery("COMMIT"));
}

// Reduces a list of records to their numbers and keeps the order, so two answers are equal only if
// they have the same rows in the same sequence. The caller passes the key as a function because
// each record type names its number differently.
template <class List, class Key> std::vector<int64_t> Numbers(const List& list, Key key)
{
    std::vector<int64_t> out;
    for (const auto& record : list.m_listData)
        out.push_back(key(*record));
    return out;
}

// What every search of the program answers for a keyword, in its order.
std::map<std::string, std::vector<int64_t>> SearchAll(CQDBManager& db, const std::string& keyword)
{
    // Every answer is a list of numbers under the search's label, and a count or return code is a
    // list of one. A whole set of answers can thus be compared label by label without regard to
    // what kind of search gave it.
    std::map<std::string, std::vector<int64_t>> out;
    const auto sms = [](const CSmsLogTbData& r) { return r.m_llSmsLogNo; };
    const auto call = [](const CCallLogTbData& r) { return r.m_llCallLogNo; };
    const auto memo = [](const CCallMemoTbData& r) { return r.m_llCallMemoNo; };
    const auto entry = [](const CAddressTbData& r) { return r.m_llArNo; };
    {
        CSmsLogTbDataList list;
        db.SmsLog_GetList_BySmsKind("", 0, keyword, list);
        out["sms kind list"] = Numbers(list, sms);
    }
    {
        CSmsLogTbDataList list;
        db.SmsLog_SearchList("0212345678", 2, keyword, list);
        out["sms search, a line"] = Numbers(list, sms);
    }
    {
        CSmsLogTbDataList list;
        db.SmsLog_GetList_ByLogKind_ForReserve("", 0, keyword, list);
        out["sms grouped"] = Numbers(list, sms);
    }
    {
        CSmsLogTbDataList page;
        db.SmsLog_GetPage({"", 0, keyword, true, true}, 2, 3, page);
        out["sms page"] = Numbers(page, sms);
        int count = -1;
        db.SmsLog_CountUpTo({"", 0, keyword, true, true}, 0, count);
        out["sms count"] = {count};
    }
    {
        CSmsLogTbDataList list;
        db.SmsBlockedLog_GetList("", keyword, list);
        out["blocked"] = Numbers(list, sms);
        int count = -1;
        // Seven of the texts contain "문자", more than the limit of 3, so the keywords include one
        // that has more matches than the count is asked for.
        db.SmsBlockedLog_CountUpTo("", keyword, 3, count);
        out["blocked count up to 3"] = {count};
    }
    {
        CSmsLogTbDataList list;
        // This is the peer number of row 2 alone, so the keyword is looked for within the
        // conversation of message 1002.
        db.SmsLog_GetList_ByPeerPhone("", "01012345002", keyword, list);
        out["conversation"] = Numbers(list, sms);
    }
    {
        CCallLogTbDataList list;
        db.CallLog_SearchList("", 0, keyword, 0, list);
        out["calls"] = Numbers(list, call);
        CCallLogTbDataList page;
        db.CallLog_GetPage_ByLogKind({"", 0, keyword, false, 0}, 1, 4, page);
        out["calls page"] = Numbers(page, call);
        int count = -1;
        db.CallLog_CountUpTo_ByLogKind({"", 2, keyword, true, 0}, 0, count);
        out["incoming calls count"] = {count};
    }
    {
        CCallLogTbDataList list;
        // The range covers all the days Seed uses, the first to the ninth of March, so the dates
        // exclude no row and the answer depends on the keyword. The keyword goes in as the third
        // argument here and as the last one in the call below, which searches by memo.
        db.CallLog_GetList_ByLogKindWithDateAndMemo("", 0, keyword, "2026-03-01", "2026-03-31", "", list);
        out["calls by number"] = Numbers(list, call);
        CCallLogTbDataList byMemo;
        db.CallLog_GetList_ByLogKindWithDateAndMemo("", 0, "", "2026-03-01", "2026-03-31", keyword, byMemo);
        out["calls by memo"] = Numbers(byMemo, call);
    }
    {
        CCallMemoTbDataList list;
        db.CallMemo_SearchList(0, keyword, 0, 0, list);
        out["memos"] = Numbers(list, memo);
        CCallMemoTbDataList page;
        db.CallMemo_GetPage({2, 0, 0, true, keyword}, 0, 2, page);
        out["shared memos page"] = Numbers(page, memo);
    }
    {
        CAddressTbDataList list;
        db.Address_SearchList(1, 0, keyword, list);
        out["address group"] = Numbers(list, entry);
        CAddressbookTreeInfo tree;
        out["address tree result"] = {db.Addressbook_GetRoot_BySearch(1, keyword, "R", &tree)};
        // The tree may come back without an address list. That is recorded as an empty list, so it
        // compares equal to an answer that has a list with nothing in it.
        out["address tree entries"] =
            tree.m_pAddressList ? Numbers(*tree.m_pAddressList, entry) : std::vector<int64_t>{};
    }
    return out;
}

class TextIndexTest : public DbFolderTest {};

// Whether each index holds exactly the entries of its table's rows, made
// from the rows' texts as they are now: the index against one built afresh
// from the table, trigram by trigram, row, column and place. An entry
// removed with texts it was not made from leaves trigrams behind.
void ExpectIndexesMatchTheirTables(CQDBManager& db)
{
    for (const TextIndexLayout& layout : TextIndexLayouts()) {
        ASSERT_TRUE(HasTextIndex(db, layout.table)) << layout.strTable;
        EXPECT_FALSE(IsTextIndexBeingBuilt(db, layout.table)) << layout.strTable;
        EXPECT_TRUE(db.ExecQuery("INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ") VALUES('integrity-check')"))
            << layout.strTable;
        // Both start at -1, so a query that stored no result cannot pass for zero. FTS5 keeps one
        // _docsize row for each indexed document, which tells what the index itself holds; rowids
        // selected from an index over an external table would come from that table.
        int missing = -1, stale = -1;
        ASSERT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM " + layout.strTable + " WHERE rowid NOT IN (SELECT id FROM " +
                                          layout.strIndex + "_docsize)",
                                      &missing),
                  DBRET_OK);
        ASSERT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM " + layout.strIndex + "_docsize WHERE id NOT IN (SELECT rowid "
                                      "FROM " + layout.strTable + ")",
                                      &stale),
                  DBRET_OK);
        EXPECT_EQ(missing, 0) << layout.strTable;
        EXPECT_EQ(stale, 0) << layout.strTable;

        // The joined names serve as the declaration of the fresh index and as the target of its
        // INSERT. They follow the layout's order, and the values from TextIndexEntryValues must
        // come in that same order, or texts would land under the wrong column and every entry
        // would seem to differ.
        std::string columns;
        for (const std::string& column : layout.columns)
            columns += (columns.empty() ? "" : ", ") + column;
        // With empty content the fresh index keeps only its terms and no copy of the texts, which
        // is all the comparison reads. Its tokenizer has to fold letters as the kept index does; a
        // different setting would give different terms for the same text.
        ASSERT_TRUE(db.ExecQuery("CREATE VIRTUAL TABLE temp.afresh USING fts5(" + columns +
                                 ", content='', tokenize='trigram case_sensitive 0')"));
        ASSERT_TRUE(db.ExecQuery("INSERT INTO temp.afresh(rowid, " + columns + ") SELECT rowid, " +
                                 TextIndexEntryValues(layout, "") + " FROM " + layout.strTable));
        // The instance form lists one row for each occurrence of a term, with its document, column
        // and place. A trigram that is present but in the wrong column or position therefore shows
        // up too. The schema is named because this index lives in temp and the kept one in main.
        ASSERT_TRUE(db.ExecQuery("CREATE VIRTUAL TABLE temp.afresh_terms USING fts5vocab(temp, afresh, 'instance')"));
        ASSERT_TRUE(db.ExecQuery("CREATE VIRTUAL TABLE temp.kept_terms USING fts5vocab(main, " + layout.strIndex +
                                 ", 'instance')"));
        int entries = 0, differing = -1;
        ASSERT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM temp.kept_terms", &entries), DBRET_OK);
        // Counts the occurrences found on one side only: first those in the kept index but not in
        // the fresh one, such as trigrams of a text since changed, then those the kept index
        // lacks. Each EXCEPT sits in a SELECT of its own because SQLite works through compound
        // operators from left to right; without that, the last EXCEPT would apply to the union of
        // everything before it.
        ASSERT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM (SELECT * FROM (SELECT term, doc, col, offset FROM "
                                      "temp.kept_terms EXCEPT SELECT term, doc, col, offset FROM temp.afresh_terms) "
                                      "UNION ALL SELECT * FROM (SELECT term, doc, col, offset FROM temp.afresh_terms "
                                      "EXCEPT SELECT term, doc, col, offset FROM temp.kept_terms))",
                                      &differing),
                  DBRET_OK);
        // Two empty indexes would differ in nothing, so the kept one must hold entries for the
        // next check to mean something.
        EXPECT_GT(entries, 0) << layout.strTable;
        EXPECT_EQ(differing, 0) << layout.strTable;
        // The names are used again for the next table, so they have to be free. The two vocabulary
        // tables go before the index that one of them reads.
        for (const char* name : {"temp.kept_terms", "temp.afresh_terms", "temp.afresh"})
            ASSERT_TRUE(db.ExecQuery(std::string("DROP TABLE ") + name));
    }
}

} // namespace

TEST_F(TextIndexTest, EverySearchFindsThroughTheIndexWhatLikeFinds)
{
    CQDBManager db;
    OpenCurrent(db, kUser);
    Seed(db);
    // The first pass has to run without indexes. If one were there already, the test would compare
    // the index with itself.
    for (const TextIndexLayout& layout : TextIndexLayouts())
        EXPECT_FALSE(HasTextIndex(db, layout.table)) << layout.strTable;

    // A file without the indexes searches by LIKE: what the searches have
    // always answered.
    std::map<std::string, std::map<std::string, std::vector<int64_t>>> byLike;
    for (const std::string& keyword : kKeywords)
        byLike[keyword] = SearchAll(db, keyword);

    // The answers are not empty ones: each kind of text is found where it is.
    struct Expected {
        std::string keyword;
        std::vector<int64_t> messages;
    };
    // The messages follow from the row numbers: "hello" finds 1001 and 1002 because LIKE folds
    // ASCII letters, while "äöü" finds 1009 but not 1008, because it folds no others. A percent
    // sign or underscore stands for itself, so "a_b" finds 1004 and not "axb" in 1005, and "a%b"
    // finds nothing.
    const std::vector<Expected> expected = {
        {"hello", {1002, 1001}},   {"HELLO", {1002, 1001}}, {"100%", {1003}},        {"%", {1003}},
        {"_", {1004}},             {"a_b", {1004}},         {"a%b", {}},             {"'quoted'", {1006}},
        {"\"큰", {1007}},          {"äöü", {1009}},         {"ÄÖÜ", {1008}},         {"ＡＢＣ", {1010}},
        {"ａｂｃ", {}},            {"a\\b", {}},            {"k\\s", {1012}},        {"  ", {1013}},
        {"zzzz", {}},              {"니다", {1000, 1014}},  {"회의", {1016, 1018}},  {"OK", {1017}},
        {"ok", {1017}},            {"a_", {1004}},          {"_b", {1004}},          {"표\"", {1007}},
        {"ÄÖ", {1008}},            {"äö", {1009}},          {"ＡＢ", {1010}},        {"ａｂ", {}},
        {"zz", {}},
    };
    for (const Expected& e : expected) {
        std::vector<int64_t> found = byLike[e.keyword]["sms kind list"];
        // Only which messages are found matters here, so both sides are sorted. The order is
        // compared later, between the two passes.
        std::sort(found.begin(), found.end());
        std::vector<int64_t> want = e.messages;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(found, want) << e.keyword;
    }

    // The upgrade builds the indexes from the stored rows.
    PrepareDatabaseAtStart(db);
    for (const TextIndexLayout& layout : TextIndexLayouts())
        EXPECT_TRUE(HasTextIndex(db, layout.table)) << layout.strTable;

    for (const std::string& keyword : kKeywords) {
        // The index must be used exactly when IndexCanServe says so. Without this check a search
        // that fell back to LIKE every time would pass the comparison below, since it would give
        // the same answers.
        const CTextMatch probe(db, TextIndexTable::SmsLog, {"szMessage"}, keyword, 0);
        EXPECT_EQ(probe.UsesIndex(), CTextMatch::IndexCanServe(keyword)) << keyword;
        const auto byIndex = SearchAll(db, keyword);
        for (const auto& [search, rows] : byLike[keyword])
            EXPECT_EQ(byIndex.at(search), rows) << "search \"" << search << "\" for \"" << keyword << "\"";
    }
}

TEST_F(TextIndexTest, TheIndexesFollowEveryAddChangeDeleteAndReplace)
{
    CQDBManager db;
    OpenCurrent(db, kUser);
    // The indexes are made before Seed runs, the other way round from the test above. The rows
    // therefore get their entries one at a time as they are added, and not from a build over
    // stored rows.
    PrepareDatabaseAtStart(db);
    Seed(db);

    // Changes of every kind after the indexes exist.
    CSmsLogTbData sms;
    ASSERT_EQ(db.SmsLog_Get(1001, sms), DBRET_OK);
    sms.m_strMessage = "바뀐 문자 hello again";
    ASSERT_EQ(db.SmsLog_Mod(sms), DBRET_OK);
    ASSERT_EQ(db.SmsLog_Del(1002), DBRET_OK);
    // The record still holds message 1001's other fields and is stored under a number the blocked
    // table already has. It is added twice, so a replacement is itself replaced; if the old entry
    // stayed behind either time, the comparison with a fresh index would find its trigrams.
    sms.m_llSmsLogNo = 1003;
    sms.m_nBlock = 2;
    sms.m_strMessage = "다시 막힌 문자";
    ASSERT_EQ(db.SmsBlockedLog_Add(sms), DBRET_OK);  // replaces the stored 1003
    ASSERT_EQ(db.SmsBlockedLog_Add(sms), DBRET_OK);
    CCallLogTbData call;
    ASSERT_EQ(db.CallLog_Get(1004, call), DBRET_OK);
    call.m_strPeerName = "새 이름";
    ASSERT_EQ(db.CallLog_Mod(call), DBRET_OK);
    // An update that touches no indexed text must leave the call with one entry, neither lost nor
    // doubled.
    ASSERT_EQ(db.CallLog_Mod_RecordFile(1005, 1), DBRET_OK);  // leaves the texts as they were
    ASSERT_EQ(db.CallLog_Del(1006), DBRET_OK);
    CCallMemoTbData memo;
    ASSERT_EQ(db.CallMemo_Get(500001, memo), DBRET_OK);
    memo.m_strMemo = "고친 메모";
    ASSERT_EQ(db.CallMemo_Mod(memo), DBRET_OK);
    ASSERT_EQ(db.CallMemo_Mod_CallTitle(500002, "새 제목"), DBRET_OK);
    ASSERT_EQ(db.CallMemo_Del(500003), DBRET_OK);
    CAddressTbData entry;
    ASSERT_EQ(db.Address_Get(1, 1007, &entry), DBRET_OK);
    entry.m_strArName = "이름 바꿈";
    ASSERT_EQ(db.Address_Mod(entry), DBRET_OK);
    ASSERT_EQ(db.Address_Del(1, 1008), DBRET_OK);

    // Each index holds exactly the entries of its table's rows as they are.
    ExpectIndexesMatchTheirTables(db);

    // And every search still answers as LIKE does: the same file searched
    // once more with the indexes set aside.
    std::map<std::string, std::map<std::string, std::vector<int64_t>>> byIndex;
    const std::vector<std::string> keywords = {"hello", "바뀐 문자", "막힌 문자", "새 이름", "고친 메모", "새 제목",
                                               "이름 바꿈", "고객님", "문자", "100%"};
    // The answers through the index have to be collected before the tables are renamed, as after
    // that there is no index left under the expected name.
    for (const std::string& keyword : keywords)
        byIndex[keyword] = SearchAll(db, keyword);
    // Under another name the index is no longer found, so the same searches on the same rows go by
    // LIKE. Only searches follow, so nothing needs the indexes kept up any more.
    for (const TextIndexLayout& layout : TextIndexLayouts())
        ASSERT_TRUE(db.ExecQuery("ALTER TABLE " + layout.strIndex + " RENAME TO " + layout.strIndex + "_aside"));
    for (const std::string& keyword : keywords) {
        const auto byLike = SearchAll(db, keyword);
        for (const auto& [search, rows] : byLike)
            EXPECT_EQ(byIndex[keyword].at(search), rows) << "search \"" << search << "\" for \"" << keyword << "\"";
    }
}

TEST(TextMatch, TwoCharactersAreLookedUpOnlyWhereTheIndexsFormOfThemIsKnown)
{
    struct Case {
        std::string text;
        bool bServed;
    };
    // Length counts in characters, not bytes: "회" takes three bytes and is still one character,
    // too short. Three characters are served whatever they are, so "ÄÖÜ" is, while "ÄÖ" is not.
    // With two, a single letter that the index folds and LIKE does not is enough to rule the
    // keyword out, as in "Äb". Bytes that do not form whole UTF-8 characters are not served
    // either.
    const std::vector<Case> cases = {
        {"abc", true},  {"ÄÖÜ", true},   {"회의", true},    {"ab", true},       {"AB", true},  {"%_", true},
        {"  ", true},   {"\"'", true},   {"漢字", true},    {"ㄱㄴ", true},     {"「회", true}, {"a", false},
        {"회", false},  {"", false},     {"ÄÖ", false},    {"Äb", false},      {"ＡＢ", false}, {"ß ", false},
        {"é회", false}, {"\xFF\xFE", false}, {"\xED\x95", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTextMatch::IndexCanServe(c.text), c.bServed) << c.text;
}

TEST_F(TextIndexTest, AnIndexAnEarlierVersionMadeIsBuiltAgainAndServesTwoCharacters)
{
    CQDBManager db;
    OpenCurrent(db, kUser);
    Seed(db);
    // The messages' index as the earlier version made it: whole, but
    // without the mark after each text, so a text's last two characters
    // begin none of its trigrams.
    for (const char* statement : {
             "CREATE VIRTUAL TABLE SmsLog_fts USING fts5(szMessage, szPeerName, szCalleePhone, szReplyPhone, "
             "content='SmsLog', content_rowid='rowid', tokenize='trigram case_sensitive 0')",
             "CREATE TRIGGER SmsLog_fts_ai AFTER INSERT ON SmsLog BEGIN INSERT INTO SmsLog_fts(rowid, szMessage, "
             "szPeerName, szCalleePhone, szReplyPhone) VALUES(new.rowid, new.szMessage, new.szPeerName, "
             "new.szCalleePhone, new.szReplyPhone); END",
             "CREATE TRIGGER SmsLog_fts_ad AFTER DELETE ON SmsLog BEGIN INSERT INTO SmsLog_fts(SmsLog_fts, rowid, "
             "szMessage, szPeerName, szCalleePhone, szReplyPhone) VALUES('delete', old.rowid, old.szMessage, "
             "old.szPeerName, old.szCalleePhone, old.szReplyPhone); END",
             "CREATE TRIGGER SmsLog_fts_au AFTER UPDATE ON SmsLog BEGIN INSERT INTO SmsLog_fts(SmsLog_fts, rowid, "
             "szMessage, szPeerName, szCalleePhone, szReplyPhone) VALUES('delete', old.rowid, old.szMessage, "
             "old.szPeerName, old.szCalleePhone, old.szReplyPhone); INSERT INTO SmsLog_fts(rowid, szMessage, "
             "szPeerName, szCalleePhone, szReplyPhone) VALUES(new.rowid, new.szMessage, new.szPeerName, "
             "new.szCalleePhone, new.szReplyPhone); END",
             "INSERT INTO SmsLog_fts(SmsLog_fts) VALUES('rebuild')",
         })
        ASSERT_TRUE(db.ExecQuery(statement)) << statement;

    // Not this version's: searched by LIKE, and built again at the upgrade.
    EXPECT_FALSE(HasTextIndex(db, TextIndexTable::SmsLog));
    // An index of the earlier form is neither usable nor in progress. Taken for a half-finished
    // build it would be continued, and the entries it already has would stay without their mark.
    EXPECT_FALSE(IsTextIndexBeingBuilt(db, TextIndexTable::SmsLog));
    // The old index would miss messages 1000 and 1014 here: both texts end with "니다", so no
    // trigram begins with it there.
    EXPECT_FALSE(CTextMatch(db, TextIndexTable::SmsLog, {"szMessage"}, "니다", 0).UsesIndex());
    const std::vector<std::string> keywords = {"니다", "회의", "안내", "고객님"};
    std::map<std::string, std::map<std::string, std::vector<int64_t>>> byLike;
    // LIKE's answers are taken while the old index is still in the file, which also shows that its
    // presence does not disturb the searches.
    for (const std::string& keyword : keywords)
        byLike[keyword] = SearchAll(db, keyword);

    PrepareDatabaseAtStart(db);
    ExpectIndexesMatchTheirTables(db);
    for (const std::string& keyword : keywords) {
        const CTextMatch match(db, TextIndexTable::SmsLog, {"szMessage"}, keyword, 0);
        EXPECT_TRUE(match.UsesIndex()) << keyword;
        // Each of these keywords is in some message, so an index that proposes no candidates has
        // lost entries. For "니다" they can only come from the ends of texts.
        EXPECT_GT(match.CandidateCount(), 0u) << keyword;
        const auto byIndex = SearchAll(db, keyword);
        for (const auto& [search, rows] : byLike[keyword])
            EXPECT_EQ(byIndex.at(search), rows) << "search \"" << search << "\" for \"" << keyword << "\"";
    }
    // The texts that end with the two characters are among the candidates.
    CSmsLogTbDataList list;
    // The two are messages 1000 and 1014.
    ASSERT_EQ(db.SmsLog_GetList_BySmsKind("", 0, "니다", list), DBRET_OK);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(TextIndexTest, TwoCharactersAreFoundWhateverFollowsThem)
{
    CQDBManager db;
    OpenCurrent(db, kUser);
    PrepareDatabaseAtStart(db);
    // One message for each character after the word (one, two, three and
    // four bytes long, the first and last of their ranges), one with the
    // word at its end, one with the word alone, and two without it.
    const std::vector<std::string> after = {
        " ",  "!",  "A",  "a",  "~",  "\x7F", "é", "가", "각", "힣", "\xEF\xBF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80", "😀",
        "\xF0\xBF\xBF\xBF", "\xF1\x80\x80\x80", "\xF4\x8F\xBF\xBF"};
    std::vector<std::string> texts;
    // The character right after the word completes the trigram that begins with it, so each text
    // asks the lookup for a different third character. The closing syllable keeps the word away
    // from the end of the text.
    for (const std::string& next : after)
        texts.push_back("오늘 회의" + next + "끝");
    // The first two have the word at the end and alone. The last two must not be found: one has a
    // blank between the syllables, the other only the first of them. They are the two subtracted
    // in the checks below.
    texts.insert(texts.end(), {"내일 회의", "회의", "회 의", "회"});
    CSmsLogTbData sms;
    sms.m_nSmsDirect = 2;
    sms.m_strCallerPhone = "01012345678";
    sms.m_strCalleePhone = "0212345678";
    sms.m_strReplyPhone = "01012345678";
    sms.m_nSmsType = 1;
    sms.m_nSmsKind = 3;
    for (size_t i = 0; i < texts.size(); ++i) {
        sms.m_llSmsLogNo = 7000 + static_cast<int64_t>(i);
        // Starting at 10 keeps the seconds at two digits: the 21 texts get 10 to 30, so the times
        // are valid and sort as strings in the order of storing.
        sms.m_strSmsTime = sms.m_strReserveTime = "2026-03-01 10:00:" + std::to_string(10 + i);
        sms.m_strMessage = texts[i];
        ASSERT_EQ(db.SmsLog_Add(sms), DBRET_OK);
    }

    const CTextMatch match(db, TextIndexTable::SmsLog, {"szMessage"}, "회의", 0);
    EXPECT_TRUE(match.UsesIndex());
    // The index alone must single out the 19 messages with the word. Too few candidates would mean
    // a following character was not covered, too many that the lookup reached beyond the word.
    EXPECT_EQ(match.CandidateCount(), texts.size() - 2);
    CSmsLogTbDataList list;
    ASSERT_EQ(db.SmsLog_GetList_BySmsKind("", 0, "회의", list), DBRET_OK);
    EXPECT_EQ(list.GetCount(), static_cast<int>(texts.size()) - 2);
}

TEST_F(TextIndexTest, AWordFollowedByAGreatManyCharactersIsSearchedByLikeAndFoundWhole)
{
    CQDBManager db;
    OpenCurrent(db, kUser);
    PrepareDatabaseAtStart(db);
    // "회의" followed by 300 different syllables, one message each.
    CSmsLogTbData sms;
    sms.m_nSmsDirect = 2;
    sms.m_strCallerPhone = "01012345678";
    sms.m_strCalleePhone = "0212345678";
    sms.m_strReplyPhone = "01012345678";
    sms.m_nSmsType = 1;
    sms.m_nSmsKind = 3;
    sms.m_strSmsTime = sms.m_strReserveTime = "2026-03-01 10:00:00";
    const int count = 300;
    ASSERT_TRUE(db.ExecQuery("BEGIN"));
    for (int i = 0; i < count; ++i) {
        // Starts at the first Hangul syllable, U+AC00, and takes the 300 code points from there,
        // up to U+AD2B, so each message gives the word a different trigram.
        const char32_t syllable = 0xAC00 + static_cast<char32_t>(i);
        sms.m_llSmsLogNo = 8000 + i;
        sms.m_strMessage = "회의";
        // Writes the syllable as the three bytes of its UTF-8 form, with four, six and six bits of
        // the code point. U+AC00 gives EA B0 80, which is "가".
        sms.m_strMessage += static_cast<char>(0xE0 | (syllable >> 12));
        sms.m_strMessage += static_cast<char>(0x80 | ((syllable >> 6) & 0x3F));
        sms.m_strMessage += static_cast<char>(0x80 | (syllable & 0x3F));
        ASSERT_EQ(db.SmsLog_Add(sms), DBRET_OK);
    }
    ASSERT_TRUE(db.ExecQuery("COMMIT"));

    // IndexCanServe accepts this word, so the choice also depends on what is stored. In the test
    // above the same word had few different characters after it and was served; with 300 the match
    // turns to LIKE.
    EXPECT_FALSE(CTextMatch(db, TextIndexTable::SmsLog, {"szMessage"}, "회의", 0).UsesIndex());
    CSmsLogTbDataList list;
    ASSERT_EQ(db.SmsLog_GetList_BySmsKind("", 0, "회의", list), DBRET_OK);
    // All 300 must come back. A lookup that stopped after some number of trigrams would lose the
    // rest without an error.
    EXPECT_EQ(list.GetCount(), count);
}

TEST_F(TextIndexTest, ALeftoverOfAnInterruptedBuildIsBuiltAgainWhole)
{
    CQDBManager db;
    // The last check reads the log file, so logging has to be on before the index is built.
    db.SetLogEnable(true);
    OpenCurrent(db, kUser);
    Seed(db);
    // An index table without its triggers: never trusted, made again.
    ASSERT_TRUE(db.ExecQuery("CREATE VIRTUAL TABLE SmsLog_fts USING fts5(szMessage, szPeerName, szCalleePhone, "
                             "szReplyPhone, content='SmsLog', content_rowid='rowid', tokenize='trigram')"));
    // The rows were stored before this table was made and nothing fills it or keeps it in step, so
    // a search through it would miss messages. It must not count as an index.
    EXPECT_FALSE(HasTextIndex(db, TextIndexTable::SmsLog));
    Create_TextIndexes(db);
    ASSERT_TRUE(HasTextIndex(db, TextIndexTable::SmsLog));
    CSmsLogTbDataList list;
    ASSERT_EQ(db.SmsLog_GetList_BySmsKind("", 0, "고객님", list), DBRET_OK);
    // "고객님" is in texts 0 and 14, so messages 1000 and 1014 are expected. Both were stored before
    // the leftover was made, so they are found through the index only if the build read the stored
    // rows.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(CTextMatch(db, TextIndexTable::SmsLog, {"szMessage"}, "고객님", 0).UsesIndex());
    // The log line shows that an index was really built, and that the leftover was not merely
    // given its triggers.
    EXPECT_NE(ReadLogFile().find("SmsLog 검색 색인 생성 완료"), std::string::npos);
}

TEST_F(TextIndexTest, ABuildInStepsSearchesByLikeUntilWholeAndKeepsTheChangesMadeMeanwhile)
{
    CQDBManager db;
    OpenCurrent(db, kUser);
    Seed(db);
    // Brings the file up to date except for the text indexes, so their whole build is left to the
    // steps below.
    PrepareDatabaseBeforeTextIndexes(db);

    // Changes of every kind, each made while its table's index is being
    // filled, after its first rows have their entries: rows filled already
    // and rows not yet filled, changed, deleted, replaced and added.
    struct Change {
        TextIndexTable table;
        std::function<void()> apply;
        // Each change is made once, and the check after the loop uses this to prove that it was
        // made at all.
        bool bDone = false;
    };
    // The changes take rows from both ends of each table. Where the entry exists already, its old
    // trigrams must go; where it does not, nothing may be removed for it, and the row must later
    // be filled with its new text.
    std::vector<Change> changes = {
        {TextIndexTable::SmsLog,
         [&] {
             CSmsLogTbData sms;
             ASSERT_EQ(db.SmsLog_Get(1001, sms), DBRET_OK);  // filled
             sms.m_strMessage = "바뀐 문자 hello again";
             ASSERT_EQ(db.SmsLog_Mod(sms), DBRET_OK);
             ASSERT_EQ(db.SmsLog_Get(1014, sms), DBRET_OK);  // not yet
             sms.m_strMessage = "나중에 바뀐 문자";
             ASSERT_EQ(db.SmsLog_Mod(sms), DBRET_OK);
             // Deletes one row near the start and one further on. Removing an entry from an FTS5
             // index that never held it would damage the index, so a row deleted before its turn
             // needs different handling from one that has its entry.
             ASSERT_EQ(db.SmsLog_Del(1000), DBRET_OK);
             ASSERT_EQ(db.SmsLog_Del(1012), DBRET_OK);
             // The number lies beyond the last stored one, 1018. The new row must end up with
             // exactly one entry, though both the change itself and the filling still to come
             // could make one.
             sms.m_llSmsLogNo = 2000;
             sms.m_strMessage = "새로 온 문자 고객님";
             ASSERT_EQ(db.SmsLog_Add(sms), DBRET_OK);
         }},
        {TextIndexTable::SmsBlockedLog,
         [&] {
             CSmsLogTbData sms;
             ASSERT_EQ(db.SmsLog_Get(1003, sms), DBRET_OK);
             sms.m_nBlock = 2;
             sms.m_strMessage = "다시 막힌 문자";
             ASSERT_EQ(db.SmsBlockedLog_Add(sms), DBRET_OK);  // replaces a filled row
             sms.m_llSmsLogNo = 1013;
             ASSERT_EQ(db.SmsBlockedLog_Add(sms), DBRET_OK);  // and one not yet filled
         }},
        {TextIndexTable::CallLog,
         [&] {
             CCallLogTbData call;
             ASSERT_EQ(db.CallLog_Get(1001, call), DBRET_OK);
             call.m_strPeerName = "새 이름";
             ASSERT_EQ(db.CallLog_Mod(call), DBRET_OK);
             ASSERT_EQ(db.CallLog_Mod_RecordFile(1002, 1), DBRET_OK);
             ASSERT_EQ(db.CallLog_Del(1015), DBRET_OK);
         }},
        {TextIndexTable::CallMemo,
         [&] {
             CCallMemoTbData memo;
             ASSERT_EQ(db.CallMemo_Get(500001, memo), DBRET_OK);
             memo.m_strMemo = "고친 메모";
             ASSERT_EQ(db.CallMemo_Mod(memo), DBRET_OK);
             ASSERT_EQ(db.CallMemo_Mod_CallTitle(500014, "새 제목"), DBRET_OK);
             ASSERT_EQ(db.CallMemo_Del(500003), DBRET_OK);
         }},
        {TextIndexTable::Address,
         [&] {
             CAddressTbData entry;
             ASSERT_EQ(db.Address_Get(1, 1015, &entry), DBRET_OK);
             entry.m_strArName = "이름 바꿈";
             ASSERT_EQ(db.Address_Mod(entry), DBRET_OK);
             ASSERT_EQ(db.Address_Del(1, 1000), DBRET_OK);
         }},
    };

    const std::vector<std::string> keywords = {"hello", "바뀐 문자", "막힌 문자", "새 이름", "고친 메모", "새 제목",
                                               "이름 바꿈", "고객님", "문자", "100%", "새로 온"};
    // Filling 3 rows at a time spreads the 19 rows of a table over several steps, so the changes
    // can fall in the middle of its build.
    CTextIndexBuilder builder(db, 3);
    std::map<TextIndexTable, int> stepsSeen;
    int steps = 0;
    while (!builder.Done()) {
        // Turns a build that makes no progress into a failed test where the loop would otherwise
        // run forever.
        ASSERT_LT(++steps, 200) << "the build does not end";
        builder.Step();
        for (Change& change : changes) {
            // Passes over a table whose index is not begun yet or already whole, and a change that
            // was made before.
            if (change.bDone || !IsTextIndexBeingBuilt(db, change.table))
                continue;
            // Until it is whole, the table is searched by LIKE.
            EXPECT_FALSE(HasTextIndex(db, change.table));
            // The match takes the first column of the table's own layout, since the tables have
            // different columns. IndexCanServe accepts "문자", so only the unfinished state of the
            // index keeps the search on LIKE.
            EXPECT_FALSE(CTextMatch(db, change.table, {TextIndexOf(change.table).columns.front()}, "문자", 0).UsesIndex());
            // The first sight of a table comes from the step that begins its index, the second
            // after a step that has filled some rows. Changing the rows at that moment meets some
            // with entries and some without.
            if (++stepsSeen[change.table] == 2) {
                change.apply();
                change.bDone = true;
            }
        }
        // Whatever is whole or not, every search answers as LIKE does.
        if (steps % 4 == 0) {
            const auto now = SearchAll(db, "문자");
            EXPECT_FALSE(now.empty());
        }
    }
    // If an index went from absent to whole without being seen in between, its change would be
    // skipped and the checks below would prove nothing about it.
    for (const Change& change : changes)
        EXPECT_TRUE(change.bDone) << "a change was never made during its table's build";
    ExpectIndexesMatchTheirTables(db);

    std::map<std::string, std::map<std::string, std::vector<int64_t>>> byIndex;
    // As in the test of the triggers, the indexed answers come first, then the indexes are renamed
    // and the same rows are searched by LIKE.
    for (const std::string& keyword : keywords)
        byIndex[keyword] = SearchAll(db, keyword);
    for (const TextIndexLayout& layout : TextIndexLayouts())
        ASSERT_TRUE(db.ExecQuery("ALTER TABLE " + layout.strIndex + " RENAME TO " + layout.strIndex + "_aside"));
    for (const std::string& keyword : keywords) {
        const auto byLike = SearchAll(db, keyword);
        for (const auto& [search, rows] : byLike)
            EXPECT_EQ(byIndex[keyword].at(search), rows) << "search \"" << search << "\" for \"" << keyword << "\"";
    }
}

TEST_F(TextIndexTest, ABuildEndedMidwayGoesOnAtTheNextStartAndNeverJoinsTheProgramsTransaction)
{
    CQDBManager db;
    db.SetLogEnable(true);
    OpenCurrent(db, kUser);
    Seed(db);
    PrepareDatabaseBeforeTextIndexes(db);
    {
        CTextIndexBuilder builder(db, 5);
        // Inside the program's own batch nothing is begun.
        db.BeginTransaction("test");
        // Step returns true because work remains, even though it did nothing this time, so a
        // caller simply tries again later. Had it written inside the open transaction, the
        // program's rollback would have undone the index work as well.
        EXPECT_TRUE(builder.Step());
        db.RollbackTransaction("test");
        EXPECT_FALSE(IsTextIndexBeingBuilt(db, TextIndexTable::SmsLog));
        // The first index begun and partly filled, then the program ends.
        builder.Step();
        // The first of these two steps only begins the index and the second fills one portion,
        // which is why exactly 5 of the 19 messages have entries below.
        builder.Step();
        ASSERT_TRUE(IsTextIndexBeingBuilt(db, TextIndexTable::SmsLog));
        int filled = 0;
        ASSERT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM SmsLog_fts_docsize", &filled), DBRET_OK);
        EXPECT_EQ(filled, 5);
    }
    // The builder is gone, so what is known of the unfinished build now comes from the database
    // alone. It must still not pass for a usable index.
    EXPECT_FALSE(HasTextIndex(db, TextIndexTable::SmsLog));
    CSmsLogTbData sms;
    ASSERT_EQ(db.SmsLog_Get(1002, sms), DBRET_OK);
    // Stores a copy of message 1002 under a new number while no builder exists. The message
    // arrives between two parts of the build and has to be in the finished index all the same.
    sms.m_llSmsLogNo = 3000;
    sms.m_strMessage = "다음 시작 전에 온 문자";
    ASSERT_EQ(db.SmsLog_Add(sms), DBRET_OK);

    // The next start finds the half-built index and finishes it.
    CTextIndexBuilder next(db, 5);
    // Step returns false once nothing is left to do. This builder is new and has to work out from
    // the database which index is half filled and where to go on.
    while (next.Step()) {
    }
    ExpectIndexesMatchTheirTables(db);
    CSmsLogTbDataList list;
    ASSERT_EQ(db.SmsLog_GetList_BySmsKind("", 0, "시작 전에", list), DBRET_OK);
    // Only message 3000, stored between the two builders, contains these words.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(CTextMatch(db, TextIndexTable::SmsLog, {"szMessage"}, "시작 전에", 0).UsesIndex());
    // The completion is logged even though two builders shared the work on this index.
    EXPECT_NE(ReadLogFile().find("SmsLog 검색 색인 생성 완료"), std::string::npos);
}
