/*
 * Checks the layer between the program's typed control calls and the one generic exchange beneath
 * them. A typed call becomes a table entry plus an argument list, and the reply is turned back
 * into a typed result, with a detail code that GetLastResult reads afterwards on the same thread.
 * CTellaneFake plays the control: answers are scripted before a call, and the calls it took are
 * read back after it. Events travel the other way, from the fake into a dispatcher queue, and
 * reach a sink when the queue is pumped. One test replaces the exchange itself with a counting one
 * to show that calls from two threads do not overlap.
 */
#include "CTellaneEventRecorder.h"
#include "CTellaneFake.h"
#include "HVDTypes.h"
#include "TellaneMethods.h"
#include "tellane_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

namespace tmeth = tellane_method;

namespace {

// Guards the method table as a whole, so an entry added with a copied name or number fails here
// under its own name in the trace.
TEST(TellaneMethods, NamesAndDispidsAreUniqueAndFindable)
{
    // insert() reports in .second whether the value was new, which finds a duplicate in the same
    // pass that visits the entries.
    std::set<std::string_view> names;
    // Starts with the number of GetLastResult, which is kept outside the table, so that a table
    // entry reusing it counts as a duplicate too.
    std::set<int> dispids = {kTellaneGetLastResultDispid};
    for (const TellaneMethod &m : AllTellaneMethods()) {
        SCOPED_TRACE(std::string(m.name));
        EXPECT_TRUE(names.insert(m.name).second);
        EXPECT_TRUE(dispids.insert(m.dispid).second);
        // Compares addresses, not contents: the lookup has to hand out the table's own entry, not
        // a copy of it.
        EXPECT_EQ(FindTellaneMethod(m.name), &m);
        // 'd': a result object handed back (AddressRemoteRecover).
        EXPECT_EQ(m.argKinds.find_first_not_of("sltd"), std::string_view::npos);
    }
    // The lookup minds upper and lower case: "login" finds nothing although Login is in the table.
    EXPECT_EQ(FindTellaneMethod("login"), nullptr);
}

// The entry passed to NewAddressData and EditAddressData in the cases below. WithFields spells out
// the same values as a flat list, so a change to one needs the same change in the other.
TellaneAddressFields Fields()
{
    TellaneAddressFields f;
    // Few members get a value, and each of these is different, so a value sent in another's place
    // shows up in the comparison; the rest are expected as empty texts.
    f.szArName = "이름";
    f.szMobilePhone = "010";
    f.szFavority = "즐겨찾기";
    f.nBirthdayType = 1;
    return f;
}

// The entry fields in the control's order after the leading arguments.
std::vector<TellaneArg> WithFields(std::vector<TellaneArg> args)
{
    // Name and mobile phone open the list; the empty texts after them stand for members that
    // Fields() leaves alone. Their number matters as much as their values, because one too few
    // would shift the birthday type and the favourite behind them.
    const char *texts[] = {"이름", "010", "", "", "", "", "", "", "", "", "", "", "", ""};
    for (const char *t : texts)
        args.emplace_back(std::string(t));
    // The type is written out because an argument carries its integer width: a plain 1 would be a
    // 32-bit value and would not equal the 16-bit one that is sent.
    args.emplace_back(int16_t{1});
    for (const char *t : {"", "", "", "즐겨찾기"})
        args.emplace_back(std::string(t));
    // For NewAddressData the list starts with 2 and "5" before the name; for EditAddressData the
    // id "5000000001" comes between "5" and the name.
    return args;
}

// Built afresh on each call. The AddressRemoteRecover case uses one object for the call and
// another for the expected arguments, so the two have to compare equal by what they hold.
HVDObject BackupInfo()
{
    HVDValueData info;
    info.SetText("date", "2026-12-01").SetNumber("count", 3);
    return info;
}

// Each typed method sends its own method with its arguments in order.
TEST(CTellaneInvoker, TypedMethodsSendTheirMethodAndArguments)
{
    // One typed call: the table entry it must use, the call itself through the interface, and the
    // arguments expected in the order sent.
    struct Case {
        const TellaneMethod &method;
        std::function<void(ITellane &)> call;
        std::vector<TellaneArg> args;
    };
    // The expected integers name their width, as in GetCallList(1, 0, 10), which must arrive as a
    // 16-bit 1 followed by a 32-bit 0 and 10. Neighbouring texts are mostly given different
    // values, as "t", "g", "p", "m" in NewCallMemo, so that two swapped parameters are noticed. A
    // method without parameters expects an empty list.
    const Case cases[] = {
        {tmeth::Login,
         [](ITellane &t) { t.Login(1, "KEY", "user", "pw"); },
         {int32_t{1}, std::string("KEY"), std::string("user"), std::string("pw")}},
        {tmeth::LoginKickOut, [](ITellane &t) { t.LoginKickOut(); }, {}},
        {tmeth::Logout, [](ITellane &t) { t.Logout(); }, {}},
        {tmeth::GetUserPhoneList, [](ITellane &t) { t.GetUserPhoneList(); }, {}},
        {tmeth::GetAbsenceCallList, [](ITellane &t) { t.GetAbsenceCallList(); }, {}},
        {tmeth::GetAbsenceSmsList, [](ITellane &t) { t.GetAbsenceSmsList(); }, {}},
        {tmeth::GetModulePath, [](ITellane &t) { t.GetModulePath(); }, {}},
        {tmeth::NewCallMemo,
         [](ITellane &t) { t.NewCallMemo(2, "7", "t", "g", "p", "m"); },
         {int16_t{2}, std::string("7"), std::string("t"), std::string("g"), std::string("p"), std::string("m")}},
        {tmeth::EditCallMemo,
         [](ITellane &t) { t.EditCallMemo(2, "8", "t", "g", "p", "m"); },
         {int16_t{2}, std::string("8"), std::string("t"), std::string("g"), std::string("p"), std::string("m")}},
        {tmeth::DelCallMemo, [](ITellane &t) { t.DelCallMemo(2, "8"); }, {int16_t{2}, std::string("8")}},
        {tmeth::GetCallList, [](ITellane &t) { t.GetCallList(1, 0, 10); }, {int16_t{1}, int32_t{0}, int32_t{10}}},
        {tmeth::GetCallCount, [](ITellane &t) { t.GetCallCount(3); }, {int16_t{3}}},
        {tmeth::GetSmsCount, [](ITellane &t) { t.GetSmsCount(6); }, {int16_t{6}}},
        {tmeth::GetCall, [](ITellane &t) { t.GetCall("9"); }, {std::string("9")}},
        {tmeth::GetCallMemoList,
         [](ITellane &t) { t.GetCallMemoList(2, 5, 20); },
         {int16_t{2}, int32_t{5}, int32_t{20}}},
        {tmeth::GetCallMemoCount, [](ITellane &t) { t.GetCallMemoCount(2); }, {int16_t{2}}},
        {tmeth::GetCallMemo, [](ITellane &t) { t.GetCallMemo(2, "8"); }, {int16_t{2}, std::string("8")}},
        {tmeth::DelSms, [](ITellane &t) { t.DelSms("11"); }, {std::string("11")}},
        {tmeth::DelCall, [](ITellane &t) { t.DelCall("9"); }, {std::string("9")}},
        {tmeth::LineJoin, [](ITellane &t) { t.LineJoin("KEY"); }, {std::string("KEY")}},
        {tmeth::FindPasswdEx, [](ITellane &t) { t.FindPasswdEx(1); }, {int32_t{1}}},
        {tmeth::UserJoinEx, [](ITellane &t) { t.UserJoinEx(1); }, {int32_t{1}}},
        {tmeth::SetLineState,
         [](ITellane &t) { t.SetLineState("0212345678", 1, "01012345678"); },
         {std::string("0212345678"), int16_t{1}, std::string("01012345678")}},
        {tmeth::GetEnv, [](ITellane &t) { t.GetEnv("AUTH", "SEQNO"); }, {std::string("AUTH"), std::string("SEQNO")}},
        {tmeth::GetAddressbookAuth, [](ITellane &t) { t.GetAddressbookAuth(); }, {}},
        {tmeth::ChangePasswdRequest,
         [](ITellane &t) { t.ChangePasswdRequest("old", "new"); },
         {std::string("old"), std::string("new")}},
        {tmeth::ChangePasswdLater, [](ITellane &t) { t.ChangePasswdLater(); }, {}},
        {tmeth::DelRecord, [](ITellane &t) { t.DelRecord("9"); }, {std::string("9")}},
        {tmeth::GetSmsThankList, [](ITellane &t) { t.GetSmsThankList(); }, {}},
        {tmeth::SetBlockList,
         [](ITellane &t) { t.SetBlockList(2, 1, "0212345678", "01099998888"); },
         {int16_t{2}, int16_t{1}, std::string("0212345678"), std::string("01099998888")}},
        {tmeth::CallExtend,
         [](ITellane &t) { t.CallExtend("7000000001", "c1", 2, 600); },
         {std::string("7000000001"), std::string("c1"), int16_t{2}, int16_t{600}}},
        {tmeth::CallTerminateCancel,
         [](ITellane &t) { t.CallTerminateCancel("7000000001", "c1", 1); },
         {std::string("7000000001"), std::string("c1"), int16_t{1}}},
        {tmeth::CallForceEnd,
         [](ITellane &t) { t.CallForceEnd("7000000001", "c1", 2, "m2"); },
         {std::string("7000000001"), std::string("c1"), int16_t{2}, std::string("m2")}},
        {tmeth::GetCallTerminateMent,
         [](ITellane &t) { t.GetCallTerminateMent("0212345678"); },
         {std::string("0212345678")}},
        {tmeth::SyncRecordData, [](ITellane &t) { t.SyncRecordData("07045671001"); }, {std::string("07045671001")}},
        {tmeth::RecordStart,
         [](ITellane &t) { t.RecordStart("07045671001", "REC-1", 2); },
         {std::string("07045671001"), std::string("REC-1"), int32_t{2}}},
        {tmeth::RecordStop,
         [](ITellane &t) { t.RecordStop("07045671001", "REC-1", 1); },
         {std::string("07045671001"), std::string("REC-1"), int32_t{1}}},
        {tmeth::GetAddressGroupList,
         [](ITellane &t) { t.GetAddressGroupList(2, "0"); },
         {int16_t{2}, std::string("0")}},
        {tmeth::GetAddressDataList,
         [](ITellane &t) { t.GetAddressDataList(6, "12"); },
         {int16_t{6}, std::string("12")}},
        {tmeth::NewAddressData, [](ITellane &t) { t.NewAddressData(2, "5", Fields()); },
         WithFields({int16_t{2}, std::string("5")})},
        {tmeth::EditAddressData, [](ITellane &t) { t.EditAddressData(2, "5", "5000000001", Fields()); },
         WithFields({int16_t{2}, std::string("5"), std::string("5000000001")})},
        {tmeth::DelAddressData,
         [](ITellane &t) { t.DelAddressData(2, "5", "9"); },
         {int16_t{2}, std::string("5"), std::string("9")}},
        {tmeth::NewAddressGroup,
         [](ITellane &t) { t.NewAddressGroup(20, "팀", "0"); },
         {int16_t{20}, std::string("팀"), std::string("0")}},
        {tmeth::EditAddressGroup,
         [](ITellane &t) { t.EditAddressGroup(2, "팀", "0", "7"); },
         {int16_t{2}, std::string("팀"), std::string("0"), std::string("7")}},
        {tmeth::DelAddressGroup, [](ITellane &t) { t.DelAddressGroup(2, "7"); }, {int16_t{2}, std::string("7")}},
        {tmeth::ReSyncAddress, [](ITellane &t) { t.ReSyncAddress(3); }, {int16_t{3}}},
        {tmeth::ShowMyInfo, [](ITellane &t) { t.ShowMyInfo(36915, 0); }, {int32_t{36915}, int32_t{0}}},
        {tmeth::SetMainNum, [](ITellane &t) { t.SetMainNum("07045671002"); }, {std::string("07045671002")}},
        // Slot by slot, subject before body; an unused slot goes as two empty texts.
        {tmeth::SetSmsThankList,
         [](ITellane &t) { t.SetSmsThankList({{{"감사", "고맙습니다"}, {"방문", "또 오세요"}, {}}}); },
         {std::string("감사"), std::string("고맙습니다"), std::string("방문"), std::string("또 오세요"), std::string(),
          std::string()}},
        {tmeth::SetForwardPhone,
         [](ITellane &t) { t.SetForwardPhone("0212345678", "01011112222"); },
         {std::string("0212345678"), std::string("01011112222")}},
        {tmeth::AddressRemoteBackup, [](ITellane &t) { t.AddressRemoteBackup(6); }, {int16_t{6}}},
        {tmeth::AddressRemoteRecover,
         [](ITellane &t) { t.AddressRemoteRecover(6, BackupInfo()); },
         {int16_t{6}, BackupInfo()}},
        {tmeth::AddressRemoteBackupInfo, [](ITellane &t) { t.AddressRemoteBackupInfo(6); }, {int16_t{6}}},
        {tmeth::AddressXmlImport,
         [](ITellane &t) { t.AddressXmlImport(6, "<contact/>"); },
         {int16_t{6}, std::string("<contact/>")}},
        {tmeth::GetRecvPhone, [](ITellane &t) { t.GetRecvPhone(); }, {}},
        {tmeth::CancelReserveSMS,
         [](ITellane &t) { t.CancelReserveSMS("02", "9"); },
         {std::string("02"), std::string("9")}},
        {tmeth::GetSmsList, [](ITellane &t) { t.GetSmsList(3, 0, 50); }, {int16_t{3}, int32_t{0}, int32_t{50}}},
        {tmeth::GetSms, [](ITellane &t) { t.GetSms("9"); }, {std::string("9")}},
        {tmeth::GetMmsData, [](ITellane &t) { t.GetMmsData("9"); }, {std::string("9")}},
        {tmeth::GetReserveSMS, [](ITellane &t) { t.GetReserveSMS("9"); }, {std::string("9")}},
        {tmeth::GetRecord, [](ITellane &t) { t.GetRecord("9"); }, {std::string("9")}},
        {tmeth::GetRecordFile, [](ITellane &t) { t.GetRecordFile("9", 2); }, {std::string("9"), int32_t{2}}},
        {tmeth::EditReserveLMS,
         [](ITellane &t) { t.EditReserveLMS("02", "9", "text", "2026-12-24 09:00:00"); },
         {std::string("02"), std::string("9"), std::string("text"), std::string("2026-12-24 09:00:00")}},
        {tmeth::CancelReserveLMS,
         [](ITellane &t) { t.CancelReserveLMS("02", "9"); },
         {std::string("02"), std::string("9")}},
        {tmeth::GetReserveLMS, [](ITellane &t) { t.GetReserveLMS("9"); }, {std::string("9")}},
        {tmeth::EditReserveExSMS,
         [](ITellane &t) { t.EditReserveExSMS("02", "8", "text", "2026-12-24 09:00:00"); },
         {std::string("02"), std::string("8"), std::string("text"), std::string("2026-12-24 09:00:00")}},
        {tmeth::DelBlockList,
         [](ITellane &t) { t.DelBlockList(2, 1, "02", "010"); },
         {int16_t{2}, int16_t{1}, std::string("02"), std::string("010")}},
        {tmeth::GetBlockList,
         [](ITellane &t) { t.GetBlockList(1, 2, "02"); },
         {int16_t{1}, int16_t{2}, std::string("02")}},
        {tmeth::GetRecordText, [](ITellane &t) { t.GetRecordText("9", 0); }, {std::string("9"), int32_t{0}}},
        {tmeth::FindRecordText,
         [](ITellane &t) { t.FindRecordText("2024-01-01", "2024-02-29", "010", "02", "key"); },
         {std::string("2024-01-01"), std::string("2024-02-29"), std::string("010"), std::string("02"),
          std::string("key")}},
        {tmeth::GetRecordSummary, [](ITellane &t) { t.GetRecordSummary("9"); }, {std::string("9")}},
        {tmeth::GetRecordSummaryRequest, [](ITellane &t) { t.GetRecordSummaryRequest("9"); }, {std::string("9")}},
        {tmeth::SendCTC, [](ITellane &t) { t.SendCTC("070", "02"); }, {std::string("070"), std::string("02")}},
        {tmeth::SetRecvPhone, [](ITellane &t) { t.SetRecvPhone("010"); }, {std::string("010")}},
        {tmeth::RemoveAllRecvPhone, [](ITellane &t) { t.RemoveAllRecvPhone(); }, {}},
        {tmeth::SendSMS,
         [](ITellane &t) { t.SendSMS("070", "02", "hi"); },
         {std::string("070"), std::string("02"), std::string("hi")}},
        {tmeth::SendReserveSMS,
         [](ITellane &t) { t.SendReserveSMS("070", "02", "hi", "202612240900"); },
         {std::string("070"), std::string("02"), std::string("hi"), std::string("202612240900")}},
        {tmeth::SetMmsFile, [](ITellane &t) { t.SetMmsFile("/tmp/a.jpg"); }, {std::string("/tmp/a.jpg")}},
        {tmeth::RemoveAllMmsFile, [](ITellane &t) { t.RemoveAllMmsFile(); }, {}},
        {tmeth::SendMMS,
         [](ITellane &t) { t.SendMMS("02", "02", "hi"); },
         {std::string("02"), std::string("02"), std::string("hi")}},
        {tmeth::SendReserveLMS,
         [](ITellane &t) { t.SendReserveLMS("070", "02", "hi", "202612240900"); },
         {std::string("070"), std::string("02"), std::string("hi"), std::string("202612240900")}},
    };
    // Ties the cases to the table: a new table entry makes the counts differ until a case is added
    // above. The check does not stop the test, so the existing cases still run.
    EXPECT_EQ(std::size(cases), AllTellaneMethods().size()) << "a method without a case here";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method.name));
        // A new fake for each case, so the record holds this case's call and nothing from the one
        // before.
        CTellaneFake fake;
        c.call(fake);
        const auto calls = fake.Calls();
        // Has to stop the test on failure, because the lines below index the first call. It also
        // shows that a typed method makes exactly one exchange, neither none nor a second one on
        // the side.
        ASSERT_EQ(calls.size(), 1u);
        // Catches a typed method that was wired to a neighbour's table entry, which the arguments
        // alone might not show, as with GetSms and GetRecord, which both take just "9".
        EXPECT_EQ(calls[0].method, c.method.name);
        EXPECT_EQ(calls[0].args, c.args);
        // Checks the table's kind string against what is really sent, so a typed signature and its
        // table entry cannot drift apart in number or type of arguments.
        EXPECT_TRUE(ArgsMatchKinds(calls[0].args, c.method.argKinds));
    }
}

