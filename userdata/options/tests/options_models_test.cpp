// The options pages' decisions: the popup page's radios, the guide items,
// the kind-guide page, the phrase's displayed lines and scrolling.
#include "db_fixture.h"
#include "guide_icons.h"
#include "guide_item_model.h"
#include "kind_guide_model.h"
#include "options_test_support.h"
#include "page_scroll.h"
#include "phrase_wrap.h"
#include "popup_options_model.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

std::unique_ptr<Strings> List(Strings items) { return std::make_unique<Strings>(std::move(items)); }

// Each phrase carries its own index in its text, so a test that removes or cuts items can tell
// which ones are left. The first title is empty, as it is for the greeting.
CProgramUserOptData SixStoredItems()
{
    CProgramUserOptData r;
    r.m_pArrCustomGuide = List({"", "g1", "g2", "g3", "g4", "g5"});
    r.m_pArrCustomMent = List({"m0", "m1", "m2", "m3", "m4", "m5"});
    r.m_pArrCustomImage = List({"stay_step1", "stay_step2", "stay_step3", "absence_ars", "absence_call", "sms_receive"});
    r.m_nIsCustomMent = 1;
    return r;
}

} // namespace

TEST(PopupOptionsModel, ShowsTheRecordAndWritesOnlySelectedGroups)
{
    CProgramUserOptData shown;
    shown.m_nAutoRun = 2;
    shown.m_nAutoLogin = 1;
    shown.m_nCidPopupTime = 30;
    shown.m_nCidStartPos = 7; // outside the table: no corner selected
    PopupOptionsModel model;
    model.SetUserOptData(shown);
    EXPECT_TRUE(model.IsChecked(1259));
    EXPECT_FALSE(model.IsChecked(1258));
    EXPECT_TRUE(model.IsChecked(1158));
    for (int corner : {1168, 1169, 1171, 1172})
        EXPECT_FALSE(model.IsChecked(corner)) << corner;

    // The target differs from the shown record: auto-run goes from 1 to 2 because its group has a
    // selection, and the corner stays 3 because no radio of its group is checked.
    CProgramUserOptData target;
    target.m_nCidStartPos = 3;
    target.m_nAutoRun = 1;
    model.GetUserOptData(target);
    EXPECT_EQ(target.m_nAutoRun, 2);
    EXPECT_EQ(target.m_nCidPopupTime, 30);
    EXPECT_EQ(target.m_nCidStartPos, 3) << "a group without selection keeps the record's value";
}

TEST(PopupOptionsModel, TheKindGuidePopupTakesAwayTheLargeSizeAndTheTopCorners)
{
    // The first two rows start on the large size with a top corner: size 3 becomes 2, and corners
    // 2 and 4 both become 1. Size 1 with corner 3 is allowed for the kind-guide popup and stays.
    // Going back to type 1 unlocks the radios without changing the selection.
    const struct Case {
        int size, pos, type;        // shown
        int click;                  // then clicked
        int wantSize, wantPos;      // written back
        bool largeAndTopAvailable;
    } cases[] = {
        {3, 2, 1, 1198, 2, 1, false},
        {3, 4, 1, 1198, 2, 1, false},
        {1, 3, 1, 1198, 1, 3, false},
        {2, 1, 2, 1197, 2, 1, true},
        {2, 1, 2, 1163, 2, 1, false}, // a click on an unavailable radio does nothing
        {3, 2, 1, 1161, 1, 2, true},
    };
    for (const Case &c : cases) {
        CProgramUserOptData r;
        r.m_nCidSize = c.size;
        r.m_nCidStartPos = c.pos;
        r.m_nCidType = c.type;
        PopupOptionsModel model;
        model.SetUserOptData(r);
        model.Click(c.click);
        CProgramUserOptData out;
        model.GetUserOptData(out);
        EXPECT_EQ(out.m_nCidSize, c.wantSize) << c.click;
        EXPECT_EQ(out.m_nCidStartPos, c.wantPos) << c.click;
        for (int id : {1163, 1169, 1172})
            EXPECT_EQ(model.IsEnabled(id), c.largeAndTopAvailable) << c.click << " " << id;
    }
}

TEST(GuideIcons, KeysByPickerIndexAndBack)
{
    EXPECT_EQ(GuideIconIndex("stay_call1"), 8);
    EXPECT_EQ(GuideIconIndex("warning_call"), 11);
    EXPECT_EQ(GuideIconIndex("nope"), -1);
    // An index outside 0 to 11 gives the key of index 0, whereas an unknown key gives -1, which
    // the way back turns into that same first key.
    EXPECT_EQ(GuideIconKeyAt(-1), "stay_step1");
    EXPECT_EQ(GuideIconKeyAt(10), "sms_receive");
    EXPECT_EQ(GuideIconKeyAt(12), "stay_step1");
}

