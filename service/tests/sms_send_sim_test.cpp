// The sending road against the simulator: batches, long messages, quotas,
// failures in a later batch, reserved sends, delivery results and the
// thank-you send.
#include "sim_service_fixture.h"

#include "ServiceUiIds.h"

#include <cstdio>
#include <fstream>

namespace {

constexpr const char kCaller[] = "07045671001"; // the demo line's operator number
// The strUserPhone of the line whose strHVPhone is kCaller. SetQuota also names the line by this
// number.
constexpr const char kReply[] = "0212345678";

// Writes each call as one line of text into a journal it does not own, so the order of calls can
// still be read after the service has destroyed the window.
class FakeSmsProgress : public ISmsProgressView {
public:
    explicit FakeSmsProgress(std::vector<std::string> &journal) : m_journal(journal) {}
    void Begin(int total, const std::string &text, int position) override
    {
        m_journal.push_back("Begin(" + std::to_string(total) + "," + text + "," + std::to_string(position) + ")");
    }
    void SetText(const std::string &text) override { m_journal.push_back("Text(" + text + ")"); }
    void SetPosition(int position) override { m_journal.push_back("Pos(" + std::to_string(position) + ")"); }
    void End() override { m_journal.push_back("End"); }

private:
    std::vector<std::string> &m_journal;
};

// Hands out the progress windows and counts them. The windows share one journal, so the entries of
// successive sends follow each other in it.
class FakeSmsViews : public ISmsSendViews {
public:
    std::unique_ptr<ISmsProgressView> CreateSmsProgress() override
    {
        ++created;
        return std::make_unique<FakeSmsProgress>(journal);
    }
    void SmsLogView_ReloadData() override { ++reloads; }
    std::vector<std::string> journal;
    int created = 0;
    int reloads = 0;
};

// Gives consecutive eleven-digit numbers, zero-padded: Numbers(2, 100) is 01070000100 and
// 01070000101. A count of 0 gives an empty list.
std::vector<std::string> Numbers(int count, int first = 0)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        // The prefix has 4 characters and an int of 0 or more prints at most 10 digits, so 15
        // bytes with the terminator always fit.
        char buf[16];
        std::snprintf(buf, sizeof buf, "0107%07d", first + i);
        out.emplace_back(buf);
    }
    return out;
}

// Counts matches that do not overlap, since the search resumes behind each hit. The searched text
// must not be empty: the position would then stop advancing and the loop would not end.
std::size_t CountOf(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class SmsSendSim : public SimServiceTest {
protected:
    SmsSendSim()
    {
        // Logging in also loads the phone lines, so each test starts with a connected session and
        // a filled line list.
        LogIn();
        svc->SmsSend().SetViews(&views);
    }
    // Reads the log anew on each call. Counts grow during a test, so a check of one step needs the
    // difference from a count taken before it.
    std::size_t LogCount(const std::string &what) const { return CountOf(prog.ReadLog(), what); }
    int Rows(const char *sql, const DbParams &params)
    {
        // If the query writes no result, n stays -1 and cannot be mistaken for a count of zero.
        int n = -1;
        prog.db.GetCount_ByQuery(sql, params, &n);
        return n;
    }
    void SetQuota(int limit, int sent)
    {
        Json::Value body;
        body["line"] = kReply;
        body["limit"] = limit;
        body["sent"] = sent;
        AdminOk("set-sms-quota", body);
    }
    FakeSmsViews views;
};

TEST_F(SmsSendSim, RecipientsGoInBatchesOf32)
{
    struct Case {
        int recipients;
        std::size_t batches;
    };
    // Covers both sides of the limit: 32 fills one batch, 33 needs a second for a single number,
    // 64 fills two, and 0 makes none.
    const Case cases[] = {{0, 0}, {32, 1}, {33, 2}, {64, 2}};
    // Moves on by the size of each case, so no number is used twice: the 32 get 0 to 31, the 33
    // get 32 to 64, the 64 get 65 to 128.
    int first = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recipients);
        const std::size_t sendsBefore = LogCount("Tellane_SendSMS() nRet=200");
        const std::size_t clearsBefore = LogCount("Tellane_RemoveAllRecvPhone() nRet=200");
        ui.boxes.clear();
        int sent = -1;
        // An empty list also counts as success: it returns 0 and shows the completion box,
        // although no request is sent.
        EXPECT_EQ(svc->SmsSend().SmsSend(kCaller, "안녕하세요", Numbers(c.recipients, first), kReply, sent), 0);
        first += c.recipients;
        EXPECT_EQ(sent, c.recipients);
        EXPECT_EQ(LogCount("Tellane_SendSMS() nRet=200") - sendsBefore, c.batches);
        EXPECT_EQ(LogCount("Tellane_RemoveAllRecvPhone() nRet=200") - clearsBefore, c.batches);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "문자발송 요청을 완료하였습니다.");
        EXPECT_EQ(views.journal.back(), "End");
    }
    // Every completed send forgets its progress window; each made a new one.
    EXPECT_EQ(views.created, 4);
}

