// Every place that joins a stored name, memo or message text with other text
// (a number, a count, a quoted sentence), walked with a name that leaves a
// right-to-left override open ("사진\u202Egpj.exe"): each one isolates the text
// (FSI ... PDI) where it is shown, so the number or words after it keep the
// order they were typed in; and every place that stores such a joined text
// keeps the name as it came, without a mark that nobody typed.
#include "call_log_test_util.h"

#include "CAddressbookService.h"
#include "CQDBManager.h"
#include "CUserData_GetImportList.h"
#include "HistoryRecords.h"
#include "IUserDataRestoreHost.h"
#include "MemoServiceRequests.h"
#include "TeamChangeNotice.h"
#include "UserPhoneInfo.h"
#include "address_input_rules.h"
#include "addressbook_labels.h"
#include "addressbook_menu_rules.h"
#include "addressbook_text.h"
#include "ai_script_text.h"
#include "bidi_isolate.h"
#include "call_memo_editor_rules.h"
#include "call_memo_import.h"
#include "cid_peer_lookup.h"
#include "cid_popup_commands.h"
#include "cid_popup_data.h"
#include "cp949.h"
#include "import_notices.h"
#include "memo_backup_files.h"
#include "memo_list_rows.h"
#include "recipient_lookup.h"
#include "recipient_rows.h"
#include "record_save_plans.h"
#include "reserved_row_commands.h"
#include "restore_records.h"
#include "service_restore_host.h"
#include "row_texts.h"
#include "transcript_fields.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// U+2068 and U+2069 in UTF-8. The first opens a run that takes its direction from its own text,
// and the second closes it along with any override still open inside.
const std::string kFsi = "\xE2\x81\xA8";
const std::string kPdi = "\xE2\x81\xA9";
// The hex escape ends at the g because g is no hex digit. A name that went on with a letter from a
// to f would be read as part of the escape.
const std::string kName = "사진\xE2\x80\xAEgpj.exe";
// Must stay the same number as kDashed: records are stored with the plain digits, and the places
// under test show either form.
const std::string kMobile = "01077772360";
const std::string kDashed = "010-7777-2360";
// A number the address book does not know, named only by an earlier call.
const std::string kCallPeer = "0312223333";

// The compose panel and the row commands take a two-line row as one line.
std::string OneLine(std::string text)
{
    // Removes one pair per pass until none is left, so a name, a line break and a number become
    // "name(number)". A CR or LF that stands alone stays.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 2);
    return text;
}

// The host of a reserved message's row: the reservation is listed, its
// members are the given ones, and the compose panel's labels are kept.
class ReservedRowHost final : public IReservedRowHost {
public:
    // Answers with the number it was asked for and a message text, so that EditReservedRow has a
    // reservation to work on.
    int GetReserveLms(int, int64_t no, CSmsLogTbData &detail) override
    {
        detail.m_llSmsLogNo = no;
        detail.m_strMessage = "예약 문자";
        return 0;
    }
    int GetSms(int64_t, CSmsLogTbData &, int &nError) override { return nError = 0; }
    int CancelReserveLms(int, const std::string &, int64_t, int64_t) override { return 0; }
    void Log(const std::string &) override {}
    // Hands out the members and the number-to-name map set by the test. Left empty, they leave the
    // row's own name and callee number as the source of the label.
    void GroupMembers(int64_t, std::set<int64_t> &out, std::map<std::string, std::string> &outNames) override
    {
        out = members;
        outNames = names;
    }
    void GroupMessages(int64_t, std::set<int64_t> &) override {}
    bool Ask(const std::string &) override { return true; }
    void Box(const std::string &, HistoryBox) override {}
    void EndReserveEditMode() override {}
    void BeginReserveEdit(int, const std::set<int64_t> &, const std::string &) override {}
    // Both ways of addressing write to the same list, so the test can read the first label without
    // asking which way was taken.
    void AddressOne(const std::string &label, const std::string &) override { labels.push_back(label); }
    void AddressMembers(const std::vector<std::pair<std::string, std::string>> &list) override
    {
        for (const auto &member : list)
            labels.push_back(member.first);
    }
    void ReloadReserved() override {}

    std::set<int64_t> members;
    std::map<std::string, std::string> names;
    std::vector<std::string> labels;
};