// Puts a list answer into words so that it fits the table below. A null list and an empty one stay
// apart: the first gives "no data", the second "list:0".
std::string Show(const HVDList &list)
{
    return list ? "list:" + std::to_string(list->size()) : "no data";
}

// The typed result of each answer, and what GetLastResult says after it.
TEST(CTellaneInvoker, AnswersBecomeTypedResultsAndFailuresGiveTheirDetail)
{
    // A payload for the list and object answers. Its content is not looked at; the cases see only
    // the number of entries or the type name.
    HVDValueData thanks;
    thanks.SetText("subject", "감사").SetText("body", "감사합니다");
    // One scripted answer and what must come of it: the typed result as text, the detail left for
    // GetLastResult, and whether a warning is logged.
    struct Case {
        const char *label;
        std::function<void(CTellaneFake &)> script;
        std::function<std::string(ITellane &)> call;
        std::string expected;
        int32_t lastResult;
        bool warns;
    };
    // These helpers turn results of different types into text, so that statuses, numbers, texts,
    // lists and objects can share one table.
    const auto login = [](ITellane &t) { return std::to_string(t.Login(1, "K", "u", "p")); };
    const auto auth = [](ITellane &t) { return std::to_string(t.GetAddressbookAuth()); };
    const auto env = [](ITellane &t) { return t.GetEnv("AUTH", "NAME"); };
    const auto lines = [](ITellane &t) { return Show(t.GetUserPhoneList()); };
    // An empty optional becomes "no data"; otherwise the type name shows that the object came
    // through as the kind it was scripted as.
    const auto sms = [](ITellane &t) {
        const auto obj = t.GetSms("1");
        return obj ? "object:" + obj->TypeName() : std::string("no data");
    };
    const auto call = [](ITellane &t) {
        const std::optional<HVDObject> obj = t.GetCall("9");
        return obj ? "object:" + obj->TypeName() : std::string("no data");
    };
    const auto count = [](ITellane &t) { return std::to_string(t.GetCallCount(1)); };
    const auto myInfo = [](ITellane &t) { return std::to_string(t.ShowMyInfo(36897, 0)); };
    // The rules behind the rows: a status call returns the error code itself, while the other
    // kinds return an empty value (0, "" or no data) and leave the code to GetLastResult. A null
    // answer is a valid "nothing there" for a text, a list or an object, but a bad reply for a
    // status. A warning belongs to a reply of the wrong shape; a refusal or a link that is down is
    // reported without one. For example 1LL << 40 is a number but does not fit the 32-bit status,
    // so it gives kTellaneErrBadReply and a warning.
    const Case cases[] = {
        {"unscripted status", [](CTellaneFake &) {}, login, "200", 200, false},
        {"service refusal", [](CTellaneFake &f) { f.Script(tmeth::Login, TellaneValue::Number(301), 301); }, login,
         "301", 301, false},
        {"link down", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::Login); }, login,
         std::to_string(kTellaneErrLinkDown), kTellaneErrLinkDown, false},
        {"status as text", [](CTellaneFake &f) { f.Script(tmeth::Login, TellaneValue::Text("200")); }, login,
         std::to_string(kTellaneErrBadReply), kTellaneErrBadReply, true},
        {"status beyond 32 bits", [](CTellaneFake &f) { f.Script(tmeth::Login, TellaneValue::Number(1LL << 40)); },
         login, std::to_string(kTellaneErrBadReply), kTellaneErrBadReply, true},
        {"status missing", [](CTellaneFake &f) { f.Script(tmeth::Login, TellaneValue()); }, login,
         std::to_string(kTellaneErrBadReply), kTellaneErrBadReply, true},
        {"feature bits", [](CTellaneFake &f) { f.Script(tmeth::GetAddressbookAuth, TellaneValue::Number(5)); }, auth,
         "5", 200, false},
        {"feature bits, link down", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::GetAddressbookAuth); }, auth, "0",
         kTellaneErrLinkDown, false},
        // A window that never opened changed nothing.
        {"my-info flags, link down", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::ShowMyInfo); }, myInfo, "0",
         kTellaneErrLinkDown, false},
        {"feature bits as text", [](CTellaneFake &f) { f.Script(tmeth::GetAddressbookAuth, TellaneValue::Text("7")); },
         auth, "0", kTellaneErrBadReply, true},
        {"text", [](CTellaneFake &f) { f.Script(tmeth::GetEnv, TellaneValue::Text("홍길동")); }, env, "홍길동", 200,
         false},
        {"null text", [](CTellaneFake &f) { f.Script(tmeth::GetEnv, TellaneValue()); }, env, "", 200, false},
        {"text as number", [](CTellaneFake &f) { f.Script(tmeth::GetEnv, TellaneValue::Number(5)); }, env, "",
         kTellaneErrBadReply, true},
        {"text, link down", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::GetEnv); }, env, "", kTellaneErrLinkDown,
         false},
        {"list",
         [&](CTellaneFake &f) {
             // Two entries, so that "list:2" can be told from a reply that was cut to its first
             // object.
             f.Script(tmeth::GetUserPhoneList, TellaneValue::List({thanks, thanks}));
         },
         lines, "list:2", 200, false},
        {"empty list", [](CTellaneFake &f) { f.Script(tmeth::GetUserPhoneList, TellaneValue::List({})); }, lines,
         "list:0", 200, false},
        {"null list", [](CTellaneFake &f) { f.Script(tmeth::GetUserPhoneList, TellaneValue()); }, lines, "no data", 200,
         false},
        {"one object for a list",
         [&](CTellaneFake &f) { f.Script(tmeth::GetUserPhoneList, TellaneValue::Object(thanks)); }, lines, "no data",
         kTellaneErrBadReply, true},
        {"list, link down", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::GetUserPhoneList); }, lines, "no data",
         kTellaneErrLinkDown, false},
        {"object", [&](CTellaneFake &f) { f.Script(tmeth::GetSms, TellaneValue::Object(thanks)); }, sms,
         "object:HVDValueData", 200, false},
        {"null object", [](CTellaneFake &f) { f.Script(tmeth::GetSms, TellaneValue()); }, sms, "no data", 200, false},
        {"list for an object", [&](CTellaneFake &f) { f.Script(tmeth::GetSms, TellaneValue::List({thanks})); }, sms,
         "no data", kTellaneErrBadReply, true},
        {"object", [&](CTellaneFake &f) { f.Script(tmeth::GetCall, TellaneValue::Object(thanks)); }, call,
         "object:HVDValueData", 200, false},
        {"null object", [](CTellaneFake &f) { f.Script(tmeth::GetCall, TellaneValue()); }, call, "no data", 200, false},
        {"list for an object", [&](CTellaneFake &f) { f.Script(tmeth::GetCall, TellaneValue::List({thanks})); }, call,
         "no data", kTellaneErrBadReply, true},
        {"count, link down", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::GetCallCount); }, count, "0",
         kTellaneErrLinkDown, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Declared before the fake that logs into it, so it is destroyed after the fake.
        LogCollector log;
        // No dispatcher is passed, since these cases raise no events.
        CTellaneFake fake(nullptr, log.Fn());
        c.script(fake);
        // The call has to come before GetLastResult, which reports on the latest call of this
        // thread.
        EXPECT_EQ(c.call(fake), c.expected);
        EXPECT_EQ(fake.GetLastResult(), c.lastResult);
        // Only whether there was a warning counts, not how many or how they are worded.
        EXPECT_EQ(log.WarningCount() > 0, c.warns) << ::testing::PrintToString(log.Warnings());
    }
}

