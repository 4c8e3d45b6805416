/*
 * Drives the tree editor through deletes, adds, changes, moves, renames and phone preferences.
 * SetUp loads the sample book into the model and gives its groups to the fake host; a test then
 * selects an item or sets host fields and calls the editor. The outcome is read from the model's
 * items and labels, whose counts include subgroups, and from the calls and boxes the host
 * recorded.
 */
#include "CAddressbookTreeEditor.h"
#include "tree_builders.h"
#include "tree_editor_fake_host.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

class TreeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = SamplePersonalBook();
        m.Init(book.get(), nullptr, nullptr, 1, 0);
        const CAddressbookTreeInfo *a = book->m_listChild.front().get();
        // The numbers are those of SamplePersonalBook: A is the root's first child, B is A's first
        // child and C is the root's last child. Other groups are unknown to the host.
        host.subtrees[10] = a;
        host.subtrees[11] = a->m_listChild.front().get();
        host.subtrees[12] = book->m_listChild.back().get();
    }
    AbTreeNode *Group(int64_t no) { return m.FindItem(1, 1, no); }
    AbTreeNode *Entry(int64_t no) { return m.FindItem(1, 2, no); }

    // Order matters: members are destroyed from last to first, so the editor goes before the model
    // and host it refers to, and the book they point into goes last.
    std::unique_ptr<CAddressbookTreeInfo> book;
    CAddressbookTreeModel m;
    AddressTreeFakeHost host;
    CAddressbookTreeEditor ed{m, host};
};

TEST_F(TreeEditorTest, GroupDeleteLowersCountsAlongEachDeletedEntry)
{
    m.SetAddressCheck(Entry(4), true, false, nullptr); // checked elsewhere, in C
    m.Select(Group(11));
    ed.AddressGroup_Del();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].find("\n그룹 : 'B'\n친구 : '이영희' 외 1건"), std::string::npos) << host.boxes[0];
    // The checked entry in C goes along with the selected group, making 2 entries, deleted before
    // the group. A falls from 3 to 2, C from 1 to 0 and the root from 4 to 2.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"del entries 2", "del groups 1"}));
    EXPECT_EQ(Group(11), nullptr);
    EXPECT_EQ(Entry(4), nullptr);
    EXPECT_EQ(Group(10)->strLabel, "A (2)");
    EXPECT_EQ(Group(12)->strLabel, "C (0)");
    EXPECT_EQ(m.Root(1)->strLabel, "개인주소록 (2)");
    EXPECT_FALSE(Entry(1)->bChecked);
}

TEST_F(TreeEditorTest, EmptyGroupIsDeletedWithoutAQuestionAndCancelReloads)
{
    auto lone = MakeGroup(1, 13, 0, "D");
    m.InsertGroupItem(m.Root(1), *lone);
    m.Select(Group(13));
    ed.AddressGroup_Del();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(Group(13), nullptr);

    // The cancel comes with result still 0, so the editor has to look at the flag to keep the
    // group.
    host.cancel = true;
    m.Select(Group(12));
    ed.AddressGroup_Del();
    EXPECT_EQ(host.homes, 1);
    EXPECT_NE(Group(12), nullptr);
}

TEST_F(TreeEditorTest, FailedAddRemovesItsItemAndSuccessCountsIt)
{
    CAddressTbData rec = MakeEntry(1, 11, 0, "신규");
    host.result = -201;
    host.detail = 7;
    host.answer = false;
    EXPECT_FALSE(ed.Address_Add(Group(11), &rec));
    EXPECT_EQ(Group(11)->children.size(), 1u);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind("주소록 추가에 실패했습니다.\n\n에러번호 = -201 (7)\n서버로 요청 실패.", 0), 0u);

    host.result = 0;
    EXPECT_TRUE(ed.Address_Add(Group(10), &rec)); // a different item: found by the record's group
    EXPECT_EQ(Group(11)->strLabel, "B (2)");
    EXPECT_EQ(m.Root(1)->strLabel, "개인주소록 (5)");
    ASSERT_NE(m.Selected(), nullptr);
    // 500 is the number the host wrote into the record, and the new item is left selected.
    EXPECT_EQ(m.Selected()->data.m_llItemNo, 500);
}

TEST_F(TreeEditorTest, ModifyIntoAnotherGroupMovesTheCount)
{
    CAddressTbData rec = MakeEntry(1, 12, 1, "홍길동");
    // The group number in rec, 12, is what moves the entry. One leaves A and one joins C, so the
    // root stays at 4.
    EXPECT_EQ(ed.Address_Mod(Entry(1), &rec), 1);
    EXPECT_EQ(Entry(1)->pParent, Group(12));
    EXPECT_EQ(Group(10)->strLabel, "A (2)");
    EXPECT_EQ(Group(12)->strLabel, "C (2)");
    EXPECT_EQ(m.Root(1)->strLabel, "개인주소록 (4)");
}