TEST_F(SmsSendSim, TextOverEightyBytesIsRefusedAsShortAndGoesAsLong)
{
    // 81 single-byte characters, one byte above the limit for a short message.
    const std::string longText(81, 'a');
    ASSERT_TRUE(CSmsSendService::IsLongText(longText));
    int sent = -1;
    // SmsSend does not switch to the long form by itself. The text is handed over and refused with
    // 4006, so the caller has to choose LmsSend.
    EXPECT_EQ(svc->SmsSend().SmsSend(kCaller, longText, Numbers(1), kReply, sent), kSmsSendRefused);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text,
              "문자발송에 실패했습니다.\n\n에러번호 = -101 (4006)\n문자메시지 길이 오류(단문 최대 80bytes)");

    EXPECT_EQ(svc->SmsSend().LmsSend(kCaller, longText, Numbers(2, 100), kReply, sent), 0);
    EXPECT_EQ(sent, 2);
    // The long message goes through the multimedia call with the reply number twice.
    EXPECT_EQ(LogCount("Tellane_SendMMS() strReplyPhone=0212345678"), 1u);
    // Fetches the log into the local table first; the count below reads that table and expects one
    // row per recipient.
    svc->CallLog().Download_SmsLog(1, 2);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SmsLog WHERE nSmsType = 2 AND szMessage = ?", {longText}), 2);
}

TEST_F(SmsSendSim, PictureMessagesAttachEveryPictureToEveryBatch)
{
    const std::filesystem::path picture = prog.dir.Path() / "a.png";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the send looks for it.
    std::ofstream(picture) << "png";
    int sent = -1;
    EXPECT_EQ(svc->SmsSend().MmsSend(kCaller, "그림", Numbers(33), {picture.string()}, kReply, sent), 0);
    // 33 recipients make two batches, and the picture has to be attached again for each, hence two
    // log lines for one file.
    EXPECT_EQ(LogCount("Tellane_SetMmsFile() " + picture.string() + " nRet=200"), 2u);

    const std::string missing = (prog.dir.Path() / "none.png").string();
    EXPECT_EQ(svc->SmsSend().MmsSend(kCaller, "그림", Numbers(1), {missing}, kReply, sent), kSmsSendFileMissing);
    EXPECT_EQ(ui.boxes.back().text, "첨부한 '" + missing +
                                        "'파일을 찾을 수 없습니다.\n첨부한 경로에 파일이 존재하는지 확인 바랍니다.");
    // sent still held the count of the send before, so 0 shows that a refusal resets it.
    EXPECT_EQ(sent, 0);
}