// The generic Call checks the arguments against the table's kinds before anything goes out, and a
// mismatch counts as a failed call with its own detail code.
TEST(CTellaneInvoker, ArgumentsOfTheWrongKindsAreNotSent)
{
    CTellaneFake fake;
    // Login takes four arguments, as its case above shows; two of them are right in kind and
    // place, so it is the count that is refused here.
    const TellaneReply reply = fake.Call(tmeth::Login, {int32_t{1}, std::string("KEY")});
    EXPECT_FALSE(reply.delivered);
    EXPECT_EQ(reply.lastResult, kTellaneErrBadArguments);
    // The same code is in the reply and in GetLastResult, so a caller of the typed methods, who
    // never sees the reply, can learn of it as well.
    EXPECT_EQ(fake.GetLastResult(), kTellaneErrBadArguments);
    // Nothing was recorded, which shows that the refusal happens before the exchange and not in
    // the answer to it.
    EXPECT_TRUE(fake.Calls().empty());
    // The value 1 would fit either width, yet it is not widened: the kind itself has to match.
    EXPECT_FALSE(fake.Call(tmeth::FindPasswdEx, {int16_t{1}}).delivered) << "a short where a long is due";
}

// The download thread's failure must not replace the detail the main thread reads.
TEST(CTellaneInvoker, LastResultIsKeptPerCallingThread)
{
    CTellaneFake fake;
    // The two methods fail in different ways, so each thread's detail can be recognised by its
    // value.
    fake.Script(tmeth::Login, TellaneValue::Number(401), 401);
    fake.ScriptLinkDown(tmeth::GetEnv);

    // Before its first call a thread has no detail, and it reads kTellaneNoResult rather than a
    // success.
    EXPECT_EQ(fake.GetLastResult(), kTellaneNoResult);
    EXPECT_EQ(fake.Login(1, "K", "u", "p"), 401);
    // A plain integer is enough, because join() below orders the thread's write before the read
    // here.
    int32_t otherThreadsDetail = 0;
    std::thread([&] {
        fake.GetEnv("AUTH", "NAME");
        otherThreadsDetail = fake.GetLastResult();
    }).join();
    // The other thread's call came later, yet the detail here is still 401 from this thread's own
    // Login. A single shared value would now read kTellaneErrLinkDown.
    EXPECT_EQ(fake.GetLastResult(), 401);
    EXPECT_EQ(otherThreadsDetail, kTellaneErrLinkDown);
}

