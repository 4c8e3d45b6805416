// Stored messages the message-history tests share: one of each kind on one
// line, a reserved group of three, a number past 32 bits and one blocked
// message.
#pragma once

#include "CQDBManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace smslog_fixture {

inline constexpr char kUser[] = "demo01";
inline constexpr char kLine[] = "07045671001";

inline CSmsLogTbData Msg(int64_t no, int kind, const std::string &time, const std::string &peer,
                         const std::string &text, int type = 1, const std::string &line = kLine)
{
    CSmsLogTbData m;
    m.m_llSmsLogNo = no;
    m.m_nSmsKind = kind;
    const bool sent = kind == 2 || kind == 5 || kind == 6;
    m.m_nSmsDirect = sent ? 1 : 2;
    m.m_strCallerPhone = sent ? line : peer;
    m.m_strCalleePhone = sent ? peer : line;
    m.m_strReplyPhone = sent ? line : peer;
    m.m_nSmsType = type;
    m.m_strMessage = text;
    m.m_nSmsResult = kind == 3 ? 1200 : kind == 6 ? 2900 : kind == 5 ? 2400 : 2200;
    m.m_strSmsTime = time;
    m.m_strReserveTime = kind == 6 ? "2030-01-01 09:00:00" : time;
    return m;
}

// Numbers 1 to 6 and 3000000000 in SmsLog (4 to 6 one reserved group), 9 in
// SmsBlockedLog.
inline void AddMessages(CQDBManager &db)
{
    const CSmsLogTbData rows[] = {
        Msg(1, 2, "2026-12-01 10:00:00", "01011112222", "보낸 문자"),
        Msg(2, 3, "2026-12-01 11:00:00", "01033334444", "받은 문자"),
        Msg(3, 5, "2026-12-01 12:00:00", "01055556666", "실패 문자", 2),
        Msg(4, 6, "2026-12-01 13:00:00", "01070000001", "예약 단체"),
        Msg(5, 6, "2026-12-01 13:00:00", "01070000002", "예약 단체"),
        Msg(6, 6, "2026-12-01 13:00:00", "01070000003", "예약 단체"),
        Msg(3000000000LL, 2, "2026-12-02 10:00:00", "01011112222", "큰 번호"),
    };
    for (const auto &m : rows)
        ASSERT_EQ(db.SmsLog_Add(m), DBRET_OK);
    ASSERT_EQ(db.ReserveSmsLog_SetData("4", {"4", "5", "6"}), DBRET_OK);
    CSmsLogTbData blocked = Msg(9, 3, "2026-12-03 10:00:00", "01099999999", "차단된 문자");
    blocked.m_nBlock = 1;
    ASSERT_EQ(db.SmsBlockedLog_Add(blocked), DBRET_OK);
}

} // namespace smslog_fixture