// The import grid's questions, all answered yes.
class YesUi final : public IImportGridUi {
public:
    void Inform(const std::string &) override {}
    // A yes to each question lets the import run through without a user.
    bool Ask(const std::string &, bool) override { return true; }
};

// Stores the turned name three times: in an address-book entry for kMobile, in call 71 with the
// same number, and in call 72 with kCallPeer, which has no entry. A name for kCallPeer can
// therefore come only from the call history. The tests refer to these records by their numbers,
// 9002, 71 and 72.
class TurnedNameJoins : public CallLogTest {
protected:
    void SetUp() override
    {
        // This override replaces the base fixture's set-up, so it has to call it, and do so before
        // the database is used.
        CallLogTest::SetUp();
        CAddressTbData entry;
        entry.m_strUserID = "demo01";
        entry.m_nAgType = 1;
        entry.m_llArNo = 9002;
        entry.m_strArName = kName;
        // With the turned text as company too, the company lines can be checked against the same
        // expected name.
        entry.m_strCompany = kName;
        entry.m_strTeam = "영업팀";
        entry.m_strMobilePhone = kMobile;
        ASSERT_EQ(Db().Address_Add(entry), DBRET_OK);
        CCallLogTbData call = StoredCall(71, "2026-01-01 09:00:00", kMobile, "0212345678");
        call.m_strPeerName = kName;
        ASSERT_EQ(Db().CallLog_Add(call), DBRET_OK);
        CCallLogTbData earlier = StoredCall(72, "2026-01-01 08:00:00", kCallPeer, "0212345678");
        earlier.m_strPeerName = kName;
        ASSERT_EQ(Db().CallLog_Add(earlier), DBRET_OK);
    }
    // A number that is not stored is not reported here; it shows as a text that fails to match.
    CCallLogTbData Call(int64_t no)
    {
        CCallLogTbData call;
        Db().CallLog_Get(no, call);
        return call;
    }
    CCallMemoTbData Memo(int64_t no)
    {
        CCallMemoTbData memo;
        Db().CallMemo_Get(no, memo);
        return memo;
    }
};

