// The to-do notes' rules and placement, the editor's checks and authors, and
// the backup confirmation's layouts.
#include "addressbook_backup_layout.h"
#include "call_memo_editor_rules.h"
#include "todo_note_placement.h"
#include "todo_note_rules.h"

#include <gtest/gtest.h>

namespace {

// Each syllable counts as two bytes in the rules tested here, so n syllables make 2n counted bytes
// whatever s.size() says: 15 reach a 30-byte limit and 1000 reach the to-do limit of 2000.
std::string Syllables(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "가";
    return s;
}

TEST(TodoNoteRules, CounterCountsKoreanAsTwoBytes)
{
    // The last case mixes widths: 2 for the syllable plus 1 for the ASCII letter gives 3.
    struct Case {
        std::string text;
        const char *expected;
    } cases[] = {{"", "0/2000 byte"}, {"ab", "2/2000 byte"}, {"가a", "3/2000 byte"}};
    for (const Case &c : cases)
        EXPECT_EQ(TodoCounterText(c.text), c.expected) << c.text;
}

TEST(TodoNoteRules, TextIsCutOnCharacterBoundary)
{
    // 999 syllables and one ASCII byte, then a syllable that would cross the limit.
    const std::string text = Syllables(999) + "a" + "나";
    // The kept part counts 999 * 2 + 1 = 1999. One byte is left but the next syllable needs two,
    // so it is dropped whole and the text ends below the limit.
    const TodoTextCut cut = CutTodoText(text);
    EXPECT_TRUE(cut.bCut);
    EXPECT_EQ(cut.text, Syllables(999) + "a");
    // 1000 syllables count exactly 2000: the limit itself is still allowed.
    EXPECT_FALSE(CutTodoText(Syllables(1000)).bCut);
    // A line break is CR LF: the cut never keeps its first half.
    EXPECT_EQ(CutTodoText(Syllables(999) + "a\r\n").text, Syllables(999) + "a");
}

TEST(TodoNoteRules, ColoursAndSaveDecisions)
{
    EXPECT_STREQ(TodoColourOf(5).szMenuName, "자주");
    // The extra parentheses keep the preprocessor from splitting the braced value at its commas.
    EXPECT_EQ(TodoColourOf(5).background, (TodoRgb{241, 235, 255}));
    EXPECT_STREQ(TodoColourOf(6).szMenuName, "녹색");  // a stored 6 never indexes past the table
    // A negative index gets the same fallback as one past the end.
    EXPECT_STREQ(TodoColourOf(-1).szMenuName, "녹색");

    // Number 0 is a memo not stored yet. Empty text then leaves nothing to do, while for a stored
    // memo it means deletion.
    struct Case {
        int no;
        std::string text;
        TodoSaveAction action;
    } cases[] = {{0, "", TodoSaveAction::Nothing},
                 {0, "a", TodoSaveAction::Add},
                 {3, "a", TodoSaveAction::Modify},
                 {3, "", TodoSaveAction::DeleteAndClose}};
    for (const Case &c : cases)
        EXPECT_EQ(DecideTodoSave(c.no, c.text), c.action) << c.no << c.text;
    EXPECT_EQ(TodoSaveDelayMs(0), 0);
    EXPECT_EQ(TodoSaveDelayMs(4), 1000);
    // Each side is raised to the minimum of 200 separately, 150 and 120 alike.
    EXPECT_EQ(ClampTodoSize({150, 120}), (TodoSize{200, 200}));
}

TEST(TodoNotePlacement, NewNotesLineUpFromTheRightEdge)
{
    TodoNotePlacementInput in;
    in.nWorkAreaWidth = 1920;
    in.nSecondsNow = 7;  // first colour 1
    std::vector<int> xs;
    std::vector<int> colours;
    // Each placement is fed back as the last note, so the eleven notes form a chain. The first x
    // is 1920 - 200 = 1720 and each next one is 200 less; after 120 the step would give -80, so x
    // stops at 0 and stays there. The first colour is 7 % 6 = 1, and later ones count up and wrap
    // from 5 to 0.
    for (int i = 0; i < 11; ++i) {
        const TodoNotePlacement p = PlaceTodoNote(in);
        xs.push_back(p.rect.x);
        colours.push_back(p.nColourIdx);
        EXPECT_EQ(p.rect.y, 0);
        in.last = p.rect;
        in.nLastColour = p.nColourIdx;
    }
    EXPECT_EQ(xs, (std::vector<int>{1720, 1520, 1320, 1120, 920, 720, 520, 320, 120, 0, 0}));
    EXPECT_EQ(colours, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));
}

