/*
 * Checks the record classes with GoogleTest: the recording line, the address-book tree, the owning
 * lists, message attachments, block lookups and template access. Small builders make the test
 * data, and the table-driven tests name the running case through SCOPED_TRACE. The tests of
 * independent copies share one pattern: copy by several routes, change the source, then check that
 * the copies did not follow. Each test builds its own objects; the one shared record, kUntouched,
 * is const and is copied before anything is loaded over it.
 */
#include "address_records.h"
#include "block_notice_template.h"
#include "call_records.h"
#include "sms_records.h"
#include "todo_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- The line of "SyncRecordData.txt" -------------------------------------

CRecordLogTbData MakeRecordLog(std::string user, int64_t callNo, int recordingId,
                               std::string begin, std::string end, int source,
                               std::string eventData)
{
    CRecordLogTbData r;
    r.m_strUserID = std::move(user);
    r.m_llCallLogNo = callNo;
    r.m_nRecordingId = recordingId;
    r.m_strBeginTime = std::move(begin);
    r.m_strEndTime = std::move(end);
    r.m_nSource = source;
    r.m_strEventData = std::move(eventData);
    return r;
}

// Every field differs from its default and from what the refused lines carry, so both a partial
// load and a reset to defaults would show in the comparison.
const CRecordLogTbData kUntouched =
    MakeRecordLog("before", 77, 7, "b0", "e0", 9, "ev0");