TEST(GuideItemModel, LoadsStoredTextsOrCues)
{
    // The three stored lists have different lengths, so each text and icon must fall back by
    // itself: item 2 has a phrase but an empty title and no icon. An interval is expected for item
    // 1 alone, where the stored 4 is selection 1.
    const struct Case {
        int index;
        bool isNew;
        const char *situation;
        bool situationCue;
        const char *phrase;
        bool phraseCue;
        const char *icon;
        int interval;
    } cases[] = {
        {0, false, "", true, "m0", false, "stay_step1", -1},
        {1, false, "g1", false, "m1", false, "stay_step2", 1},
        {2, false, "상황을 입력해주세요.", true, "m2", false, "stay_call1", -1}, // empty stored title
        {4, true, "상황을 입력해주세요.", true, "상황별 안내멘트를\r\n입력해 주세요.\r\n(최대 100byte/한글 50자)", true,
         "stay_call1", -1},
        {5, false, "상황을 입력해주세요.", true, "상황별 안내멘트를\r\n입력해 주세요.\r\n(최대 100byte/한글 50자)", true,
         "stay_call1", -1}, // beyond the stored lists
    };
    CProgramUserOptData r;
    r.m_pArrCustomGuide = List({"", "g1", ""});
    r.m_pArrCustomMent = List({"m0", "m1", "m2"});
    r.m_pArrCustomImage = List({"stay_step1", "stay_step2"});
    r.m_nCallStepInterval = 4;
    for (const Case &c : cases) {
        GuideItemModel item(c.index, c.isNew);
        item.LoadFromOptData(r);
        EXPECT_EQ(item.Situation().text, c.situation) << c.index;
        EXPECT_EQ(item.Situation().cue, c.situationCue) << c.index;
        EXPECT_EQ(item.Phrase().text, c.phrase) << c.index;
        EXPECT_EQ(item.Phrase().cue, c.phraseCue) << c.index;
        EXPECT_EQ(item.IconKey(), c.icon) << c.index;
        EXPECT_EQ(item.IntervalSelection(), c.interval) << c.index;
    }
}

TEST(GuideItemModel, APhraseOverItsByteLimitPutsTheLastAcceptedTextBack)
{
    // The thirty syllables take 90 bytes in UTF-8 but count as 60, two for each. Item 0 may hold
    // 60 and item 1 may hold 100: 59 letters and one syllable make 61 and are refused, while 60
    // and 40 more letters just fit item 1.
    std::string thirtySyllables;
    for (int i = 0; i < 30; ++i)
        thirtySyllables += "가";
    const struct Case {
        int index;
        std::string first, second, shown;
    } cases[] = {
        {0, thirtySyllables, thirtySyllables + "a", thirtySyllables},        // 60 bytes, then 61
        {0, std::string(59, 'a'), std::string(59, 'a') + "가", std::string(59, 'a')},
        {1, thirtySyllables, thirtySyllables + std::string(40, 'b'), thirtySyllables + std::string(40, 'b')},
        {1, std::string(100, 'c'), std::string(101, 'c'), std::string(100, 'c')},
    };
    for (const Case &c : cases) {
        GuideItemModel item(c.index, true);
        item.LoadFromOptData(CProgramUserOptData());
        // The return value is the text the box must show. The first text has to be accepted, since
        // it is what a refused second one falls back to.
        EXPECT_EQ(item.OnPhraseChanged(c.first), c.first) << c.index;
        EXPECT_EQ(item.OnPhraseChanged(c.second), c.shown) << c.index;
        EXPECT_EQ(item.Phrase().text, c.shown);
        EXPECT_FALSE(item.Phrase().cue);
    }
}