TEST(TodoNotePlacement, CornerTwoAndStoredNotes)
{
    // Corner 2 lines up rightwards from the left edge. After a note at 1800 the next x would be
    // 2000, so it is held at 1920 - 200 = 1720 and keeps y 5. A stored rectangle keeps its
    // position, but its size is still raised to 200 by 200.
    struct Case {
        int corner;
        std::optional<TodoNoteRect> stored, last;
        TodoNoteRect expected;
    } cases[] = {
        {2, std::nullopt, std::nullopt, {0, 0, 200, 200}},
        {2, std::nullopt, TodoNoteRect{0, 0, 200, 200}, {200, 0, 200, 200}},
        {2, std::nullopt, TodoNoteRect{1800, 5, 200, 200}, {1720, 5, 200, 200}},  // moved back inside
        {1, TodoNoteRect{30, 40, 150, 120}, std::nullopt, {30, 40, 200, 200}},
    };
    for (const Case &c : cases) {
        TodoNotePlacementInput in;
        in.nWorkAreaWidth = 1920;
        in.nCidStartPos = c.corner;
        in.stored = c.stored;
        in.last = c.last;
        EXPECT_EQ(PlaceTodoNote(in).rect, c.expected);
    }
}

TEST(CallMemoEditorRules, ChecksInTheirOrder)
{
    // The limits are tested on both sides: 15 syllables (30 bytes) pass and 16 fail for the title,
    // 256 characters pass and 257 fail for the text, three digits pass and four fail for the age.
    // An empty title is accepted, an empty text is not.
    struct Case {
        CallMemoInput in;
        std::optional<CallMemoField> focus;
    } cases[] = {
        {{"t", "", "", ""}, CallMemoField::Text},
        {{Syllables(15), "x", "", ""}, std::nullopt},
        {{Syllables(16), "x", "", ""}, CallMemoField::Title},
        {{"", std::string(256, 'a'), "", ""}, std::nullopt},
        {{"", std::string(257, 'a'), "", ""}, CallMemoField::Text},
        {{"", "x", Syllables(16), ""}, CallMemoField::Author},
        {{"", "x", "", "123"}, std::nullopt},
        {{"", "x", "", "1234"}, CallMemoField::Age},
    };
    for (const Case &c : cases) {
        const auto refusal = CheckCallMemoInput(c.in);
        // The field is wrapped in an optional because a plain enum value and nullopt have no
        // common type for the conditional.
        EXPECT_EQ(refusal ? std::optional<CallMemoField>(refusal->focus) : std::nullopt, c.focus)
            << c.in.strTitle << "|" << c.in.strText.size();
    }
    EXPECT_EQ(CheckCallMemoInput({Syllables(16), "x", "", ""})->strMessage,
              "통화메모 제목은 15자(30 Byte)를 초과할 수 없습니다.");
}

