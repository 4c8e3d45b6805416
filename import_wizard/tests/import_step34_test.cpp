// Steps 3 and 4: settling the duplicates, marking the groups to create and
// the summary; and the whole import through the four steps' logic.
#include "import_fixture.h"

#include "import_step1.h"
#include "import_step2.h"
#include "import_step3.h"
#include "import_step4.h"
#include "import_wizard_loop.h"
#include "headless_steps.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The order matches the rows of these tests: name, group, then the three phones.
std::vector<std::string> Titles()
{
    return {"성명", "그룹", "휴대폰 전화번호", "사무실 전화번호", "집 전화번호"};
}

// Both books hold an entry number 7 under different names. A step that looked up a match by number
// alone would take the wrong one, and these tests would show it.
class ImportStep34Test : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        AddMainGroup(1, 10, 0, "기존");
        AddMainGroup(2, 20, 0, "공유팀");
        AddMainEntry(1, 10, 7, "홍길동");
        AddMainEntry(2, 20, 7, "김철수");  // the same number in the shared book
        ASSERT_TRUE(PrepareWorkDatabase(session, ui));
    }
    // Steps 1 and 2 over the rows, all ticked, with the duplicate test.
    void ThroughStep2(const std::vector<std::vector<std::string>> &rows)
    {
        std::vector<bool> ticks(rows.size(), true);
        CImportStep1Writer writer(session, ui);
        ASSERT_TRUE(writer.Next(Titles(), Step1Listing(rows), ticks));
        CImportStep2Logic step2(session, ui);
        std::vector<ImportEntry> items = step2.List();
        // The ticks are sized to what Step 2 lists, as Step 1 may leave out rows it was given.
        ticks.assign(items.size(), true);
        ASSERT_TRUE(step2.Next(items, ticks));
    }
};

