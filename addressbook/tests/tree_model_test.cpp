/*
 * Exercises the tree model through its public calls and reads results back from node labels,
 * flags, pictures and pointers. Most cases share a fixture that builds a fresh personal book and
 * an empty shared book for each test, so changes made by one test never reach another. The
 * remaining cases build their own trees or hand plain strings to the label parser. Expected counts
 * cover a whole subtree: A shows 3 because it has two entries of its own and one inside B.
 */
#include "CAddressbookTreeModel.h"
#include "addressbook_labels.h"
#include "tree_builders.h"

#include <gtest/gtest.h>

namespace {

class TreeModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both books are declared before m, so m is destroyed first and the trees given to Init as
        // raw pointers outlive it.
        book = SamplePersonalBook();
        shared = MakeGroup(2, 0, 0, "공유주소록");
        m.Init(book.get(), shared.get(), nullptr, 1, 1);
    }
    AbTreeNode *Group(int64_t no) { return m.FindItem(1, 1, no); }
    AbTreeNode *Entry(int64_t no) { return m.FindItem(1, 2, no); }

    std::unique_ptr<CAddressbookTreeInfo> book, shared;
    CAddressbookTreeModel m;
};

TEST_F(TreeModelTest, LabelsCountTheWholeSubtree)
{
    struct Case {
        AbTreeNode *item;
        std::string label;
    };
    const Case cases[] = {
        {m.Root(1), "개인주소록 (4)"}, {m.Root(2), "공유주소록 (0)"}, {Group(10), "A (3)"},
        {Group(11), "B (1)"},          {Group(12), "C (1)"},          {Entry(4), "박민수, 02-1234-5678"},
    };
    for (const Case &c : cases) {
        // Ends the test on a missing node, since the next line reads through the pointer.
        ASSERT_NE(c.item, nullptr) << c.label;
        EXPECT_EQ(c.item->strLabel, c.label);
    }
    EXPECT_EQ(m.Root(3), nullptr);
    EXPECT_TRUE(m.Root(1)->bBold);
    EXPECT_EQ(m.Root(2)->nImage, AbImage::kSharedRoot);
    EXPECT_EQ(Entry(1)->nImage, AbImage::kMobile);
}

TEST_F(TreeModelTest, FindItemByBookKindAndNumber)
{
    EXPECT_EQ(m.FindItem(1, 1, 0), m.Root(1));
    // Entry 1 exists in book 1 only; the same number in book 2 must not match.
    EXPECT_EQ(m.FindItem(2, 2, 1), nullptr);
    // Init was given a null third book, so not even number 0, which means the root, is found
    // there.
    EXPECT_EQ(m.FindItem(3, 1, 0), nullptr);
    EXPECT_EQ(m.FindItem(4, 1, 0), nullptr);
    EXPECT_EQ(m.FindItem(1, 3, 10), nullptr);
    ASSERT_NE(Entry(3), nullptr);
    EXPECT_EQ(Entry(3)->pParent, Group(11));
}

TEST_F(TreeModelTest, CountDeltaWalksUpToTheBookAndStopsAtABareLabel)
{
    // The delta is added to each label on the way up: B 1+2=3, A 3+2=5, the book 4+2=6.
    m.UpdateCountText(Group(11), 2);
    EXPECT_EQ(Group(11)->strLabel, "B (3)");
    EXPECT_EQ(Group(10)->strLabel, "A (5)");
    EXPECT_EQ(m.Root(1)->strLabel, "개인주소록 (6)");

    m.UpdateItem(Group(10)); // bare name while it is edited
    // B drops from 3 to 2, but A now shows no count, so the walk ends there and the book keeps its
    // 6.
    m.UpdateCountText(Group(11), -1);
    EXPECT_EQ(Group(11)->strLabel, "B (2)");
    EXPECT_EQ(Group(10)->strLabel, "A");
    EXPECT_EQ(m.Root(1)->strLabel, "개인주소록 (6)");
}

// A name with an override left open (or right-to-left letters) is isolated in
// its label, so the number or count drawn after it keeps its order; the count
// is still read back and kept up to date.
TEST(TreeLabels, ANameThatTurnsTheTextIsIsolatedFromTheNumberAndCount)
{
    const std::string fsi = "\xE2\x81\xA8", pdi = "\xE2\x81\xA9", rlo = "\xE2\x80\xAE";
    auto root = MakeGroup(1, 0, 0, "개인주소록");
    CAddressbookTreeInfo *g = AddGroup(*root, 10, "그룹" + rlo);
    AddEntry(*g, 1, "사진" + rlo + "gpj.exe", "01077772360");
    auto shared = MakeGroup(2, 0, 0, "공유주소록");
    CAddressbookTreeModel m;
    m.Init(root.get(), shared.get(), nullptr, 1, 1);

    // The isolate closes before the comma, leaving the formatted number outside it.
    EXPECT_EQ(m.FindItem(1, 2, 1)->strLabel, fsi + "사진" + rlo + "gpj.exe" + pdi + ", 010-7777-2360");
    AbTreeNode *group = m.FindItem(1, 1, 10);
    EXPECT_EQ(group->strLabel, fsi + "그룹" + rlo + pdi + " (1)");
    m.UpdateCountText(group, 2);
    EXPECT_EQ(group->strLabel, fsi + "그룹" + rlo + pdi + " (3)");
    // Parsing must give back the bare name without the isolating marks, or they would become part
    // of it.
    const auto counted = ParseCountedLabel(group->strLabel);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->strName, "그룹" + rlo);
    EXPECT_EQ(counted->nCount, 3);
}