TEST(GuideItemModel, SavingRefusesIncompleteItemsAndAlignsTheListsByIndex)
{
    // Item 0 needs only its phrase and has a message of its own; a later item needs both title and
    // phrase. With enabled 0 the cues may stay.
    const struct Case {
        int index;
        bool typeSituation, typePhrase;
        int enabled;
        bool ok;
        const char *message;
    } cases[] = {
        {1, false, false, 1, false, "i:상황 혹은 멘트를 모두 입력해 주세요."},
        {1, true, false, 1, false, "i:상황 혹은 멘트를 모두 입력해 주세요."},
        {2, false, true, 1, false, "i:상황 혹은 멘트를 모두 입력해 주세요."},
        {0, false, false, 1, false, "i:인사멘트를 입력해 주세요."},
        {0, false, true, 1, true, ""},
        {1, false, false, 0, true, ""}, // standard phrases: nothing asked
    };
    for (const Case &c : cases) {
        GuideItemModel item(c.index, true);
        item.LoadFromOptData(CProgramUserOptData());
        item.SetEnabled(c.enabled);
        if (c.typeSituation)
            item.OnSituationChanged("title");
        if (c.typePhrase)
            item.OnPhraseChanged("phrase");
        RecordingPrompt prompt;
        CProgramUserOptData out;
        EXPECT_EQ(item.SaveToOptData(out, prompt), c.ok) << c.index;
        EXPECT_EQ(prompt.shown.empty() ? "" : prompt.shown[0], c.message) << c.index;
    }

    // One item saved into an empty record adds one entry to each list. The title typed for item 0
    // is dropped but an empty string is still added, which keeps title, phrase and icon at the
    // same index.
    GuideItemModel greeting(0, false);
    CProgramUserOptData stored = SixStoredItems();
    greeting.LoadFromOptData(stored);
    greeting.SetEnabled(1);
    greeting.OnSituationChanged("ignored");
    RecordingPrompt prompt;
    CProgramUserOptData out;
    ASSERT_TRUE(greeting.SaveToOptData(out, prompt));
    EXPECT_EQ(*out.m_pArrCustomGuide, Strings{""}) << "the greeting never has a title";
    EXPECT_EQ(*out.m_pArrCustomMent, Strings{"m0"});
    EXPECT_EQ(*out.m_pArrCustomImage, Strings{"stay_step1"});
}

TEST(GuideItemModel, CuesComeBackWhenABoxIsLeftEmpty)
{
    GuideItemModel item(2, true);
    item.LoadFromOptData(CProgramUserOptData());
    item.OnSituationFocus();
    EXPECT_EQ(item.Situation().text, "");
    item.OnSituationBlur("");
    EXPECT_TRUE(item.Situation().cue);
    EXPECT_EQ(item.Situation().text, "상황을 입력해주세요.");
    item.OnPhraseFocus();
    item.OnPhraseChanged("안내");
    item.OnPhraseBlur("안내");
    EXPECT_FALSE(item.Phrase().cue);
    // The text handed over on blur decides, even after a real phrase was accepted.
    item.OnPhraseBlur("");
    EXPECT_TRUE(item.Phrase().cue);
}

class GuideCountTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "hvuser");
    }
    CQDBManager m_db;
};

TEST_F(GuideCountTest, StoredNumbersGiveFourToSixItems)
{
    // The highest stored number decides, not the count of rows: {1, 5} has two rows but gives 5.
    // The result is kept between 4 and 6.
    const struct Case {
        std::vector<int> stored;
        int expected;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, 6}, {{1, 2}, 4}, {{}, 4}, {{1, 5}, 5}, {{1, 2, 3, 4, 5, 6, 7, 8}, 6},
    };
    for (const Case &c : cases) {
        // The database lives through the whole loop, so the rows of the case before must go; their
        // higher numbers would otherwise raise the next result.
        m_db.SysConfig_DelByPrefix("hvuser", "PROGRAM_USER_OPT", "CustomGuide_");
        for (int n : c.stored)
            m_db.SysConfig_Set("hvuser", "PROGRAM_USER_OPT", "CustomGuide_" + std::to_string(n), "x");
        // Another user's and another prefix's rows do not count; a quote in
        // the user's identifier is only a character.
        m_db.SysConfig_Set("other", "PROGRAM_USER_OPT", "CustomGuide_9", "x");
        // In an SQL LIKE pattern an underscore matches one character of whatever kind, so an
        // unescaped CustomGuide_ would also match this row, and its 9 would turn an expected 4
        // into 6.
        m_db.SysConfig_Set("hvuser", "PROGRAM_USER_OPT", "CustomGuideX_9", "x");
        EXPECT_EQ(GuideItemCount(m_db, "hvuser", CProgramUserOptData()), c.expected) << c.stored.size();
    }
    // No rows belong to this name, so the minimum comes back even though hvuser has eight by now.
    EXPECT_EQ(GuideItemCount(m_db, "o' OR '1'='1", CProgramUserOptData()), 4);
}