TEST(RecordLogCsv, LoadFromCsvReadsSevenFields)
{
    struct Case {
        const char* name;
        const char* line;
        bool ok;
        CRecordLogTbData expected;
    };
    // The "five commas" line holds six fields that could all be read, so expecting kUntouched
    // shows that nothing is stored before the missing seventh is noticed. In the atoll case "
    // 42abc" gives 42, "x7" has no leading digits and gives 0, and " -5 " gives -5.
    const Case cases[] = {
        {"seven fields", "hong,9000000001,3,2024-05-01 10:00:00,2024-05-01 10:02:30,2,evt",
         true, MakeRecordLog("hong", 9000000001LL, 3, "2024-05-01 10:00:00",
                             "2024-05-01 10:02:30", 2, "evt")},
        {"five commas", "hong,1,2,b,e,3", false, kUntouched},
        {"empty text", "", false, kUntouched},
        {"six commas only", ",,,,,,", true, MakeRecordLog("", 0, 0, "", "", 0, "")},
        {"eighth field ignored", "u,1,2,b,e,3,evt,extra,more", true,
         MakeRecordLog("u", 1, 2, "b", "e", 3, "evt")},
        {"numbers read like atoll", "u,  42abc,x7,b,e, -5 ,evt", true,
         MakeRecordLog("u", 42, 0, "b", "e", -5, "evt")},
        {"line end kept in event data", "u,1,2,b,e,3,evt\n", true,
         MakeRecordLog("u", 1, 2, "b", "e", 3, "evt\n")},
        {"korean text", "홍길동,5,1,b,e,0,녹취", true,
         MakeRecordLog("홍길동", 5, 1, "b", "e", 0, "녹취")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a filled record also shows that a good line replaces every field: ",,,,,,"
        // must turn the old values into empty strings and zeros.
        CRecordLogTbData r = kUntouched;
        EXPECT_EQ(r.LoadFromCsv(c.line), c.ok);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(RecordLogCsv, NullLineIsRejected)
{
    CRecordLogTbData r = kUntouched;
    EXPECT_FALSE(r.LoadFromCsv(nullptr));
    EXPECT_EQ(r, kUntouched);
}

TEST(RecordLogCsv, SaveWritesOneUnquotedLine)
{
    // The call number does not fit in 32 bits, the empty end time leaves two commas side by side,
    // and the quote mark is written without being doubled.
    const auto r = MakeRecordLog("u", -9000000001LL, 3, "b e", "", 2, "x\"y");
    EXPECT_EQ(r.SaveAsCsv(), "u,-9000000001,3,b e,,2,x\"y\n");
}

TEST(RecordLogCsv, SaveThenLoadGivesTheRecordBack)
{
    // The event data of the first record has quotes but no comma, since a comma would cut the
    // value short on reading. INT_MIN and INT_MAX are the outermost values that the clamping must
    // let through unchanged.
    const CRecordLogTbData records[] = {
        MakeRecordLog("hong", 9000000001LL, 3, "2024-05-01 10:00:00", "2024-05-01 10:02:30", 2,
                      "{\"type\":\"rec\"}"),
        MakeRecordLog("", 0, 0, "", "", 0, ""),
        MakeRecordLog("김", -1, INT_MIN, "a", "b", INT_MAX, "끝"),
    };
    for (const auto& original : records) {
        std::string line = original.SaveAsCsv();
        ASSERT_EQ(line.back(), '\n');
        // LoadFromCsv keeps a line end as part of the last field, so the newline has to go or the
        // event data would differ from the original.
        line.pop_back();
        CRecordLogTbData back;
        ASSERT_TRUE(back.LoadFromCsv(line.c_str())) << line;
        EXPECT_EQ(back, original) << line;
    }
}

// ---- Address-book tree ----------------------------------------------------

CAddressTbData MakeEntry(int64_t arNo, std::string name)
{
    CAddressTbData e;
    e.m_nAgType = 1;
    e.m_llArNo = arNo;
    e.m_strArName = std::move(name);
    return e;
}

// Appends a group under the parent and numbers its entries agNo * 100 + i, so group 11 with three
// entries gets 1100, 1101 and 1102. With zero entries the list stays null instead of empty. The
// parent owns the node; the returned pointer is good for as long as the node stays in the parent's
// list.
CAddressbookTreeInfo* AddGroupNode(CAddressbookTreeInfo& parent, int64_t agNo, int entries)
{
    auto node = std::make_unique<CAddressbookTreeInfo>();
    node->m_pGroup = std::make_unique<CAddressGroupTbData>();
    node->m_pGroup->m_llAgNo = agNo;
    node->m_pGroup->m_strAgName = "group " + std::to_string(agNo);
    if (entries > 0) {
        node->m_pAddressList = std::make_unique<CAddressTbDataList>();
        for (int i = 0; i < entries; ++i) {
            const auto e = MakeEntry(agNo * 100 + i, "entry " + std::to_string(agNo * 100 + i));
            node->m_pAddressList->AddTail_Copy(&e);
        }
    }
    parent.m_listChild.push_back(std::move(node));
    return parent.m_listChild.back().get();
}

// root(2 entries) -> {a(1) -> {a1(3)}, b(no list)}: 4 groups, 6 entries.
CAddressbookTreeInfo MakeTree()
{
    CAddressbookTreeInfo root;
    root.m_pGroup = std::make_unique<CAddressGroupTbData>();
    root.m_pGroup->m_strAgName = "root";
    root.m_pAddressList = std::make_unique<CAddressTbDataList>();
    for (int i = 0; i < 2; ++i) {
        const auto e = MakeEntry(i + 1, "root entry");
        root.m_pAddressList->AddTail_Copy(&e);
    }
    CAddressbookTreeInfo* a = AddGroupNode(root, 1, 1);
    AddGroupNode(*a, 11, 3);
    // Zero entries give this group a null entry list, so counting and copying the tree also meet
    // that case.
    AddGroupNode(root, 2, 0);
    return root;
}

std::vector<std::string> GroupNamesPreOrder(const CAddressbookTreeInfo& node)
{
    std::vector<std::string> names{node.m_pGroup ? node.m_pGroup->m_strAgName : "<none>"};
    for (const auto& child : node.m_listChild) {
        const auto sub = GroupNamesPreOrder(*child);
        names.insert(names.end(), sub.begin(), sub.end());
    }
    return names;
}

TEST(AddressbookTree, CountsCoverTheWholeSubtree)
{
    // A default node has neither a group record nor an entry list, yet it counts as one group with
    // no entries.
    const CAddressbookTreeInfo lone;
    EXPECT_EQ(lone.GetGroupCount(), 1);
    EXPECT_EQ(lone.GetAddressCount(), 0);

    const CAddressbookTreeInfo tree = MakeTree();
    EXPECT_EQ(tree.GetGroupCount(), 4);
    EXPECT_EQ(tree.GetAddressCount(), 6);
}

TEST(AddressbookTree, CopyIsIndependentOfTheSource)
{
    // The same tree is copied by Copy, by the copy constructor and by AddChild_Copy, which places
    // it one level lower, under viaChild.
    CAddressbookTreeInfo source = MakeTree();
    CAddressbookTreeInfo viaCopy;
    viaCopy.Copy(&source);
    const CAddressbookTreeInfo viaCtor(source);
    CAddressbookTreeInfo viaChild;
    viaChild.AddChild_Copy(&source);

    // The source is changed at its deepest group and at its root, so a copy that shared nodes on
    // either level would give itself away below.
    CAddressbookTreeInfo& deepest = *source.m_listChild.front()->m_listChild.front();
    deepest.m_pGroup->m_strAgName = "renamed";
    deepest.m_pAddressList->m_listData.front()->m_strArName = "renamed";
    source.m_listChild.pop_back();
    source.m_pAddressList->RemoveAll();

    const std::vector<std::string> names = {"root", "group 1", "group 11", "group 2"};
    const CAddressbookTreeInfo* copies[] = {&viaCopy, &viaCtor, viaChild.m_listChild.front().get()};
    for (const CAddressbookTreeInfo* copy : copies) {
        EXPECT_EQ(GroupNamesPreOrder(*copy), names);
        EXPECT_EQ(copy->GetAddressCount(), 6);
        const auto& copiedDeepest = *copy->m_listChild.front()->m_listChild.front();
        // The first entry of group 11 is number 11 * 100 + 0, hence "entry 1100"; a shared entry
        // would read "renamed".
        EXPECT_EQ(copiedDeepest.m_pAddressList->m_listData.front()->m_strArName, "entry 1100");
    }
}

TEST(AddressbookTree, CopyOfABareNodeGetsEmptyGroupAndEntryList)
{
    CAddressbookTreeInfo source;
    // The child is as bare as its parent, so the check covers the node passed to Copy and one
    // reached by recursion.
    source.m_listChild.push_back(std::make_unique<CAddressbookTreeInfo>());

    CAddressbookTreeInfo copy;
    copy.Copy(&source);

    const CAddressbookTreeInfo* nodes[] = {&copy, copy.m_listChild.front().get()};
    for (const CAddressbookTreeInfo* node : nodes) {
        ASSERT_NE(node->m_pGroup, nullptr);
        EXPECT_EQ(*node->m_pGroup, CAddressGroupTbData{});
        ASSERT_NE(node->m_pAddressList, nullptr);
        EXPECT_TRUE(node->m_pAddressList->IsEmpty());
    }
}

TEST(AddressbookTree, CopyOverwritesTheGroupAndAppendsEntriesAndChildren)
{
    CAddressbookTreeInfo target = MakeTree();  // 2 entries, 2 children
    CAddressbookTreeInfo source;
    AddGroupNode(source, 5, 2);
    // The group node is copied, not its parent, which has no group record and would leave the
    // target's name as it was.
    CAddressbookTreeInfo* sourceGroup = source.m_listChild.front().get();

    target.Copy(sourceGroup);

    EXPECT_EQ(target.m_pGroup->m_strAgName, "group 5");
    std::vector<int64_t> entryNos;
    for (const auto& e : target.m_pAddressList->m_listData)
        entryNos.push_back(e->m_llArNo);
    // The target's own entries 1 and 2 come first, then group 5's, numbered from 5 * 100. Group 5
    // has no children, so the target keeps its two.
    EXPECT_EQ(entryNos, (std::vector<int64_t>{1, 2, 500, 501}));
    EXPECT_EQ(target.m_listChild.size(), 2u);
}

TEST(AddressbookTree, CopyFromNullLeavesTheNodeAsItWas)
{
    CAddressbookTreeInfo node = MakeTree();
    node.Copy(nullptr);
    // A null child must not become an empty node, which would raise the group count from 4 to 5.
    node.AddChild_Copy(nullptr);
    EXPECT_EQ(node.GetGroupCount(), 4);
    EXPECT_EQ(node.GetAddressCount(), 6);
}

TEST(AddressbookTree, CopyingANodeIntoItselfOrItsSubtreeEnds)
{
    CAddressbookTreeInfo self = MakeTree();
    // The root stays a single node while its entries and children are doubled, which gives 1 + 2 *
    // 3 groups and 2 * 6 entries.
    self.Copy(&self);
    EXPECT_EQ(self.GetGroupCount(), 7);     // root + its 3 groups, twice
    EXPECT_EQ(self.GetAddressCount(), 12);

    CAddressbookTreeInfo parent = MakeTree();
    CAddressbookTreeInfo& child = *parent.m_listChild.front();
    // The copy of the parent is finished before it is attached to the child, so it does not
    // contain itself: 4 + 4 groups and 6 + 6 entries.
    child.AddChild_Copy(&parent);
    EXPECT_EQ(parent.GetGroupCount(), 8);
    EXPECT_EQ(parent.GetAddressCount(), 12);

    CAddressbookTreeInfo assigned = MakeTree();
    // The source belongs to the target, and replacing the target's children frees it, so the copy
    // has to be complete before that happens. Only the first child's branch remains.
    assigned = *assigned.m_listChild.front();
    EXPECT_EQ(GroupNamesPreOrder(assigned), (std::vector<std::string>{"group 1", "group 11"}));
}

TEST(AddressbookTree, ClearDropsEverything)
{
    CAddressbookTreeInfo node = MakeTree();
    node.Clear();
    EXPECT_EQ(node.m_pGroup, nullptr);
    EXPECT_EQ(node.m_pAddressList, nullptr);
    EXPECT_TRUE(node.m_listChild.empty());
    // A cleared node still counts itself.
    EXPECT_EQ(node.GetGroupCount(), 1);
}

TEST(AddressEntryList, CopyAppendsTheOtherListInOrder)
{
    CAddressTbDataList list;
    const auto first = MakeEntry(1, "a");
    list.AddTail_Copy(&first);
    CAddressTbDataList other;
    for (int64_t no : {7, 8}) {
        const auto e = MakeEntry(no, "b");
        other.AddTail_Copy(&e);
    }

    // The null source adds nothing, the second call turns 1 into 1, 7, 8, and copying the list
    // into itself doubles those three exactly once.
    list.Copy(nullptr);
    list.Copy(&other);
    list.Copy(&list);

    std::vector<int64_t> nos;
    for (const auto& e : list.m_listData)
        nos.push_back(e->m_llArNo);
    EXPECT_EQ(nos, (std::vector<int64_t>{1, 7, 8, 1, 7, 8}));
}

TEST(AddressEntry, LogTextListsAllFieldsInColumnOrder)
{
    // Each text and each number is different, so two fields swapped in the log text would be
    // noticed. The group number does not fit in 32 bits, so a narrowed value would show as well.
    CAddressTbData e;
    e.m_strUserID = "u";
    e.m_nAgType = 2;
    e.m_llAgNo = 9000000001LL;
    e.m_llArNo = 4;
    e.m_strArName = "홍길동";
    e.m_strMobilePhone = "m";
    e.m_strOfficePhone = "o";
    e.m_strHomePhone = "h";
    e.m_strFaxPhone = "f";
    e.m_strCompany = "c";
    e.m_strTeam = "t";
    e.m_strTitle = "ti";
    e.m_strBusiness = "bu";
    e.m_strZipCode = "z";
    e.m_strAddress = "ad";
    e.m_strEMail = "em";
    e.m_strMemo = "me";
    e.m_strBirthday = "bd";
    e.m_nBirthdayType = 5;
    e.m_strRelatedName = "rn";
    e.m_strHowKnow = "hk";
    e.m_strRecommender = "re";
    e.m_strFavority = "fa";
    e.m_nPhonePriority = 3;
    e.m_strInsTime = "it";
    e.m_strModTime = "mt";
    EXPECT_EQ(e.GetLogText(),
              "strUserID=u, nAgType=2(1 개인, 2 공유, 3 사내), llAgNo=9000000001, llArNo=4, "
              "strArName=홍길동, strMobilePhone=m, strOfficePhone=o, strHomePhone=h, "
              "strFaxPhone=f, strCompany=c, strTeam=t, strTitle=ti, strBusiness=bu, "
              "strZipCode=z, strAddress=ad, strEMail=em, strMemo=me, strBirthday=bd, "
              "nBirthdayType=5, strRelatedName=rn, strHowKnow=hk, strRecommender=re, "
              "strFavority=fa, nPhonePriority=3, strInsTime=it, strModTime=mt");
}

// ---- Lists and messages ---------------------------------------------------

TEST(RecordList, AddTailCopyKeepsItsOwnCopy)
{
    // The caller's record is cleared after it was added, so the values checked below can only come
    // from the list's own copy. The null source must not add a second record.
    CCallLogTbDataList list;
    CCallLogTbData call;
    call.m_llCallLogNo = 9000000001LL;
    call.m_strDetailText = "detail";
    list.AddTail_Copy(&call);
    list.AddTail_Copy(nullptr);
    call.Clear();

    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.m_listData.front()->m_llCallLogNo, 9000000001LL);
    EXPECT_EQ(list.m_listData.front()->m_strDetailText, "detail");
}

TEST(TranscriptList, RemoveAllForgetsTheRecording)
{
    CScriptTbDataList transcript;
    transcript.m_llCallLogNo = 9000000001LL;
    transcript.m_nRecordingId = 3;
    CScriptTbData line;
    line.m_nScriptNo = 0;
    line.m_strScript = "안녕하세요";
    transcript.AddTail_Copy(&line);

    // Called on the derived type, whose RemoveAll also resets the call and recording numbers; the
    // base version would only drop the lines.
    transcript.RemoveAll();
    EXPECT_TRUE(transcript.IsEmpty());
    EXPECT_EQ(transcript.m_llCallLogNo, 0);
    EXPECT_EQ(transcript.m_nRecordingId, 0);

    // Emptying a list that is already empty must be harmless.
    transcript.RemoveAll();
    EXPECT_TRUE(transcript.IsEmpty());
}

TEST(TranscriptLine, ClearRestoresMinusOneNumbers)
{
    CScriptTbData line;
    line.m_nScriptNo = 4;
    line.m_nType = 2;
    line.m_nStartTime = 100;
    line.m_nEndTime = 200;
    line.m_strModifyDate = "2024-05-01";
    // Clear assigns a fresh object, so the member initialisers come back. Zero would not do for
    // the script number, because 0 is the position of a transcript's first line.
    line.Clear();
    EXPECT_EQ(line.m_nScriptNo, -1);
    EXPECT_EQ(line.m_nType, -1);
    EXPECT_EQ(line.m_nStartTime, -1);
    EXPECT_EQ(line.m_nEndTime, -1);
    EXPECT_TRUE(line.m_strModifyDate.empty());
}

CSmsLogTbData MakeMessageWithAttachments()
{
    CSmsLogTbData m;
    m.m_llSmsLogNo = 9000000001LL;
    m.m_strMessage = "사진";
    m.m_nReserveCount = 3;
    m.m_nBlock = 2;
    // The attachments are filled in the member order of _MMS_DATA: record number, index, type,
    // name, path.
    m.m_pMmsDataList = std::make_unique<std::vector<_MMS_DATA>>();
    m.m_pMmsDataList->push_back({10, 0, "image/jpeg", "a.jpg", "/tmp/a.jpg"});
    m.m_pMmsDataList->push_back({11, 1, "image/png", "b.png", "/tmp/b.png"});
    return m;
}

TEST(Message, CopyOwnsItsAttachments)
{
    CSmsLogTbData source = MakeMessageWithAttachments();
    // Kept by value, since the source's own list is changed and then freed before the comparison.
    const std::vector<_MMS_DATA> attachments = *source.m_pMmsDataList;

    CSmsLogTbData viaCopy;
    viaCopy.Copy(&source);
    const CSmsLogTbData viaCtor(source);
    CSmsLogTbDataList list;
    // The list makes its record through the copy constructor, the same route as viaCtor but
    // reached from the template.
    list.AddTail_Copy(&source);

    // A shared vector would show the changed name, and a borrowed pointer would be left dangling
    // by the reset.
    source.m_pMmsDataList->front().strName = "changed";
    source.m_pMmsDataList.reset();

    const CSmsLogTbData* copies[] = {&viaCopy, &viaCtor, list.m_listData.front().get()};
    for (const CSmsLogTbData* copy : copies) {
        ASSERT_NE(copy->m_pMmsDataList, nullptr);
        EXPECT_EQ(*copy->m_pMmsDataList, attachments);
        EXPECT_EQ(copy->m_llSmsLogNo, 9000000001LL);
        EXPECT_EQ(copy->m_strMessage, "사진");
        EXPECT_EQ(copy->m_nReserveCount, 3);
        EXPECT_EQ(copy->m_nBlock, 2);
    }
}

TEST(Message, CopyWithoutAttachmentsHasNoAttachmentList)
{
    const CSmsLogTbData plain;
    CSmsLogTbData copy(plain);
    EXPECT_EQ(copy.m_pMmsDataList, nullptr);

    CSmsLogTbData target = MakeMessageWithAttachments();
    // A source without attachments must remove the target's, or the message would keep those of
    // the record it replaced.
    target.Copy(&plain);
    EXPECT_EQ(target.m_pMmsDataList, nullptr);

    CSmsLogTbData untouched = MakeMessageWithAttachments();
    // A null source is a different case: nothing is copied, and both attachments stay.
    untouched.Copy(nullptr);
    ASSERT_NE(untouched.m_pMmsDataList, nullptr);
    EXPECT_EQ(untouched.m_pMmsDataList->size(), 2u);
}

// ---- Block list -----------------------------------------------------------

constexpr int kCall = 1;
// These values repeat constants of block_notice_template.cpp, which sit in an unnamed namespace
// and cannot be used from here; the two sets must agree.
constexpr int kSms = 2;
constexpr int kStore = 1;

TEST(BlockList, LookupMatchesNumbersByteForByte)
{
    CAddressBlockDataList list;
    // With no entries at all, nothing is blocked.
    EXPECT_FALSE(list.IsBlocked("01012345678"));

    CAddressBlockData entry("07011112222");
    entry.AddBlockPhone(kCall, kStore, "01012345678");
    entry.AddBlockPhone(kSms, kStore, "0212345678");
    list.AddTail_Copy(&entry);
    // The list holds its own copy, so the same object can be emptied and filled for the next
    // entry. Clear also wipes the line's name, which is why it is set again each time.
    entry.Clear();
    entry.m_strName = "07033334444";
    entry.AddBlockPhone(kCall, kStore, "01099998888");
    list.AddTail_Copy(&entry);
    // A second entry for the first line; both are asked.
    entry.Clear();
    entry.m_strName = "07011112222";
    entry.AddBlockPhone(kSms, kStore, "0311112222");
    list.AddTail_Copy(&entry);

    struct Case {
        const char* number;
        const char* line;
        bool blocked;
        bool blockedOnLine;
    };
    // The last two columns part where the number is blocked on another line, or where the line is
    // written differently: "070-1111-2222" is not the stored "07011112222". Hyphens or a trailing
    // space in the number itself make it match nowhere.
    const Case cases[] = {
        {"01012345678", "07011112222", true, true},
        {"0212345678", "07011112222", true, true},   // message block only
        {"0212345678", "07033334444", true, false},  // held by another line
        {"01099998888", "07033334444", true, true},
        {"0311112222", "07011112222", true, true},   // second entry of the line
        {"02-1234-5678", "07011112222", false, false},
        {"0212345678 ", "07011112222", false, false},
        {"0212345678", "070-1111-2222", true, false},
        {"", "07011112222", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " on " + c.line);
        EXPECT_EQ(list.IsBlocked(c.number), c.blocked);
        EXPECT_EQ(list.IsBlocked_ByName(c.number, c.line), c.blockedOnLine);
    }
}

TEST(BlockList, AddBlockPhoneStoresOnlyModeOneOfKnownKinds)
{
    struct Case {
        int kind;
        int mode;
        size_t calls;
        size_t messages;
    };
    // Kinds 3 and 0 are refused although the mode is right, and known kinds are refused when the
    // mode is not 1.
    const Case cases[] = {
        {kCall, kStore, 1, 0}, {kSms, kStore, 0, 1}, {3, kStore, 0, 0},
        {0, kStore, 0, 0},     {kCall, 2, 0, 0},     {kSms, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " mode " + std::to_string(c.mode));
        CAddressBlockData entry("07011112222");
        entry.AddBlockPhone(c.kind, c.mode, "01012345678");
        // The same number is added twice, yet the expected size is at most 1, because a set keeps
        // one of each.
        entry.AddBlockPhone(c.kind, c.mode, "01012345678");
        EXPECT_EQ(entry.m_setCallBlockPhone.size(), c.calls);
        EXPECT_EQ(entry.m_setSmsBlockPhone.size(), c.messages);
    }
}

TEST(BlockList, CopyReplacesTheEarlierNumbers)
{
    CAddressBlockData source("07011112222");
    source.AddBlockPhone(kSms, kStore, "0212345678");
    // The target starts with a call block and the source has none, so an empty call set afterwards
    // shows that Copy replaces the numbers and does not merge them.
    CAddressBlockData target("07099990000");
    target.AddBlockPhone(kCall, kStore, "01000000000");

    target.Copy(source);
    EXPECT_EQ(target.m_strName, "07011112222");
    EXPECT_TRUE(target.m_setCallBlockPhone.empty());
    EXPECT_EQ(target.m_setSmsBlockPhone, std::set<std::string>{"0212345678"});
}

// ---- Thank-you templates --------------------------------------------------

TEST(ThankTemplates, GetAtAnswersOnlyInsideTheLastReload)
{
    CSmsThankTemplateDataList list;
    EXPECT_EQ(list.GetAt(0), nullptr);

    // This record held index 0 before the list was emptied; had it survived, index 0 would give
    // "stale" and every later record would be one place off.
    const CSmsThankTemplateData stale("stale", "old body");
    list.AddTail_Copy(&stale);
    list.RemoveAll();
    for (const char* subject : {"감사 1", "감사 2"}) {
        const CSmsThankTemplateData t(subject, std::string("body of ") + subject);
        list.AddTail_Copy(&t);
    }

    struct Case {
        int index;
        const char* subject;  // null: no record
    };
    // With two records only 0 and 1 are valid; the neighbours -1 and 2 and both ends of int must
    // give null.
    const Case cases[] = {
        {INT_MIN, nullptr}, {-1, nullptr}, {0, "감사 1"}, {1, "감사 2"}, {2, nullptr}, {INT_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CSmsThankTemplateData* t = list.GetAt(c.index);
        if (!c.subject) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        // ASSERT leaves the test here on a null record, so the lines below never dereference it.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_strSubject, c.subject);
        EXPECT_EQ(t->m_strBody, std::string("body of ") + c.subject);
    }
}

}  // namespace
