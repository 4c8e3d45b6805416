// Row commands: the class change, the reservation cancel, the row menu, the
// manual recording sync and the refresh button's pace.
#include "call_class_change.h"
#include "record_sync_lines.h"
#include "refresh_gate.h"
#include "reserve_cancel.h"
#include "row_menu.h"

#include "db_fixture.h"

#include <string>
#include <vector>

namespace {

class FakeReserveService final : public IReserveCancelService {
public:
    int GetReserveLms(int, int64_t no, CSmsLogTbData &detail) override
    {
        if (gone.count(no))
            return -1;
        detail.m_llSmsLogNo = no;
        detail.m_nSmsType = 2;
        detail.m_strCalleePhone = "0101111000" + std::to_string(no % 10);
        return 0;
    }
    int CancelReserveLms(int, const std::string &callee, int64_t no, int64_t group) override
    {
        cancels.push_back(std::to_string(no) + "/" + std::to_string(group) + "/" + callee);
        return refused.count(no) ? -1 : 0;
    }
    std::set<int64_t> gone, refused;
    std::vector<std::string> cancels;
};

std::vector<std::string> Texts(const std::vector<RowMenuItem> &items)
{
    std::vector<std::string> out;
    for (const auto &item : items)
        out.push_back(item.nCommand == 0 && item.submenu.empty() ? "-" : item.strText);
    return out;
}

} // namespace

using CallClassChangeTest = DbFolderTest;

TEST_F(CallClassChangeTest, TheRowShowsAClassOnlyOnceItIsStored)
{
    CQDBManager db;
    OpenCurrent(db, "u1");
    CCallLogTbData call;
    call.m_llCallLogNo = 42;
    call.m_strCallTime = "2026-12-01 10:00:00";
    ASSERT_EQ(db.CallLog_Add(call), 0);
    const std::map<int, std::string> names = {{1, "상담"}, {2, "불만"}};

    CallClassChange change = ChangeCallClass(db, call, 2, names);
    EXPECT_TRUE(change.bChanged);
    EXPECT_EQ(change.strClassText, "불만");
    CCallLogTbData stored;
    stored.m_llCallLogNo = 42;
    db.CallClass_Get(stored);
    EXPECT_EQ(stored.m_nClass, 2);

    change = ChangeCallClass(db, call, 2, names);
    EXPECT_FALSE(change.bChanged);

    ASSERT_TRUE(db.ExecQuery("DROP TABLE CallClass", {}));
    change = ChangeCallClass(db, call, 1, names);
    EXPECT_TRUE(change.bFailed);
    EXPECT_EQ(call.m_nClass, 2);
    EXPECT_EQ(change.strClassText, "불만");
}

TEST(ReserveCancel, ARecordedGroupIsCancelledPerMemberAndAnUnrecordedOneAsAWhole)
{
    CSmsLogTbData row;
    row.m_llSmsLogNo = 30;
    row.m_nSmsType = 2;
    CSmsLogTbData detail = row;
    detail.m_llReserveGroupNo = 900;
    detail.m_strCalleePhone = "01099990000";

    FakeReserveService recorded;
    std::vector<std::string> asked;
    const auto yes = [&](const char *q) {
        asked.push_back(q);
        return true;
    };
    EXPECT_EQ(CancelReservation(row, detail, {33, 31, 32}, recorded, yes), ReserveCancelOutcome::Cancelled);
    EXPECT_EQ(recorded.cancels, (std::vector<std::string>{"31/0/01011110001", "32/0/01011110002", "33/0/01011110003"}));
    EXPECT_EQ(asked, (std::vector<std::string>{kReserveCancelMembersQuestion}));

    FakeReserveService whole;
    asked.clear();
    EXPECT_EQ(CancelReservation(row, detail, {}, whole, yes), ReserveCancelOutcome::Cancelled);
    EXPECT_EQ(whole.cancels, (std::vector<std::string>{"30/900/01099990000"}));
    EXPECT_EQ(asked, (std::vector<std::string>{kReserveCancelGroupQuestion}));

    FakeReserveService partly;
    partly.gone = {31};    // already sent: skipped, not a failure
    partly.refused = {33};
    EXPECT_EQ(CancelReservation(row, detail, {31, 32, 33}, partly, yes), ReserveCancelOutcome::PartlyFailed);
    EXPECT_EQ(partly.cancels.size(), 2u);

    FakeReserveService declined;
    EXPECT_EQ(CancelReservation(row, detail, {31}, declined, [](const char *) { return false; }),
              ReserveCancelOutcome::Declined);
    EXPECT_TRUE(declined.cancels.empty());
}