TEST_F(GuideCountTest, AFailedQueryCountsTheMainRecordsItemsSoTheSaveKeepsThem)
{
    // Closing the database makes the query fail. The count then comes from the record's lists, six
    // here, and is still four for a default record.
    m_db.CloseDB();
    EXPECT_EQ(GuideItemCount(m_db, "hvuser", SixStoredItems()), 6);
    EXPECT_EQ(GuideItemCount(m_db, "hvuser", CProgramUserOptData()), 4);

    KindGuideModel page;
    // The page gets its item count from outside, and saving cuts the lists to that count. Falling
    // back to 4 here would drop the last two phrases.
    page.Init(SixStoredItems(), GuideItemCount(m_db, "hvuser", SixStoredItems()));
    CProgramUserOptData record = SixStoredItems();
    RecordingPrompt prompt;
    ASSERT_TRUE(page.GetUserOptData(record, prompt));
    EXPECT_EQ(record.m_pArrCustomMent->size(), 6u);
}

TEST(KindGuideModel, RemovingTheFifthOfSixMovesTheSixthUpAndSavesFiveTriples)
{
    KindGuideModel page;
    page.Init(SixStoredItems(), 6);
    EXPECT_FALSE(page.AddButtonShown());
    EXPECT_FALSE(page.Remove(3)) << "the first four items always stay";
    // The last item takes over index 4, so g4, m4 and absence_call leave all three lists together.
    // The record saved into below still has six entries, so the save must replace its lists and
    // not add to them.
    ASSERT_TRUE(page.Remove(4));
    ASSERT_EQ(page.ItemCount(), 5);
    EXPECT_EQ(page.Items()[4]->Index(), 4);
    EXPECT_EQ(page.Items()[4]->Phrase().text, "m5");
    EXPECT_TRUE(page.AddButtonShown());

    CProgramUserOptData record = SixStoredItems();
    RecordingPrompt prompt;
    ASSERT_TRUE(page.GetUserOptData(record, prompt));
    EXPECT_EQ(*record.m_pArrCustomGuide, (Strings{"", "g1", "g2", "g3", "g5"}));
    EXPECT_EQ(*record.m_pArrCustomMent, (Strings{"m0", "m1", "m2", "m3", "m5"}));
    EXPECT_EQ(*record.m_pArrCustomImage,
              (Strings{"stay_step1", "stay_step2", "stay_step3", "absence_ars", "sms_receive"}));

    // A new item starts with its cues and must be filled before a save.
    GuideItemModel *added = page.Add();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Index(), 5);
    EXPECT_TRUE(added->Phrase().cue);
    EXPECT_EQ(page.Add(), nullptr) << "six items at most";
    EXPECT_FALSE(page.GetUserOptData(record, prompt));
    EXPECT_EQ(prompt.shown.back(), "i:상황 혹은 멘트를 모두 입력해 주세요.");
}