// The recording download thread calls while the main thread does: the
// exchanges must take turns, as the control serves one call at a time.
TEST(CTellaneInvoker, CallsFromSeveralThreadsTakeTurns)
{
    // Replaces the exchange with one that only measures how many calls are inside it at once. The
    // locking under test is that of the base class, so nothing here takes a lock.
    class Counting final : public CTellaneInvoker {
    public:
        Counting() : CTellaneInvoker(nullptr) {}
        // Calls inside Invoke at this moment. Atomic, so that the counting stays correct even if
        // calls do overlap.
        std::atomic<int> inFlight{0};
        // The highest value inFlight has reached; it never goes down.
        std::atomic<int> mostAtOnce{0};

    protected:
        TellaneReply Invoke(const TellaneMethod &, const std::vector<TellaneArg> &) override
        {
            // Uses the value returned by the increment itself; reading inFlight again could
            // already include another thread's change.
            const int now = ++inFlight;
            int seen = mostAtOnce.load();
            // Raises the maximum without a lock. When the exchange fails, compare_exchange_weak
            // loads the current maximum into seen, and the loop ends once that is no longer below
            // now. With now at 2 and another thread having just stored 2, the second look finds
            // nothing left to do.
            while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            // Gives the other thread a chance to run while this call is still counted, so that
            // missing exclusion would be likely to show.
            std::this_thread::yield();
            --inFlight;
            return {true, TellaneValue::Text("x"), kTellaneResultOk};
        }
    };
    Counting control;
    // The worker and the loop below use different methods on the same object, so the turns have to
    // be taken per control and not per method.
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i)
            control.GetRecordFile("1", 0);
    });
    for (int i = 0; i < 2000; ++i)
        control.GetEnv("AUTH", "NAME");
    // Joined before the result is read and before control goes out of scope, as the worker uses it
    // by reference.
    worker.join();
    // Exactly 1: a 2 would mean overlapping exchanges, and a 0 that Invoke was never reached.
    EXPECT_EQ(control.mostAtOnce.load(), 1);
}

