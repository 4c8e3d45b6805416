/*
 * Fills phone line lists with absent and normal lines and checks the notice built from them:
 * whether it shows, its height, its duration and its text.
 */
#include "AbsenceMentNotice.h"
#include "UserPhoneInfo.h"

#include <gtest/gtest.h>

namespace {

void AddLines(CUserPhone_Info_DataList &list, int count, int state)
{
    for (int i = 0; i < count; ++i) {
        CUserPhone_Info_Data line;
        line.strUserPhone = "0212345678";
        line.nUserPhoneState = state;
        list.AddTail_Copy(&line);
    }
}

TEST(AbsenceMentNotice, SizeAndTimeFollowTheLines)
{
    struct Case {
        int absent;
        int normal;
        bool show;
        int height;
        int ms;
    };
    // The height is 60 + 14 per absent line, so 10 lines give 200. The time is 3000 + 500 per
    // line, but 20 lines stop at 10000 instead of reaching 13000.
    const Case cases[] = {
        {0, 3, false, 0, 0},
        {1, 0, true, 74, 3500},
        {10, 2, true, 200, 8000},
        {20, 0, true, 340, 10000},
    };
    for (const Case &c : cases) {
        CUserPhone_Info_DataList lines;
        // Normal lines go in first and must not count: 10 absent and 2 normal lines still give
        // 200.
        AddLines(lines, c.normal, 0);
        AddLines(lines, c.absent, kLineStateAbsenceMent);
        const AbsenceMentNotice n = BuildAbsenceMentNotice(lines);
        EXPECT_EQ(n.bShow, c.show) << c.absent;
        EXPECT_EQ(n.nHeight, c.height) << c.absent;
        EXPECT_EQ(n.nMilliseconds, c.ms) << c.absent;
    }
}

TEST(AbsenceMentNotice, NamesEachLineInDisplayForm)
{
    CUserPhone_Info_DataList lines;
    AddLines(lines, 1, kLineStateAbsenceMent);
    EXPECT_EQ(BuildAbsenceMentNotice(lines).strText,
              "현재 '부재중 멘트'로 설정되어 있습니다.\n정상연결을 원할 경우 '통화설정'에서 변경이 가능합니다.\n"
              "    * 02-1234-5678 : 부재중 멘트 설정\n");
}

} // namespace