// Each row of the table holds a function that makes one shown text and the words expected around
// the name in it. The functions run in table order on one database, so what one of them stores,
// such as memo 801 or groups 71 and 72, is there for those after it.
TEST_F(TurnedNameJoins, EveryJoinIsolatesTheTextAndKeepsWhatFollowsAsTyped)
{
    CDayOfWeekText days;
    CidPeerLookup lookup(Db());
    // Edits a row against a fresh host, so no label is left over from an earlier place. When no
    // label was given the empty string fails the search below, where front() on an empty list
    // would be undefined.
    const auto reserved = [&](bool bMembers) {
        ReservedRowHost host;
        if (bMembers) {
            host.members = {5};
            host.names = {{kMobile, kName}};
        }
        CSmsLogTbData row;
        row.m_nSmsType = 1;
        row.m_llSmsLogNo = 5;
        row.m_strPeerName = kName;
        row.m_strCalleePhone = kMobile;
        EditReservedRow(row, host);
        return host.labels.empty() ? std::string() : host.labels.front();
    };

    struct Place {
        const char *where;
        // Called in the loop and not while the table is built, so that a failure is reported under
        // the name of its place.
        std::function<std::string()> text;
        // Only the nearest words are given, not the whole text. For the groups to delete, one of 3
        // is named and the other 2 are counted, so the words after the name are "' 외 2개 그룹".
        std::string before, after; // what stands around the isolated name
        // Only the group name that is too long sets its own; there the isolation has to enclose
        // the longer text as a whole.
        std::string name = kName;
    };
    // Long enough for CheckGroupName to refuse it and quote it in the message.
    const std::string longGroup = kName + " 고객지원 제2영업본부";
    // A stored call-memo title as the memo list draws it.
    const auto listed = [&](const std::string &title) {
        // The title goes in as it is stored, without marks, so the isolation found in the result
        // was added while the row was built.
        CCallMemoTbData memo;
        memo.m_strCallTitle = title;
        return OneLine(BuildCallMemoRow(memo, {}, days).strPeerText);
    };
    // The first three rows take the sources of a name in turn: kMobile is in the address book,
    // kCallPeer only in an earlier call, and 0319998888 in neither, so its name has to come from
    // the caller information passed in.
    const Place places[] = {
        {"native popup's name line, from the address book",
         [&] { return lookup.FindName(kMobile, true, "", "", 0).strDisplay; }, "", " (" + kDashed + ")"},
        {"native popup's name line, from the last call",
         [&] { return lookup.FindName(kCallPeer, true, "", "", 0).strDisplay; }, "", " (031-222-3333)"},
        {"native popup's name line, from the caller information",
         [&] { return lookup.FindName("0319998888", true, "스팸", kName, 3).strDisplay; }, "", " (031-999-8888)"},
        {"native popup's company line", [&] { return lookup.FindName(kMobile, true, "", "", 0).strCompany; }, "",
         " / 영업팀"},
        {"native popup's window title",
         [&] {
             // strDisplay is already isolated when it reaches the title. The expected text has a
             // single FSI between the colon and the name, so a title that isolated it a second
             // time would fail.
             CidPopupData data;
             data.nCidKind = 1;
             data.nTitleIndex = 0;
             data.strCallerInfo = lookup.FindName(kMobile, true, "", "", 0).strDisplay;
             return CidWindowTitle(data);
         },
         "전화왔음:", " (" + kDashed + ")"},
        {"HTML popup's party for the memo editor and the compose panel", [&] { return CidPeerLabel(kName, kMobile); },
         "", "(" + kDashed + ")"},
        {"click-to-call announcement",
         [&] { return m_svc->ClickToCall().MakeAnnouncement("0212345678", kMobile).strCalleeLine; }, "",
         " (" + kDashed + ")"},
        {"click-to-call announcement's company line",
         [&] { return m_svc->ClickToCall().MakeAnnouncement("0212345678", kMobile).strOrgLine; }, "", " / 영업팀"},
        {"call history row, as its commands hand it on", [&] { return OneLine(CallPeerText(Call(71))); }, "",
         "(" + kDashed + ")"},
        {"message history row, as its commands hand it on",
         [&] {
             // The reply phone is the only number set, so for direction 2 the row has to take the
             // peer's number from there.
             CSmsLogTbData sms;
             sms.m_nSmsDirect = 2;
             sms.m_strReplyPhone = kMobile;
             sms.m_strPeerName = kName;
             return OneLine(SmsPeerText(sms));
         },
         "", "(" + kDashed + ")"},
        {"call memo row's title and text",
         [&] {
             // The closing bracket and the memo text follow the name directly; with the override
             // left open they would be drawn in reversed order.
             CCallMemoTbData memo;
             memo.m_strMemoTitle = kName;
             memo.m_strMemo = "회신 요망";
             return BuildCallMemoRow(memo, {}, days).strContentText;
         },
         "[", "] 회신 요망"},
        {"to-do memo row",
         [&] {
             CTodoMemoTbData todo;
             todo.m_strCallTitle = kName;
             todo.m_strPeerPhone = kMobile;
             return OneLine(BuildTodoMemoRow(todo, days).strPeerText);
         },
         "", "(" + kDashed + ")"},
        {"to-do note's party, conversation caption", [&] { return IsolatedNameWithNumber(kName, kDashed); }, "",
         "(" + kDashed + ")"},
        {"call memo title of a memo the service adds",
         [&] {
             // The event carries the call number and the phone numbers but no name, so the name in
             // the title has to come from what SetUp stored. The batch has to be processed before
             // memo 801 is read.
             FireAndPump<&ITellaneEvents::OnSyncCallMemo>(
                 0, int16_t{2}, std::string("801"), std::string("71"), kMobile, std::string("0212345678"),
                 std::string("메모"), std::string("그룹"), std::string("진행"), std::string("내용"),
                 std::string("2026-01-01 10:00:00"), std::string("2026-01-01 10:00:00"));
             CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
             return listed(Memo(801).m_strCallTitle);
         },
         "", "(" + kDashed + ")"},
        {"call memo titles of the service's memo list",
         [&] {
             // The answer has to be scripted before the request that takes it. An empty list gives
             // an empty string, which fails the search without touching front().
             m_fake.Script(tellane_method::GetCallMemoList,
                           TellaneValue::List({MemoObject(811, 71, kMobile, "07045671001", "목록")}));
             CCallMemoTbDataList list;
             int detail = 0;
             CallLog().Tellane_GetCallMemoList(2, 0, 10, list, &detail);
             return list.IsEmpty() ? std::string() : listed(list.m_listData.front()->m_strCallTitle);
         },
         "", "(" + kDashed + ")"},
        {"restored call memo title", [&] { return listed(RestoredCallTitle(kName, kMobile)); }, "",
         "(" + kDashed + ")"},
        {"call memo title of an entry", [&] { return listed(CallMemoTitle(kName, kDashed)); }, "", "(" + kDashed + ")"},
        {"imported call memo title", [&] { return listed(kName + "(" + kDashed + ")"); }, "", "(" + kDashed + ")"},
        {"entry window's group path",
         [&] {
             // Group 72 lies under group 71, whose parent is 0, so the path asked for 72 has to
             // climb to the top and come out as "/name/영업". These are group numbers and have
             // nothing to do with calls 71 and 72.
             for (const auto &[no, parent, name] : {std::tuple{int64_t{71}, int64_t{0}, kName},
                                                    std::tuple{int64_t{72}, int64_t{71}, std::string("영업")}}) {
                 CAddressGroupTbData group;
                 group.m_nAgType = 1;
                 group.m_llAgNo = no;
                 group.m_llAgParentNo = parent;
                 group.m_strAgName = name;
                 Db().AddressGroup_Add(group);
             }
             return AddressInputGroupPath(m_svc->Addressbook().GetAddressGroupNames(1, 72));
         },
         "/", "/영업"},
        {"typed recipient from the address book", [&] { return LookupTypedRecipient(Db(), "2360")->display; }, "",
         "(" + kMobile + ")"},
        {"typed recipient from the call history", [&] { return LookupTypedRecipient(Db(), "3333")->display; }, "",
         "(" + kCallPeer + ")"},
        {"compose panel's row of an address-book entry",
         [&] {
             // The item belongs to no tree, so its own address serves as the handle.
             CAddressbookTree_Item_Data item;
             item.m_hItem = &item;
             item.m_strItemName = kName;
             item.m_nPhonePriority = 1;
             item.m_strMobilePhone = kMobile;
             CRecipientRows rows;
             rows.AddRecipient(item, false);
             return rows.DisplayText(0);
         },
         "", "(" + kMobile + ")"},
        {"reserved message changed, addressed to its callee", [&] { return reserved(false); }, "", "(" + kMobile + ")"},
        {"reserved message changed, addressed to its members", [&] { return reserved(true); }, "", "(" + kMobile + ")"},
        {"transcript window's title",
         [&] {
             // One default recording is enough, as the name and number in the title are those of
             // call 71.
             CRecordLogTbDataList recordings;
             recordings.m_listData.push_back(std::make_unique<CRecordLogTbData>());
             return MakeAIScriptFields(Call(71), recordings, 0, 0, 2).strTitle;
         },
         "", "(" + kDashed + ")"},
        {"saved transcript",
         [&] {
             // The script list is empty because the name is looked for in the caller line, not in
             // the spoken text.
             CRecordLogTbDataList recordings;
             recordings.m_listData.push_back(std::make_unique<CRecordLogTbData>());
             return ScriptSaveText(MakeAIScriptFields(Call(71), recordings, 0, 0, 2), CScriptTbDataList());
         },
         "발신번호 : ", "(" + kDashed + ")"},
        {"recording search's failure text", [&] { return RecordPeerWording(Call(71)); }, "", "(" + kMobile + ")님과의"},
        {"address-book tree's entry label",
         [&] {
             // Priority 1 goes with the mobile phone, the one number this item has.
             CAddressbookTree_Item_Data item;
             item.m_strItemName = kName;
             item.m_nPhonePriority = 1;
             item.m_strMobilePhone = kMobile;
             return EntryLabel(item);
         },
         "", ", " + kDashed},
        {"address-book tree's group label", [&] { return GroupLabel(kName, 3); }, "", " (3)"},
        {"address-book entry's menu",
         [&] {
             CAddressbookTree_Item_Data item;
             item.m_nAgType = 1;
             item.m_nItemKind = 2;
             item.m_llItemNo = 9002;
             item.m_strItemName = kName;
             item.m_nPhonePriority = 1;
             item.m_strMobilePhone = kMobile;
             AbMenuContext ctx;
             ctx.pItem = &item;
             // The menu is kept in a local so that it outlives the pointer to the item found in
             // it. If the command is missing the empty string fails the search.
             const std::vector<AbMenuItem> menu = BuildTreeMenu(ctx);
             const AbMenuItem *sms = FindMenuItem(menu, AbCmd::kSms);
             return sms ? sms->strText : std::string();
         },
         "", "(" + kDashed + ") 님에게"},
        {"groups to delete", [&] { return NamedItemsText(kName, 3, "그룹", "개 그룹"); }, "\n그룹 : '",
         "' 외 2개 그룹"},
        {"group in use", [&] { return GroupInUseText(kName); }, "삭제하려는 '", "' 그룹은"},
        {"entry to delete", [&] { return EntryDeleteQuestion(kName); }, "친구 : '", "'"},
        {"group name too long", [&] { return CheckGroupName(longGroup); }, "'", "' 그룹명은", longGroup},
        {"department change, the user", [&] { return TeamChangeNoticeText(kName, "영업팀", 1002); }, "관리자에 의해 '",
         "'님의"},
        {"department change, the department", [&] { return TeamChangeNoticeText("", kName, 1002); }, "부서가 '",
         "'(부서코드 1002)"},
        {"main window's line status", [&] { return UserPhoneStatusText(kName, 2); }, "", "님  2 개 회선 사용중"},
        {"call memo the service no longer has", [&] { return CallMemoNotFoundText(kName, 0); }, "서버에서 '",
         "' 통화메모 건을"},
        {"address import's too long field", [&] { return ImportLengthMessage(3, kName); }, "성명이 '",
         "'로 시작하는 항목"},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.where);
        const std::string text = p.text();
        const std::string isolated = kFsi + p.name + kPdi;
        // One correct join is not enough: the loop below visits each occurrence of the name and
        // wants FSI in the three bytes before it. The test of at comes first because at - 3 would
        // wrap round for a name at the very start.
        EXPECT_NE(text.find(p.before + isolated + p.after), std::string::npos) << text;
        // Nowhere the name without its isolation.
        for (size_t at = text.find(p.name); at != std::string::npos; at = text.find(p.name, at + 1))
            EXPECT_TRUE(at >= kFsi.size() && text.compare(at - kFsi.size(), kFsi.size(), kFsi) == 0) << text;
    }
}