TEST_F(SmsSendSim, QuotaEqualToTheCountPassesOneOverIsRefused)
{
    // Leaves 5 - 2 = 3 messages: four are refused, three pass. The test does not reload the lines
    // after this change, so the send has to work with the current figures by itself.
    SetQuota(5, 2);
    int sent = -1;
    EXPECT_EQ(svc->SmsSend().SmsSend(kCaller, "hi", Numbers(4), kReply, sent), kSmsSendOverQuota);
    EXPECT_EQ(ui.boxes.back().text, "발송할 총 건수가 발송허용수를 초과합니다.\n\n  - 발송할 문자 개수 = 4\n  - 남은 "
                                    "발송허용수 = 3\n    (발송한도수 = 5, 발송한 수 = 2)");
    // The quota is checked before any number is handed to the control, so a refused send leaves no
    // half-filled recipient list.
    EXPECT_EQ(LogCount("Tellane_SetRecvPhone()"), 0u);
    EXPECT_EQ(svc->SmsSend().SmsSend(kCaller, "hi", Numbers(3), kReply, sent), 0);
    EXPECT_EQ(sent, 3);

    // A line already over its limit shows nothing left; the reserved send has its own text.
    SetQuota(5, 9);
    // Here 5 - 9 is -4, and the message must show it as 0.
    EXPECT_EQ(svc->SmsSend().SmsReserveSend(kCaller, "hi", Numbers(1), kReply, "209912312359", sent),
              kSmsSendOverQuota);
    EXPECT_EQ(ui.boxes.back().text, "발송할 문자(SMS) 건 수가 발송 허용수를 초과합니다.\n\n  - 발송할 문자 개수 = 1\n  "
                                    "- 남은 발송 허용수 = 0\n    (발송 한도수 = 5, 발송한 수 = 9)");
}

TEST_F(SmsSendSim, FailureInTheSecondBatchReportsTheNumbersHandedOver)
{
    Json::Value fault;
    fault["result"] = 4005;
    // Lets one send request through and fails the one after it, so the error falls in the second
    // batch.
    fault["after"] = 1;
    AdminOk("fail-sends", fault);
    int sent = -1;
    EXPECT_EQ(svc->SmsSend().SmsSend(kCaller, "hi", Numbers(40), kReply, sent), kSmsSendRefused);
    // 32 of the first batch and 7 of the second; the one that closed it is not counted.
    EXPECT_EQ(sent, 39);
    EXPECT_EQ(ui.boxes.back().text, "문자발송에 실패했습니다.\n\n에러번호 = -101 (4005)\n발신전화번호 오류");
    EXPECT_EQ(views.journal.back(), "End");

    // The failed send kept its progress window; the next send reuses it.
    EXPECT_EQ(svc->SmsSend().SmsSend(kCaller, "hi", Numbers(1), kReply, sent), 0);
    EXPECT_EQ(views.created, 1);
}

TEST_F(SmsSendSim, ReservedSendMakesOneGroupAndCountsBatches)
{
    int sent = -1;
    EXPECT_EQ(svc->SmsSend().SmsReserveSend(kCaller, "예약", Numbers(40), kReply, "209912312359", sent), 0);
    // Counts batches, not recipients, unlike SmsSend: 40 numbers make 32 + 8, so 2.
    EXPECT_EQ(sent, 2);
    // The notice waits for its timer instead of blocking the window.
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_FALSE(ui.timersSet.empty());
    EXPECT_EQ(ui.timersSet.back(), std::make_pair(TIMER_SMS_RESERVE_DONE, kSmsReserveDoneDelayMs));
    // Called by hand because the window fake just records timers and does not run them.
    svc->SmsSend().OnTimer_ReserveSendDone();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "예약문자발송 요청을 완료하였습니다.");

    // Each recipient has its own row, the whole send shares one group number, and each of the two
    // batches has its own log number.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM ReserveSmsLog", {}), 40);
    EXPECT_EQ(Rows("SELECT COUNT(DISTINCT nReserveGroupNo) FROM ReserveSmsLog", {}), 1);
    EXPECT_EQ(Rows("SELECT COUNT(DISTINCT nReserveLogNo) FROM ReserveSmsLog", {}), 2);

    // A long reserved text goes through its own call; a failure in the second batch counts one.
    Json::Value fault;
    // Result 0 names no particular cause, so the box shows the general text with the hint about
    // the quota.
    fault["result"] = 0;
    fault["after"] = 1;
    AdminOk("fail-sends", fault);
    // 90 bytes make the text long, and 33 numbers make two batches, of which the first is accepted
    // and the second fails.
    EXPECT_EQ(svc->SmsSend().SmsReserveSend(kCaller, std::string(90, 'b'), Numbers(33, 100), kReply, "209912312359",
                                            sent),
              kSmsSendRefused);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(LogCount("Tellane_SendReserveLMS() strReserveDateTime=209912312359, nRet=200"), 1u);
    EXPECT_EQ(ui.boxes.back().text,
              "예약문자발송에 실패했습니다.\n\n에러번호 = -101 (0)\n서버 요청 실패.\n\n(이 에러가 계속 발생하면 문자 "
              "발송 한도 건수가 초과하지 않았는지 관리자에게 문의 하십시오.\n한도가 초과한 경우에도 이 에러가 발생할 "
              "수 있습니다.)");
}