// Scripted answers are used up one per call in the order given; after that the default answers, as
// often as it is asked.
TEST(CTellaneFake, AnswersFromItsQueueThenItsDefault)
{
    CTellaneFake fake;
    fake.Script(tmeth::ChangePasswdRequest, TellaneValue::Number(402), 402);
    fake.Script(tmeth::ChangePasswdRequest, TellaneValue::Number(403), 403);
    // The value and the detail differ on purpose, 500 against 9, so the check of GetLastResult
    // below shows that the default brings its own detail.
    fake.SetDefault(tmeth::ChangePasswdRequest, TellaneValue::Number(500), 9);
    // Four calls against two scripted answers: 402 and 403 empty the queue, and 500 twice shows
    // that the default is not used up.
    const int32_t expected[] = {402, 403, 500, 500};
    for (int32_t e : expected)
        EXPECT_EQ(fake.ChangePasswdRequest("a", "b"), e);
    EXPECT_EQ(fake.GetLastResult(), 9);
    // Calls answered by the default are recorded like the scripted ones, so all four are there.
    EXPECT_EQ(fake.CallsOf(tmeth::ChangePasswdRequest).size(), std::size(expected));
    EXPECT_TRUE(fake.CallsOf(tmeth::Login).empty());
    fake.ClearCalls();
    EXPECT_TRUE(fake.Calls().empty());
}