// Every road that stores a call-memo title stores "name\r\n(number)" (the
// memo import "name(number)") with the name as it came: the memo of a call
// written in the editor, the service's memos (added, added again, listed
// and downloaded), the restore and the import. The call-memo backup, a CP949
// file, holds the name as stored: CP949 has no direction marks, so an added
// pair would come out as '?' around the name.
TEST_F(TurnedNameJoins, StoredCallTitlesKeepTheNameAsItCame)
{
    // Shared by the three roads that need it: the editor, the restore host and the file import.
    CMemoServiceRequests requests(CallLog());
    // Holds no FSI or PDI, so the comparison for equality fails as soon as a road stores a title
    // that was isolated for showing.
    const std::string byLine = kName + "\r\n(" + kDashed + ")";
    // Returns the number that was announced, not one read back, so a memo that was not stored
    // comes to light when its title is compared.
    const auto serviceAdds = [&](const char *memoNo, const char *callNo) {
        FireAndPump<&ITellaneEvents::OnSyncCallMemo>(
            0, int16_t{2}, std::string(memoNo), std::string(callNo), kMobile, std::string("0212345678"),
            std::string("메모"), std::string("그룹"), std::string("진행"), std::string("내용"),
            std::string("2026-01-01 10:00:00"), std::string("2026-01-01 10:00:00"));
        CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
        return std::stoll(memoNo);
    };
    // The memo of the user's that carries the title.
    const auto memoTitled = [&](const std::string &strMemoTitle) {
        // The restore and the import hand back no number, so their memo is found by its own title.
        // That title has to be unique among the memos stored here, as the first match is taken.
        CCallMemoTbDataList all;
        Db().CallMemo_GetList_ByMemoType(0, CallMemoOrder::None, 0, all);
        for (const auto &memo : all.m_listData)
            if (memo->m_strMemoTitle == strMemoTitle)
                return memo->m_llCallMemoNo;
        // Written as int64_t because both returns of the lambda have to deduce the same type.
        return int64_t{0};
    };
    TempDir dir;
    struct Store {
        const char *where;
        std::function<int64_t()> store; // the memo's number
        std::string title;
    };
    // The order of the rows matters: the memo added again is number 801, which the second row
    // stored. Call 99 is not among the calls SetUp stores, so the name for memo 802 has to come
    // from the address book.
    const Store stores[] = {
        {"memo written in the editor for a call",
         [&] {
             // Call 72 brings both the name and the number 031-222-3333. A result other than 0 is
             // turned into memo number 0, which the loop refuses.
             int64_t no = 0;
             int nDetail = 0;
             return requests.NewCallMemo(1, 72, "편집기", "내용", &no, &nDetail) == 0 ? no : 0;
         },
         kName + "\r\n(031-222-3333)"},
        {"memo the service adds for a stored call", [&] { return serviceAdds("801", "71"); }, byLine},
        {"memo the service adds for a number the address book names", [&] { return serviceAdds("802", "99"); }, byLine},
        {"memo the service adds again",
         [&] {
             // Puts another title in first; otherwise the one left by the first add would pass
             // even if the second add wrote nothing.
             Db().CallMemo_Mod_CallTitle(801, "다른 제목");
             return serviceAdds("801", "71");
         },
         byLine},
        {"memo downloaded from the service's list",
         [&] {
             // Count and list are both scripted before the download starts, and the count of 1
             // agrees with the single memo in the list.
             m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(1));
             m_fake.Script(tellane_method::GetCallMemoList,
                           TellaneValue::List({MemoObject(811, 71, kMobile, "07045671001", "목록")}));
             return CallLog().Download_CallMemoAll_Public() ? int64_t{811} : 0;
         },
         byLine},
        {"memo restored from a backup",
         [&] {
             const std::filesystem::path csv = dir.Path() / "memo.csv";
             // The stream is a temporary, so the file is flushed and closed at the end of this
             // statement, before the import opens it. Binary mode keeps the line ends as written.
             std::ofstream(csv, std::ios::binary)
                 << "수신번호(내 번호),발신번호,이름,통화메모,진행상태,등록일시,내용,"
                    "종류(1 개인, 2 공유),통화내역번호\r\n"
                 << "0212345678," << kDashed << "," << kName << ",복원,,2026-01-01 11:00:00,내용,1,\r\n";
             // The row is of kind 1, a private memo, and leaves its call number empty, so the host
             // is given no known calls.
             ServiceRestoreHost host(Db(), requests);
             CUserData_GetImportList(host).Import_PriCallMemo(csv.string());
             return memoTitled("복원");
         },
         byLine},
        {"memo imported from a file",
         [&] {
             // The cells are told apart by their position alone, so the empty ones have to stay in
             // place.
             CImportGridModel grid(kImportCallMemo, {{"1", "", "0212345678", kMobile, kName, "", "", "", "", "가져오기",
                                                      "내용", "1", "0"}});
             grid.SetAllTicked(true);
             YesUi ui;
             CDailyLog log("", "test");
             ImportCallMemos(grid, Db(), ui, requests, log, {}, "2026-01-02 09:00:00.000");
             return memoTitled("가져오기");
         },
         kName + "(" + kDashed + ")"},
    };
    for (const Store &st : stores) {
        SCOPED_TRACE(st.where);
        // Each road reports failure as 0. The assertion ends the whole test there, since a later
        // row may build on the memo of an earlier one.
        const int64_t no = st.store();
        ASSERT_GT(no, 0);
        EXPECT_EQ(Memo(no).m_strCallTitle, st.title);
    }

    CDailyLog log("", "test");
    // Comes after the loop because the private memos stored there are what the backup is made of.
    const std::string backup = (dir.Path() / "backup.csv").string();
    ASSERT_EQ(SaveAsCsv_PriCallMemo(backup, Db(), log), 0);
    std::stringstream bytes;
    bytes << std::ifstream(backup, std::ios::binary).rdbuf();
    // Turned back into UTF-8 so that it can be compared with the literals here; the result holds
    // no value if the bytes cannot be converted.
    const std::optional<std::string> text = Cp949ToUtf8(bytes.str());
    ASSERT_TRUE(text);
    // The one question mark is the override inside the name itself. The commas on both sides show
    // that the cell holds nothing before or after the name.
    EXPECT_NE(text->find(",사진?gpj.exe,"), std::string::npos) << *text;
    EXPECT_EQ(text->find("?사진"), std::string::npos) << *text;
}

} // namespace