TEST_F(SmsSendSim, DeliveryResultsArriveLaterAndUpdateSmsLog)
{
    Json::Value delivery;
    delivery["result"] = 0;
    // The delay leaves time to download the rows before their result arrives.
    delivery["delayMs"] = 300;
    AdminOk("set-delivery", delivery);
    int sent = -1;
    ASSERT_EQ(svc->SmsSend().SmsSend(kCaller, "결과", Numbers(2), kReply, sent), 0);
    // Has to come before the pumping: the result updates existing rows, so both must already be in
    // the table.
    svc->CallLog().Download_SmsLog(1, 2);
    ASSERT_EQ(Rows("SELECT COUNT(*) FROM SmsLog WHERE szMessage = ?", {std::string("결과")}), 2);
    // The table is queried again after each pump until both rows carry the final result.
    EXPECT_TRUE(PumpUntil(
        [&] { return Rows("SELECT COUNT(*) FROM SmsLog WHERE szMessage = ? AND nSmsResult = 2000", {"결과"}) == 2; }));
}

TEST_F(SmsSendSim, UnknownSendingLineSendsNothing)
{
    int sent = -1;
    EXPECT_EQ(svc->SmsSend().SmsSend("0299999999", "hi", Numbers(1), "0299999999", sent), kSmsSendUnknownLine);
    EXPECT_EQ(ui.boxes.back().text,
              "문자발송에 실패했습니다.\n발신 전화번호가 사용자의 회선이 아닙니다.\n회선 정보를 확인하시기 바랍니다.");
    // The line is checked first of all, before the old recipients are cleared and before a
    // progress window is made.
    EXPECT_EQ(LogCount("Tellane_RemoveAllRecvPhone()"), 0u);
    EXPECT_EQ(views.created, 0);
}

TEST_F(SmsSendSim, ThankYouSendNeedsItsTemplate)
{
    // Templates not loaded (or forgotten at logout): nothing is sent.
    svc->SmsSend().SmsThankSend(0, "01099990000");
    EXPECT_EQ(LogCount("Tellane_SetRecvPhone()"), 0u);

    svc->Reload_GetSmsThankList();
    // The demo account has three templates, 0 to 2, so 5 lies beyond the end and -1 before the
    // start. Both are ignored without sending.
    svc->SmsSend().SmsThankSend(5, "01099990000");
    svc->SmsSend().SmsThankSend(-1, "01099990000");
    EXPECT_EQ(LogCount("Tellane_SetRecvPhone()"), 0u);

    svc->SmsSend().SmsThankSend(0, "01099990000");
    EXPECT_EQ(LogCount("Tellane_SetRecvPhone() 01099990000 nRet=200"), 1u);
    // A successful thank-you send also refreshes the log view and stores its row; the test calls
    // no download itself.
    EXPECT_EQ(views.reloads, 1);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SmsLog WHERE szCalleePhone = ?", {std::string("01099990000")}), 1);
}

} // namespace
