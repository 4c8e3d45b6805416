/*
 * Writes a complete demo account into the stores: the account itself, an office line and a mobile
 * line, the office line's announcements, environment values and message templates. Both entry
 * points run the same SeedDemo inside one SimTransaction and commit after its last insert, so a
 * half-filled account is not committed. They differ in what they do first: one gives way to an
 * existing demo account, the other empties the stores.
 */
#include "DemoSeed.h"

#include "SimContext.h"

namespace hvsim {

namespace {
// A landline with every service: messages, recordings with transcripts and
// the forced call end.
LineRecord OfficeLine()
{
    LineRecord l;
    l.strUserPhone = "0212345678";
    l.strHVPhone = "07045671001";
    l.nPermitCtc = l.nPermitInterCtc = l.nPermitTollLineCtc = l.nPermitLocalCtc = l.nPermitMobileCtc = 1;
    l.nPermitCid = l.nPermitSmsSend = l.nPermitSmsRecv = 1;
    l.nIsMainCallerPhone = 1;
    l.nUserPhoneState = 0;
    l.nSmsCount_SendLimit = 500;
    l.nSmsCount_Sent = 12;
    l.nSmsCount_FreeRemained = 88;
    l.nRecordSvcType = 4000;
    l.nRecordFlag = l.nRecordUsed = 1;
    l.nRecordPermission = 2;
    l.nAiRecord = l.nAiMemo = 1;
    l.nForwardRecord = 0;
    l.nCallTermEnable = l.nCallTermEnableInc = l.nCallTermEnableOut = 1;
    // The notice must come before the end, because EndDueCalls ends a call whose end has passed
    // without warning it. 180 against 150 leaves 30 between the two.
    l.nCallTermExecTime = 180;
    l.nCallTermNotiTime = 150;
    l.nCallTermMentTime = 10;
    return l;
}

// A mobile line forwarding unanswered calls to the office, without
// international calls, recordings or the forced call end.
LineRecord MobileLine()
{
    LineRecord l;
    l.strUserPhone = "01012345678";
    l.strHVPhone = "07045671002";
    l.nPermitCtc = l.nPermitTollLineCtc = l.nPermitLocalCtc = l.nPermitMobileCtc = 1;
    l.nPermitInterCtc = 0;
    l.nPermitCid = l.nPermitSmsSend = l.nPermitSmsRecv = 1;
    l.nIsMainCallerPhone = 0;
    l.nUserPhoneState = 2;
    // This is the office line's strUserPhone, so the two numbers have to change together.
    l.strForwardPhone = "0212345678";
    l.nSmsCount_SendLimit = 200;
    l.nSmsCount_Sent = 0;
    l.nSmsCount_FreeRemained = 50;
    l.nRecordSvcType = 0;
    l.nRecordFlag = l.nRecordUsed = l.nRecordPermission = 0;
    l.nAiRecord = l.nAiMemo = l.nForwardRecord = 0;
    l.nCallTermEnable = l.nCallTermEnableInc = l.nCallTermEnableOut = 0;
    l.nCallTermExecTime = l.nCallTermNotiTime = l.nCallTermMentTime = 0;
    return l;
}
} // namespace

namespace {
void SeedDemo(AccountStore &accounts, LineStore &lines, EnvStore &env, TemplateStore &templates)
{
    Account demo;
    demo.identifier = kDemoUser;
    demo.password = kDemoPassword;
    demo.serviceKey = kDefaultServiceKey;
    // 4294977297 is 2^32 + 10001: anything that cuts it to 32 bits reads 10001, which makes the
    // loss easy to spot.
    demo.memberNo = 4294977297; // above 2^32
    demo.userName = "홍길동";
    demo.addressbookAuth = 1 | 2 | 4;
    // The account goes in before everything else, since env_values rows reference
    // accounts(identifier).
    accounts.Insert(demo);

    const LineRecord office = OfficeLine();
    lines.Add(kDemoUser, office);
    lines.Add(kDemoUser, MobileLine());
    // Announcements hang on the line's strHVPhone, not on the user's number, and only the office
    // line has the forced end that needs them.
    lines.AddMent(kDemoUser, office.strHVPhone, {"1", "통화 시간이 다 되어 곧 통화가 종료됩니다."});
    lines.AddMent(kDemoUser, office.strHVPhone, {"2", "상담 시간이 끝나 통화를 마칩니다. 감사합니다."});

    env.Set(kDemoUser, "AUTH", "TEAM", "영업1팀");
    env.Set(kDemoUser, "AUTH", "CG_SEQNO", "1001");
    env.Set(kDemoUser, "AUTH", "RECORD_SYNC", "1");
    env.Set(kDemoUser, "CONF", "MAIN_NUM", office.strHVPhone);
    env.Set(kDemoUser, "CONF", "SMS_SIGN", "홍길동 드림;HV 누리벨 Plus");
    // Sections compare exactly, so "conf" is a different section from "CONF" above: asking for
    // CONF/sms_send_num answers kEnvNoValue.
    env.Set(kDemoUser, "conf", "sms_send_num", office.strUserPhone);
    env.Set(kDemoUser, "app", "app_run", "0");

    templates.Add(kDemoUser, {"방문 감사", "오늘 방문해 주셔서 감사합니다. 다음에도 찾아 주세요."});
    templates.Add(kDemoUser, {"통화 감사", "전화 주셔서 감사합니다. 문의하신 내용은 곧 안내해 드리겠습니다."});
    templates.Add(kDemoUser, {"부재 안내", "지금은 전화를 받을 수 없습니다. 확인하는 대로 연락드리겠습니다."});
}
} // namespace

bool SeedDemoAccount(SimContext &ctx)
{
    SimTransaction tx(ctx.storage.Db());
    // The lookup sits in the same transaction as the inserts; the early return leaves without a
    // commit, having written nothing.
    if (ctx.accounts.Find(kDemoUser))
        return false;
    SeedDemo(ctx.accounts, ctx.lines, ctx.env, ctx.templates);
    tx.Commit();
    return true;
}

void ResetToDemo(SimContext &ctx)
{
    SimTransaction tx(ctx.storage.Db());
    // Rows that belong to an account go before the accounts, and the new demo data follows before
    // the commit, so the emptied state is never committed by itself.
    ctx.lines.DeleteAll();
    ctx.env.DeleteAll();
    ctx.templates.DeleteAll();
    ctx.accounts.DeleteAll();
    SeedDemo(ctx.accounts, ctx.lines, ctx.env, ctx.templates);
    tx.Commit();
}

} // namespace hvsim