TEST(KindGuideModel, StandardPhrasesKeepTheStoredTextsAndTakeOnlyTheInterval)
{
    CProgramUserOptData stored = SixStoredItems();
    stored.m_nIsCustomMent = 0;
    stored.m_nCallStepInterval = 3;
    KindGuideModel page;
    page.Init(stored, 5);
    EXPECT_TRUE(page.AddButtonLooksPressed());
    EXPECT_EQ(page.Add(), nullptr) << "adding needs the user's phrases";
    // The interval is taken even while the standard phrases are in use: selection 2 is stored as 5
    // in place of 3. The phrase typed into item 2 is dropped.
    page.Items()[1]->SetIntervalSelection(2);
    page.Items()[2]->OnPhraseChanged("typed while disabled");

    CProgramUserOptData record = stored;
    RecordingPrompt prompt;
    ASSERT_TRUE(page.GetUserOptData(record, prompt));
    EXPECT_EQ(record.m_nCallStepInterval, 5);
    EXPECT_EQ(*record.m_pArrCustomMent, (Strings{"m0", "m1", "m2", "m3", "m4"})) << "cut to the items, unchanged";
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(KindGuideModel, DepartmentAndNameKeepTheStoredValueWhileTheyShowTheirCue)
{
    // A null means the box was never touched, an empty string that it was cleared. An untouched
    // box showing its cue keeps the record's value; a cleared one saves an empty name. Typed texts
    // lose their outer spaces.
    const struct Case {
        const char *storedDept;
        const char *typedDept; // null: untouched
        const char *expectDept;
        const char *typedName;
        const char *expectName;
    } cases[] = {
        {"", nullptr, "", nullptr, "kept"},
        {"", "  영업부 ", "영업부", " 홍길동", "홍길동"},
        {"총무과", nullptr, "총무과", "", ""},
    };
    for (const Case &c : cases) {
        CProgramUserOptData stored = SixStoredItems();
        stored.m_nIsCustomMent = 0;
        stored.m_strMyProfile_Dept = c.storedDept;
        KindGuideModel page;
        page.Init(stored, 4);
        EXPECT_EQ(page.Dept().cue, *c.storedDept == '\0');
        EXPECT_EQ(page.Dept().text, *c.storedDept ? c.storedDept : KindGuideModel::kDeptCue);
        EXPECT_TRUE(page.Name().cue);
        if (c.typedDept)
            page.OnDeptChanged(c.typedDept);
        if (c.typedName)
            page.OnNameChanged(c.typedName);
        CProgramUserOptData record = stored;
        // Set after Init, so the page has never seen this name. Finding it again shows that an
        // untouched box writes nothing, not that it wrote back what it had loaded.
        record.m_strMyProfile_Name = "kept";
        RecordingPrompt prompt;
        ASSERT_TRUE(page.GetUserOptData(record, prompt));
        EXPECT_EQ(record.m_strMyProfile_Dept, c.expectDept);
        EXPECT_EQ(record.m_strMyProfile_Name, c.expectName);
    }
}

TEST(PhraseWrap, LinesAreBrokenWhereTheBoxWrapsThem)
{
    // Ten pixels a character, whatever the script.
    auto measure = [](const std::string &s) {
        int n = 0;
        // Counts characters, not bytes: in UTF-8 every byte after a character's first has the form
        // 10xxxxxx, so a three-byte syllable adds 1.
        for (unsigned char ch : s)
            n += (ch & 0xC0) != 0x80;
        return n * 10;
    };
    // At width 100, "hello world" needs 110, so the line ends after its first space, and that
    // space stays on it. At width 50 a word without spaces breaks after five characters. An empty
    // text still gives one line.
    const struct Case {
        std::string text;
        int width;
        Strings lines;
    } cases[] = {
        {"short", 100, {"short"}},
        {"hello world again", 100, {"hello ", "world ", "again"}},
        {"abcdefghijklmn", 50, {"abcde", "fghij", "klmn"}},
        {"안녕하세요 고객님 반갑습니다", 80, {"안녕하세요 ", "고객님 ", "반갑습니다"}},
        {"one\r\ntwo three", 60, {"one", "two ", "three"}},
        {"", 60, {""}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WrapDisplayedLines(c.text, c.width, measure), c.lines) << c.text;
    }
    EXPECT_EQ(JoinDisplayedLines({"a ", "b"}), "a \r\nb");
}

TEST(PageScroll, StepsStayWithinTheRange)
{
    // Positions are pixels from 0 to 640. A line step is 16, so from 630 it would reach 646 and
    // stops at 640.
    const struct Case {
        int start;
        ScrollStep step;
        int thumb;
        int expected;
    } cases[] = {
        {0, ScrollStep::LineUp, 0, 0},        {0, ScrollStep::LineDown, 0, 16},   {630, ScrollStep::LineDown, 0, 640},
        {100, ScrollStep::PageUp, 0, 0},      {400, ScrollStep::PageDown, 0, 640}, {300, ScrollStep::Top, 0, 0},
        {0, ScrollStep::Bottom, 0, 640},      {0, ScrollStep::Thumb, 700, 640},   {0, ScrollStep::Thumb, -5, 0},
    };
    for (const Case &c : cases) {
        PageScroll s(640);
        s.Apply(ScrollStep::Thumb, c.start);
        const int moved = s.Apply(c.step, c.thumb);
        EXPECT_EQ(s.Position(), c.expected);
        // Apply returns the distance really moved: 10 and not 16 for the step from 630, and 0 for
        // a step up from the top.
        EXPECT_EQ(moved, c.expected - c.start);
    }
    PageScroll s(640);
    s.Wheel(120);
    EXPECT_EQ(s.Position(), 0);
    // A turn of 120, one wheel notch, moves by one line of 16; positive is upwards and does
    // nothing at the top.
    s.Wheel(-120);
    EXPECT_EQ(s.Position(), 16);
    s.Apply(ScrollStep::Bottom);
    // Shrinking the range pulls a position beyond it back: from 640 to 400, reported as -240.
    EXPECT_EQ(s.SetMaximum(400), -240);
    EXPECT_EQ(s.Position(), 400);
}