TEST_F(TreeEditorTest, CopyMoveErrorsAndMoves)
{
    m.Select(Group(10));
    // B lies inside A, so the move is refused before the host is called, and both error numbers
    // are 0.
    EXPECT_EQ(ed.Addressbook_CopyMove(Group(10), 1, 11, 2),
              "그룹 이동하기 실패했습니다.\n하위 목적지로는 이동할 수 없음\n\n에러번호 = 0 (0)");
    EXPECT_TRUE(host.calls.empty());

    host.result = -102;
    host.detail = 3;
    EXPECT_EQ(ed.Addressbook_CopyMove(Entry(4), 1, 11, 2),
              "주소 이동하기 실패했습니다.\n목적지로 변경(이동) 실패\n\n에러번호 = -102 (3)");

    host.result = 0;
    // The moved entry is taken out of the tree and not hung under B, so the root falls from 4 to
    // 3.
    EXPECT_EQ(ed.Addressbook_CopyMove(Entry(4), 1, 11, 2), "");
    EXPECT_EQ(Entry(4), nullptr);
    EXPECT_EQ(Group(12)->strLabel, "C (0)");
    EXPECT_EQ(m.Root(1)->strLabel, "개인주소록 (3)");

    host.maxAdd = 0; // a copy over the limit stops without an error
    EXPECT_EQ(ed.Addressbook_CopyMove(Group(11), 2, 0, 1), "");
}

TEST_F(TreeEditorTest, MoveAcrossBooksOffersACopy)
{
    host.destType = 2;
    m.Select(Entry(1));
    // The host's default yes turns the move into a copy: one add in the other book, and the
    // original stays.
    ed.Addressbook_CopyMoveStart(2);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes[0].rfind("주소록 간(개인주소록 <-> 공유주소록)", 0), 0u);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"entry add x"}));
    EXPECT_EQ(host.reloads, (std::vector<bool>{false}));
    EXPECT_NE(Entry(1), nullptr);
}

TEST_F(TreeEditorTest, LabelEditRulesAndRenameFailure)
{
    m.Select(Group(12));
    ed.AddressGroup_Add();
    // A new group sits in the tree as number -1 until the host gives it one. The blank name is
    // refused and editing starts again, hence two edits; the next name is trimmed and gets 77.
    AbTreeNode *pNew = m.FindItem(1, 1, -1);
    ASSERT_NE(pNew, nullptr);
    EXPECT_FALSE(ed.EndLabelEdit(pNew, "  "));
    EXPECT_EQ(host.edits, 2);
    EXPECT_TRUE(ed.EndLabelEdit(pNew, " 새 그룹 "));
    EXPECT_EQ(pNew->data.m_llItemNo, 77);
    EXPECT_EQ(pNew->data.m_strItemName, "새 그룹");
    EXPECT_FALSE(ed.CanEditLabel(m.Root(1)));

    host.result = -201; // quotient rule: -2 is the server
    host.detail = 5;
    EXPECT_FALSE(ed.EndLabelEdit(Group(12), "다른 이름"));
    EXPECT_EQ(host.calls.back(), "reget 2");
    EXPECT_NE(host.boxes.back().find("주소록 그룹명 변경에 실패했습니다.\n\n에러번호 = -201 (5)\n서버로 요청 실패"),
              std::string::npos);
    EXPECT_EQ(Group(12)->data.m_strItemName, "C");

    host.maxAdd = 0;
    m.Select(Group(12));
    ed.AddressGroup_Add();
    EXPECT_FALSE(ed.EndLabelEdit(m.FindItem(1, 1, -1), "X"));
    EXPECT_EQ(m.FindItem(1, 1, -1), nullptr);
}

TEST_F(TreeEditorTest, PreferredPhoneByIconSlotAndByGroup)
{
    AbTreeNode *e = Entry(1);
    e->data.m_strFaxPhone = "0299998888";
    // Mobile is preferred, so slot 1 offers the only other number, the fax, kind 4.
    ed.OnIconSlotClick(e, 1);
    EXPECT_EQ(e->data.m_nPhonePriority, 4);
    EXPECT_EQ(e->strLabel, "홍길동, 02-9999-8888");
    ed.OnIconSlotClick(e, 2); // nothing drawn there
    EXPECT_EQ(e->data.m_nPhonePriority, 4);

    m.Select(Group(10));
    // No entry here has a home number, kind 3, so the choice falls back to mobile, with one toast
    // for the whole group. Entry 3 lies in subgroup B and is changed too.
    ed.Addressbook_PhonePriority_Change(3);
    ASSERT_EQ(host.toasts.size(), 1u);
    EXPECT_EQ(e->data.m_nPhonePriority, 1);
    EXPECT_EQ(Entry(3)->data.m_nPhonePriority, 1);
}

TEST_F(TreeEditorTest, EntryDeleteAndSmsToChecked)
{
    m.SetAddressCheck(Entry(4), true, false, nullptr);
    m.Select(Entry(1));
    ed.Address_Del();
    EXPECT_NE(host.boxes.back().find("친구 : '홍길동' 외 1건"), std::string::npos) << host.boxes.back();
    EXPECT_EQ(Group(12)->strLabel, "C (0)");
    EXPECT_EQ(Group(10)->strLabel, "A (2)");

    // A still holds entry 2 and, through B, entry 3, so checking it gives two recipients.
    m.SetGroupCheck(Group(10), true, nullptr);
    ed.SendSms_CheckedItems();
    EXPECT_EQ(host.recipients, 2u);
    EXPECT_FALSE(Group(10)->bChecked);
    EXPECT_EQ(host.dial.back(), "");
}

} // namespace