// Overwriting gives the imported row the identity of its match: the first row goes from its made
// group in book 1 to book 2, group 20, number 7, with flag 2. The unticked row keeps its own
// number -2 and flag 1.
TEST_F(ImportStep34Test, OverwriteTakesOverTheMatchedEntryOfItsBook)
{
    ThroughStep2({{"김철수", "/새그룹", "01012345678"}, {"홍길동", "", "01087654321"}});
    CImportStep3Logic step3(session, ui);
    std::vector<Step3Row> rows = step3.List();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].matched, (EntryKey{2, 7}));
    EXPECT_EQ(rows[1].matched, (EntryKey{1, 7}));

    std::vector<bool> ticks = {true, false};
    step3.ChangeOperationFlag(kOpOverwrite, rows, ticks);
    EXPECT_EQ(ticks, (std::vector<bool>{true, false}));
    EXPECT_EQ(rows[0].strChoice, "덮어쓰기");
    EXPECT_EQ(rows[0].strBookName, "공유주소록");
    EXPECT_EQ(rows[0].strPath, "/공유팀");
    EXPECT_EQ(Work("SELECT szArName, nAgType, nAgNo, nArNo, nOpFlag FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"김철수|2|20|7|2", "홍길동|1|0|-2|1"}));

    // Again on the same row: the takeover stands.
    step3.ChangeOperationFlag(kOpOverwrite, rows, ticks);
    EXPECT_EQ(ticks, (std::vector<bool>{true, false}));
    EXPECT_EQ(Work("SELECT nAgType, nArNo, nOpFlag FROM Address WHERE szArName = '김철수'"),
              std::vector<std::string>{"2|7|2"});

    // The detail names the matched entry of the right book.
    const Step3Detail detail = step3.Detail(rows[1]);
    ASSERT_TRUE(detail.matched.has_value());
    EXPECT_EQ(detail.matched->texts[kName], "홍길동");
    EXPECT_EQ(detail.strMatchedPath, "/기존");
    ASSERT_TRUE(detail.imported.has_value());
    EXPECT_EQ(detail.imported->strAgPath, "/");

    // Every showing lists the stored choices again.
    rows = step3.List();
    EXPECT_EQ(rows[0].strChoice, "덮어쓰기");
    EXPECT_EQ(rows[0].entry.Key(), (EntryKey{2, 7}));
}

// Both rows match entry 7 of book 1 by name. The first takes its key; the second cannot have the
// same key, so it is set to excluded (3), loses its tick and keeps its own number -2.
TEST_F(ImportStep34Test, ASecondOverwriteOfOneEntryIsRefusedAndLeftOut)
{
    ThroughStep2({{"홍길동", "", "01012345678"}, {"홍길동", "", "01087654321"}});
    CImportStep3Logic step3(session, ui);
    std::vector<Step3Row> rows = step3.List();
    std::vector<bool> ticks = {true, true};
    step3.ChangeOperationFlag(kOpOverwrite, rows, ticks);

    EXPECT_EQ(ticks, (std::vector<bool>{true, false}));
    EXPECT_EQ(rows[1].strChoice, "제외시킴");
    EXPECT_EQ(Work("SELECT nAgType, nArNo, nOpFlag FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"1|7|2", "1|-2|3"}));

    // Another choice touches only the flag of the taken-over row.
    step3.ChangeOperationFlag(kOpAdd, rows, ticks);
    EXPECT_EQ(rows[0].strChoice, "신규등록");
    EXPECT_EQ(Work("SELECT nAgType, nArNo, nOpFlag FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"1|7|1", "1|-2|3"}));
}

// The matched entry disappears between Step 2 and Step 3, as it can when the address book is
// edited while the wizard is open. With nothing to take over, the row keeps book 1 and number -1
// but still gets flag 2, and the other row is handled as usual.
TEST_F(ImportStep34Test, AnOverwriteWhoseEntryIsGoneKeepsTheRowAndItsFlag)
{
    ThroughStep2({{"홍길동", "", "01012345678"}, {"김철수", "", "01087654321"}});
    Exec(session.strMainDBPath, "DELETE FROM Address WHERE szArName = '홍길동'");
    CImportStep3Logic step3(session, ui);
    std::vector<Step3Row> rows = step3.List();
    ASSERT_EQ(rows.size(), 2u);
    // Excluded first, so the overwrite must write its flag itself.
    std::vector<bool> ticks = {true, true};
    step3.ChangeOperationFlag(kOpExclude, rows, ticks);
    ticks = {true, true};
    step3.ChangeOperationFlag(kOpOverwrite, rows, ticks);
    EXPECT_EQ(ticks, (std::vector<bool>{true, true}));
    EXPECT_EQ(Work("SELECT szArName, nAgType, nArNo, nOpFlag FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"홍길동|1|-1|2", "김철수|2|7|2"}));
}

// With nothing ticked, each choice only shows a box whose text starts with the name of that
// choice. The stored flag stays at 1, the value Step 1 wrote.
TEST_F(ImportStep34Test, AChoiceWithoutTicksAsksForThem)
{
    ThroughStep2({{"홍길동", "", "01012345678"}});
    CImportStep3Logic step3(session, ui);
    std::vector<Step3Row> rows = step3.List();
    std::vector<bool> ticks = {false};
    struct Case {
        int op;
        std::string text;
    };
    for (const Case &c : {Case{kOpAdd, "신규등록할 대상을 선택(체크) 해 주십시오."},
                          Case{kOpOverwrite, "덮어쓰기할 대상을 선택(체크) 해 주십시오."},
                          Case{kOpExclude, "제외시킴할 대상을 선택(체크) 해 주십시오."}}) {
        step3.ChangeOperationFlag(c.op, rows, ticks);
        EXPECT_EQ(ui.informs.back(), c.text);
    }
    EXPECT_EQ(Work("SELECT nOpFlag FROM Address"), std::vector<std::string>{"1"});
}

// Only the third row matches, by name. The others make /X, /X/Y and /Z, while /기존 exists already
// and needs no mark. /X has no entry of its own and is marked only because /X/Y cannot be created
// without it.
TEST_F(ImportStep34Test, Step4MarksMadeGroupsWithEntriesToAddAndTheirMadeAncestors)
{
    ThroughStep2({{"a", "/X/Y", "01011111111"}, {"b", "/Z", "01022222222"}, {"홍길동", "/W", "01033333333"},
                  {"c", "/기존", "01044444444"}});
    CImportStep3Logic step3(session, ui);
    std::vector<Step3Row> rows = step3.List();
    ASSERT_EQ(rows.size(), 1u);
    std::vector<bool> ticks = {true};
    // A first visit of Step 4 marks /W; leaving its row out must clear that.
    ASSERT_EQ(PrepareStep4(session, ui).groups.size(), 4u);
    // After this /W has no entry left to add, so its mark from the first visit has to go back to
    // 0. Step 4 must therefore set the marks afresh on each visit instead of only adding to them.
    step3.ChangeOperationFlag(kOpExclude, rows, ticks);

    const Step4Summary summary = PrepareStep4(session, ui);
    EXPECT_TRUE(summary.opened);
    EXPECT_EQ(summary.groups, (std::vector<std::pair<int, std::string>>{{1, "/X"}, {1, "/X/Y"}, {1, "/Z"}}));
    ASSERT_EQ(summary.adds.size(), 3u);
    // The third entry is the one in the existing group: it counts as an addition although its
    // group does not.
    EXPECT_EQ(summary.adds[2].texts[kName], "c");
    EXPECT_TRUE(summary.overwrites.empty());
    EXPECT_EQ(summary.GroupCountText(), "새로 추가할 그룹 : 3 개");
    EXPECT_EQ(summary.AddCountText(), "새로 추가할 주소록 : 3 개");
    EXPECT_EQ(summary.OverwriteCountText(), "덮어쓰기할 주소록 : 0 개");
    EXPECT_EQ(Work("SELECT szAgName, nAddFlag FROM AddressGroup WHERE nAgNo < 0 ORDER BY nAgNo DESC"),
              (std::vector<std::string>{"X|1", "Y|1", "Z|1", "W|0"}));
    EXPECT_EQ(Step4FinishResult(summary), kStepNext);
}

// The second and fourth rows match. The second is overwritten and moves to /기존, so /W is left
// without entries and is not listed; the fourth is excluded. The additions keep their order around
// the gaps: first, third, fifth.
TEST_F(ImportStep34Test, Step4ListsAddsAndOverwritesEachInDisplayOrderAndLeavesOutTheExcluded)
{
    ThroughStep2({{"a", "", "01011111111"}, {"홍길동", "/W", "01033333333"}, {"b", "/Z", "01022222222"},
                  {"김철수", "", "01044444444"}, {"c", "", "01055555555"}});
    CImportStep3Logic step3(session, ui);
    std::vector<Step3Row> rows = step3.List();
    ASSERT_EQ(rows.size(), 2u);
    std::vector<bool> ticks = {true, false};
    step3.ChangeOperationFlag(kOpOverwrite, rows, ticks);
    // The ticks are turned round so that the second choice reaches only the other row.
    ticks = {false, true};
    step3.ChangeOperationFlag(kOpExclude, rows, ticks);

    const Step4Summary summary = PrepareStep4(session, ui);
    // The path is part of the text because an overwritten entry must show the group of its match,
    // not the one it was imported with.
    auto names = [](const std::vector<ImportEntry> &entries) {
        std::vector<std::string> out;
        for (const ImportEntry &e : entries)
            out.push_back(std::string(e.texts[kName]) + "|" + e.strAgPath);
        return out;
    };
    EXPECT_EQ(names(summary.adds), (std::vector<std::string>{"a|/", "b|/Z", "c|/"}));
    EXPECT_EQ(names(summary.overwrites), std::vector<std::string>{"홍길동|/기존"});
    EXPECT_EQ(summary.groups, (std::vector<std::pair<int, std::string>>{{1, "/Z"}}));
}

// Steps 3 and 4 take the rows Step 2 matched and left unmatched instead of
// reading them back; their lists and marks must be those of a read whatever
// Step 2 ticked and Step 3 chose.
TEST_F(ImportStep34Test, Steps3And4FromStep2sRowsEqualAReadOfThem)
{
    struct Case {
        int op;  // Step 3's choice for every matched row
        std::vector<bool> step2Ticks;
    };
    // The matched rows are at places 1 and 3 and are ticked in each case, so Step 3 has work every
    // time. The last two cases leave out unmatched rows, which must not come back through the
    // handed-over lists.
    const Case cases[] = {
        {kOpAdd, {true, true, true, true, true, true}},
        {kOpOverwrite, {true, true, true, true, true, true}},
        {kOpExclude, {true, true, false, true, true, true}},
        {kOpAdd, {false, true, true, true, false, true}},
    };
    auto listed = [](const std::vector<ImportEntry> &entries) {
        std::vector<std::string> out;
        for (const ImportEntry &e : entries)
            out.push_back(std::string(e.texts[kName]) + "|" + e.strAgPath + "|" + std::to_string(e.nAgType) + "|" +
                          std::to_string(e.llAgNo) + "|" + std::to_string(e.llArNo) + "|" +
                          std::to_string(e.nDisplaySeq) + "|" + std::to_string(e.nOpFlag) + "|" +
                          std::to_string(e.llOvrArNo));
        return out;
    };
    // The cases share one session and one work database. This works because each pass of Step 1
    // clears what the case before it wrote.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.op);
        const std::vector<std::vector<std::string>> rows = {
            {"a", "", "01011111111"},  {"홍길동", "/W", "01033333333"}, {"b", "/Z", "01022222222"},
            {"김철수", "/V", "01044444444"}, {"c", "/Z/Y", "01055555555"}, {"d", "", "01066666666"}};
        std::vector<bool> ticks(rows.size(), true);
        CImportStep1Writer writer(session, ui);
        ASSERT_TRUE(writer.Next(Titles(), Step1Listing(rows), ticks));
        CImportStep2Logic step2(session, ui);
        std::vector<ImportEntry> items = step2.List();
        ticks = c.step2Ticks;
        ui.answers = {true};
        ASSERT_TRUE(step2.Next(items, ticks));
        ASSERT_TRUE(session.step2Unmatched.has_value());
        ASSERT_TRUE(session.step2Matched.has_value());

        CImportStep3Logic step3(session, ui);
        // This call uses up session.step2Matched, as the next check confirms.
        std::vector<Step3Row> matched = step3.List();
        EXPECT_FALSE(session.step2Matched.has_value());
        ASSERT_FALSE(matched.empty());
        // The match and the shown texts are compared along with the entry itself, since the
        // handed-over rows could agree in the entry and still name another book or path.
        auto shown = [&](const std::vector<Step3Row> &step3Rows) {
            std::vector<ImportEntry> entries;
            std::vector<std::string> out;
            for (const Step3Row &r : step3Rows) {
                entries.push_back(r.entry);
                out.push_back(std::to_string(r.matched.nAgType) + "|" + std::to_string(r.matched.llArNo) + "|" +
                              r.strChoice + "|" + r.strBookName + "|" + r.strPath);
            }
            const std::vector<std::string> details = listed(entries);
            out.insert(out.end(), details.begin(), details.end());
            return out;
        };
        // The second List() reads from the database. It must run before the choice below, which
        // changes the stored rows.
        EXPECT_EQ(shown(matched), shown(step3.List()));
        std::vector<bool> all(matched.size(), true);
        step3.ChangeOperationFlag(c.op, matched, all);

        const Step4Summary handed = PrepareStep4(session, ui);
        EXPECT_FALSE(session.step2Unmatched.has_value());
        // The marks are saved here because the next call writes them again; read any later, they
        // would only be compared with themselves.
        const std::vector<std::string> handedMarks = Work("SELECT nAgType, nAgNo, nAddFlag FROM AddressGroup");
        const Step4Summary read = PrepareStep4(session, ui);
        EXPECT_TRUE(handed.opened);
        EXPECT_EQ(listed(handed.adds), listed(read.adds));
        EXPECT_EQ(listed(handed.overwrites), listed(read.overwrites));
        EXPECT_EQ(handed.groups, read.groups);
        EXPECT_EQ(handedMarks, Work("SELECT nAgType, nAgNo, nAddFlag FROM AddressGroup"));
        // Two empty lists would also be equal, so this makes sure that there was something to
        // compare.
        EXPECT_FALSE(read.adds.empty());
    }
}

// The limit applies to additions and overwrites together: 600 + 400 = 1000 still gets the short
// text and 600 + 401 = 1001 the long one. Only the sizes matter, so the entries are left blank.
TEST(ImportStep4Notice, LongWordingAboveAThousand)
{
    struct Case {
        size_t adds, overwrites;
        bool longText;
    };
    for (const Case &c : {Case{600, 400, false}, Case{600, 401, true}, Case{0, 0, false}}) {
        Step4Summary s;
        s.adds.resize(c.adds);
        s.overwrites.resize(c.overwrites);
        EXPECT_EQ(s.NoticeText().find("상당한 시간이 걸릴 것으로") != std::string::npos, c.longText);
        EXPECT_NE(s.NoticeText().find("\"완료\" 버튼을 누르면 HV 다온폰 office에"), std::string::npos);
    }
}

// The path is changed in a copy of the session, so the fixture keeps its own. A work database that
// cannot be opened must end the step as cancelled: its empty summary would otherwise look like an
// import with nothing to do.
TEST_F(ImportStep34Test, Step4WithoutItsWorkDatabaseDoesNotFinish)
{
    ImportSession broken = session;
    broken.strImportDBPath += ".missing";
    const Step4Summary summary = PrepareStep4(broken, ui);
    EXPECT_FALSE(summary.opened);
    EXPECT_EQ(Step4FinishResult(summary), kStepCancel);
}

// The file is read in binary mode and whole, so that the comparison covers every byte and not only
// the rows a query would return.
std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// This runs all four steps in turn. The heading line is not imported, so the first person gets -1
// and the second -2. The first matches entry 7 and is overwritten, which takes it out of the made
// group; the second is added there, so that group is still marked for creation.
TEST_F(ImportStep34Test, TheWholeImportEndsWithOneAndNeverWritesTheMainDatabase)
{
    const std::string before = FileBytes(session.strMainDBPath);
    HeadlessSteps steps(session, ui, Titles(), {{"성명", "그룹", "휴대폰"}, {"홍길동", "/새", "010-1111-2222"}, {"새사람", "/새", "01033334444"}});
    EXPECT_EQ(RunImport(session, ui, steps), 1);
    // The import's result stays in the work database; the main file must be the same byte for
    // byte, even though one row now carries the number of an entry in it.
    EXPECT_EQ(FileBytes(session.strMainDBPath), before);
    EXPECT_EQ(Work("SELECT szArName, nAgType, nArNo, nOpFlag FROM Address ORDER BY nDisplaySeq"),
              (std::vector<std::string>{"홍길동|1|7|2", "새사람|1|-2|1"}));
    EXPECT_EQ(Work("SELECT szAgName, nAddFlag FROM AddressGroup WHERE nAgNo < 0"), std::vector<std::string>{"새|1"});
}

}  // namespace