TEST(CountedLabel, ReadsAfterTheLastOpeningParenthesis)
{
    struct Case {
        std::string label;
        bool hasCount;
        std::string name;
        int count;
    };
    // Text in the last parentheses that is no number still counts as a label with count 0, while
    // empty parentheses or none give no result.
    const Case cases[] = {
        {"A (B) (3)", true, "A (B)", 3}, {"A (B)", true, "A", 0}, {"이름", false, "", 0},
        {"A ()", false, "", 0},          {"X (12)", true, "X", 12},
    };
    for (const Case &c : cases) {
        const auto parsed = ParseCountedLabel(c.label);
        ASSERT_EQ(parsed.has_value(), c.hasCount) << c.label;
        if (parsed) {
            EXPECT_EQ(parsed->strName, c.name) << c.label;
            EXPECT_EQ(parsed->nCount, c.count) << c.label;
        }
    }
}

TEST_F(TreeModelTest, ChecksPropagateAndCollectorsFollowThem)
{
    DialChange dial;
    m.SetGroupCheck(Group(10), true, &dial);
    ASSERT_TRUE(dial.has_value());
    EXPECT_EQ(*dial, "01012345678");
    EXPECT_TRUE(Entry(3)->bChecked);
    EXPECT_TRUE(m.IsAllChecked(Group(10)));

    // Clearing one entry two levels down must clear the full state of A as well; the null shows
    // that the dial result is optional.
    m.SetAddressCheck(Entry(3), false, false, nullptr);
    EXPECT_FALSE(m.IsAllChecked(Group(10)));
    CAddressbookTreeModel::NodeList groups, entries;
    m.CollectCheckedItems(m.Root(1), groups, entries, true);
    // With entry 3 cleared neither A nor B is fully checked, so only the two remaining entries are
    // collected.
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.front(), Entry(1));

    // Head first: later items come first, every item before its ancestors.
    groups.clear(), entries.clear();
    m.CollectChildItems(Group(10), groups, entries, false);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.front(), Group(11));
    EXPECT_EQ(entries.front(), Entry(2)); // sub-groups are inserted before a group's entries
}

TEST_F(TreeModelTest, DeletingAGroupTakesItsSubtreeAndSelection)
{
    m.Select(Entry(3));
    // Entry 1 already lies under A, so the list overlaps: the model must cope with an item whose
    // ancestor is deleted in the same call.
    m.DeleteItems({Group(10), Entry(1)});
    EXPECT_EQ(Group(11), nullptr);
    EXPECT_EQ(Entry(1), nullptr);
    EXPECT_EQ(m.Selected(), nullptr);
    EXPECT_NE(Group(12), nullptr);
}

TEST_F(TreeModelTest, VisibleRowsFollowExpansion)
{
    // Roots are expanded, groups not (no stored flag).
    EXPECT_EQ(m.VisibleRows().size(), 4u); // two roots, A, C
    m.SetExpanded(Group(10), true);
    // Opening A adds B and A's two own entries: 4+3=7. Entry 3 stays hidden because B is still
    // closed.
    EXPECT_EQ(m.VisibleRows().size(), 7u);
    EXPECT_EQ(Group(10)->nImage, GroupImage(1, true));
}

TEST(TreeModelConfig, BooksFollowThePermissionBits)
{
    CAddressbookTreeModel m;
    auto personal = MakeGroup(1, 0, 0, "개인주소록");
    auto shared = MakeGroup(2, 0, 0, "공유주소록");
    // The last argument holds the permission bits: with 0 the shared book gets no root although
    // its tree was passed.
    m.Init(personal.get(), shared.get(), shared.get(), 1, 0);
    EXPECT_NE(m.Root(1), nullptr);
    EXPECT_EQ(m.Root(2), nullptr);
    EXPECT_EQ(m.FindItem(2, 1, 0), nullptr);
    // A second Init on the same model replaces the first, and bit 1 now lets the shared book in.
    m.Init(personal.get(), shared.get(), nullptr, 2, 1);
    EXPECT_NE(m.Root(2), nullptr);
    EXPECT_EQ(m.Root(1)->strLabel, "개인주소록 (0)");
    EXPECT_EQ(m.Mode(), 2);
}

} // namespace