TEST(RowMenu, EntriesFollowTheRowsMemoEntryClassesAndTemplates)
{
    CCallLogTbData call;
    call.m_nClass = 5;
    const std::map<int, std::string> names = {{1, "상담"}, {2, "불만"}, {5, "기타"}};
    const std::vector<RowMenuItem> menu = BuildCallRowMenu(call, names, {"감사1", "감사2"});
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"통화 구분 선택", "-", "전화걸기", "문자 보내기", "땡큐 문자 보내기",
                                                     "-", "통화메모 등록", "통화메모 삭제", "-", "프로필 보기/수정",
                                                     "친구 추가", "-", "통화/문자 수신 차단"}));
    EXPECT_EQ(Texts(menu[0].submenu), (std::vector<std::string>{"상담", "불만", "기타", "선택 안함", "-", "통화 구분 설정"}));
    EXPECT_TRUE(menu[0].submenu[2].bChecked);
    EXPECT_EQ(menu[0].submenu[2].nCommand, 32883);
    EXPECT_FALSE(menu[7].bEnabled);   // no memo to delete
    EXPECT_FALSE(menu[9].bEnabled);   // no address-book entry
    EXPECT_TRUE(menu[10].bEnabled);
    EXPECT_EQ(menu[4].submenu[2].strText, "없음");
    EXPECT_FALSE(menu[4].submenu[2].bEnabled);

    CSmsLogTbData sms;
    sms.m_llArNo = 9;
    const std::vector<RowMenuItem> smsMenu = BuildSmsRowMenu(sms, {});
    EXPECT_EQ(Texts(smsMenu), (std::vector<std::string>{"전화걸기", "문자 보내기", "문자 내용 전달하기", "땡큐 문자 보내기",
                                                        "-", "프로필 보기/수정", "친구 추가", "-", "통화/문자 수신 차단"}));
    EXPECT_TRUE(smsMenu[5].bEnabled);
    EXPECT_FALSE(smsMenu[6].bEnabled);
}

TEST(RecordSync, AllLinesAreAskedAndTheReportNamesTheFailedOnes)
{
    const std::vector<RecordSyncLine> lines = {
        {"0211110000", "07011110000"}, {"0222220000", "07022220000"}, {"0233330000", "07033330000"}};
    std::vector<std::string> asked;
    const std::string report = SyncAllRecordLines(lines, [&](const std::string &hv) {
        asked.push_back(hv);
        return hv == "07011110000" ? 0 : -1;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"07011110000", "07022220000", "07033330000"}));
    EXPECT_EQ(report, "레코딩 동기화를 완료하였습니다.\n\n동기화를 실패한 회선이 있습니다.\n02-2222-0000, 02-3333-0000");
    EXPECT_EQ(SyncAllRecordLines(lines, [](const std::string &) { return 0; }), "레코딩 동기화를 완료하였습니다.");
    EXPECT_EQ(RecordSyncRequestNumber("0222220000", lines), "07022220000");
    EXPECT_EQ(RecordSyncRequestNumber("0299990000", lines), "0299990000");
}

TEST(RefreshGate, RefusesWithinThreeSecondsAndAsksWithinTen)
{
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    CRefreshGate gate([&] { return now; });
    struct Step {
        int nAfterMs;
        CRefreshGate::Answer answer;
    };
    const std::vector<Step> steps = {
        {12000, CRefreshGate::Answer::Go},
        {2000, CRefreshGate::Answer::Refuse},
        {5000, CRefreshGate::Answer::Ask}, // counted from the refused press
        {9999, CRefreshGate::Answer::Ask},
        {10000, CRefreshGate::Answer::Go},
    };
    for (const Step &s : steps) {
        now += std::chrono::milliseconds(s.nAfterMs);
        EXPECT_EQ(gate.Press(), s.answer) << s.nAfterMs;
    }
}