TEST(CallMemoEditorRules, KindsAuthorsAndClasses)
{
    // A first argument other than 0 wins. Otherwise the second is used if it is a valid kind; a
    // missing value or 7 falls back to 2.
    EXPECT_EQ(InitialCallMemoKind(0, std::nullopt), 2);
    EXPECT_EQ(InitialCallMemoKind(0, 1), 1);
    EXPECT_EQ(InitialCallMemoKind(2, 1), 2);
    EXPECT_EQ(InitialCallMemoKind(0, 7), 2);

    // A known author moves to the front without being duplicated. A new one pushes the last name
    // out once five are held.
    EXPECT_EQ(RotateRecentAuthors({"B", "A", "C"}, "A"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(RotateRecentAuthors({"A", "B", "C", "D", "E"}, "F"),
              (std::vector<std::string>{"F", "A", "B", "C", "D"}));

    // The class with an empty name gets no row. Rows are looked up by their text, leading space
    // included, so the third row gives class 3 from the map and not its position.
    const std::map<int, std::string> names{{1, "민원"}, {3, "상담"}, {4, ""}};
    EXPECT_EQ(CallClassRows(names), (std::vector<std::string>{" 선택안함", " 민원", " 상담"}));
    EXPECT_EQ(CallClassOfRow(names, " 상담"), 3);
    EXPECT_EQ(CallClassOfRow(names, " 선택안함"), 0);
    EXPECT_EQ(ProgressWord(2), "이관");
    EXPECT_EQ(ProgressOfWord("완료"), 3);
    // An unknown word gives 0 instead of failing.
    EXPECT_EQ(ProgressOfWord("x"), 0);
}

TEST(AddressbookBackupLayout, CountWidthMovesTheUnit)
{
    // Four more digits move the unit by 24, six for each digit, while its own width stays 118 -
    // 107 = 11.
    struct Case {
        int count;
        int left, right;
    } cases[] = {{5, 107, 118}, {12345, 131, 142}};
    for (const Case &c : cases) {
        const BackupLayout layout = BackupInfoLayout(c.count, "2026-12-13 05:00:00");
        const auto unit = std::find_if(layout.texts.begin(), layout.texts.end(),
                                       [](const BackupText &t) { return t.text == "건"; });
        // ASSERT leaves the test here, so the end iterator is never dereferenced below.
        ASSERT_NE(unit, layout.texts.end());
        EXPECT_EQ(unit->left, c.left);
        EXPECT_EQ(unit->right, c.right);
    }
    const BackupLayout restore = RestoreInfoLayout(3, "알수없음", "2026-12-01");
    EXPECT_EQ(restore.cx, 230);
    EXPECT_EQ(restore.texts[2].rgb, kBackupRed);
    const BackupLayout none = BackupInfoNoDataLayout();
    EXPECT_FALSE(none.bCancelShown);
    // With no cancel button the OK button is centred: its middle must fall on the middle of the
    // box.
    EXPECT_EQ(none.okX + kBackupButtonWidth / 2, none.cx / 2);
    EXPECT_EQ(RestoreInfoNoDataLayout().texts.front().text, "백업된 데이터가 없습니다.");
}

} // namespace

#include "memo_page_rules.h"

namespace {

TEST(CallMemoPageFilters, CommandsAndWhatTheyList)
{
    // One object serves all the steps, so each expected request also carries the filters set by
    // the earlier ones, and their order matters.
    CCallMemoPageFilters page({{1, "민원"}, {2, "상담"}});
    EXPECT_EQ(page.InitData(), (CallMemoListRequest{}));
    // A class chosen with a search text searches again; with an empty box it lists.
    EXPECT_EQ(page.OnClassRow(2, " 상담", " 010 "), (CallMemoListRequest{true, "010", 0, 1, 2, 0}));
    EXPECT_EQ(page.OnClassRow(2, " 상담", ""), std::nullopt);  // the same class reloads nothing
    EXPECT_EQ(page.OnProgressRow(3, ""), (CallMemoListRequest{false, "", 0, 1, 2, 3}));
    // A kind tab leaves search mode and keeps the filters.
    EXPECT_EQ(page.OnKindTab(1), (CallMemoListRequest{false, "", 1, 1, 2, 3}));
    // A blank search is refused and changes no filter, as the next request shows.
    EXPECT_EQ(page.OnSearch("   "), std::nullopt);
    EXPECT_EQ(page.OnSearch("홍"), (CallMemoListRequest{true, "홍", 1, 1, 2, 3}));
    page.InitCallClass({{5, "기타"}});
    // The chosen class 2 is not in the new table, so the filter returns to 0.
    EXPECT_EQ(page.Class(), 0);
}

TEST(RefreshGate, EveryPressRestartsTheClock)
{
    std::chrono::steady_clock::time_point now{};
    // The gate reads the time through a reference to now, so the test moves the clock without
    // sleeping.
    CRefreshGate gate([&now] { return now; });
    // The times count from the previous press, refused or not. The second press comes 4000 ms
    // after the start but only 2000 after the first, so it is still refused; 3000 is enough to ask
    // and 10000 to go.
    struct Case {
        int afterMs;
        CRefreshGate::Answer decision;
    } cases[] = {{2000, CRefreshGate::Answer::Refuse}, {2000, CRefreshGate::Answer::Refuse},
                 {3000, CRefreshGate::Answer::Ask},    {9999, CRefreshGate::Answer::Ask},
                 {10000, CRefreshGate::Answer::Go}};
    for (const Case &c : cases) {
        now += std::chrono::milliseconds(c.afterMs);
        EXPECT_EQ(gate.Press(), c.decision) << c.afterMs;
    }
}

TEST(MemoPageTexts, FileNamesAndMessages)
{
    // Month and day are padded to two digits.
    EXPECT_EQ(TodoExportFileName(2026, 1, 5), "HV 누리벨 Plus - Todo메모(2026-01-05).xlsx");
    EXPECT_EQ(CallMemoExportDoneQuestion("/home/u/a.xlsx"),
              "통화메모를 내보내기 완료하였습니다.\n\n/home/u/a.xlsx\n\na.xlsx 파일을 열어 보시겠습니까?");
    EXPECT_EQ(ImportFailureMessage("Todo메모", -109), "엑셀 - Todo메모 데이터 가져오기 실패.\n반환값 = -109");
    // Code 0 means success and gives no message.
    EXPECT_EQ(ImportFailureMessage("Todo메모", 0), "");
}

} // namespace