// Fire only queues an event; the sink sees it when the dispatcher is pumped.
TEST(CTellaneFake, FiredEventsReachTheSinkThroughTheDispatcher)
{
    CTellaneEventDispatcher dispatcher;
    CTellaneFake fake(&dispatcher);
    HVDValueData data;
    data.SetText("call_id", "c1");
    // The event is chosen by its handler in ITellaneEvents, so its arguments are those that
    // handler takes.
    fake.Fire<&ITellaneEvents::OnLogin>(200);
    fake.Fire<&ITellaneEvents::OnMMS>("0101", "0102", "안녕", "77", 1, "200", 2);
    fake.Fire<&ITellaneEvents::OnV2CallTerminateExtend>("9", "c1", 200, data);

    CTellaneEventRecorder sink;
    // The one Pump delivers the whole queue and returns how many events it handed over.
    EXPECT_EQ(dispatcher.Pump(sink), 3u);
    // Stops the test on failure, since the events are indexed below. Their order is the order in
    // which they were fired.
    ASSERT_EQ(sink.Events().size(), 3u);
    EXPECT_EQ(sink.Events()[0].id, TellaneEventId::Login);
    const TellaneEvent &mms = sink.Events()[1];
    EXPECT_EQ(mms.id, TellaneEventId::MMS);
    EXPECT_EQ(std::get<std::string>(mms.args[2]), "안녕");
    // Fired as the plain literal 2, it is stored in the 16-bit type. std::get throws if another
    // type is held, so the type is checked together with the value.
    EXPECT_EQ(std::get<int16_t>(mms.args[6]), 2);
    // The object arrives as an argument with its fields still readable by key.
    EXPECT_EQ(std::get<HVDObject>(sink.Events()[2].args[3]).GetText("call_id"), "c1");
}

} // namespace
