/*
 * Builds the text of the box about over-long data.
 */
#include "import_notices.h"

#include "bidi_isolate.h"
#include "daily_log.h"

std::string ImportLengthMessage(int row, const std::string &name)
{
    // Pairs such as 30(15) are CP949 bytes and Hangul characters of two bytes each; they repeat
    // the limits in ImportFields and must change with them.
    return StringFormat(
        "선택한 주소록 중에 데이터 길이를 초과하는 항목이 있습니다.\n(%d 번째 줄, 성명이 '%s'로 시작하는 항목)\n\n"
        "이후, 데이터 길이를 초과하는 항목은 이 메시지 없이 허용 길이 만큼만 사용하여 계속 진행합니다.\n\n"
        "참고) 주소록 데이터 최대 길이. Byte(한글)\n      그룹명 %d(%d), 성명 %d(%d), 전화번호 %d, 회사명/부서명 %d(%d),\n"
        "      직책 %d(%d), 담당업무 %d(%d), 우편번호 %d, 주소/이메일 %d(%d),\n      인물메모 %d(%d), 생년월일 %d, "
        "인맥분류 %d(%d),\n      만난상황 %d(%d), 추천인 %d(%d), 관심사 %d(%d)",
        row, IsolateDirection(name).c_str(), 30, 15, 30, 15, 13, 100, 50, 50, 25, 100, 50, 6, 100, 50, 256, 128, 8, 50,
        25, 256, 128, 100, 50, 256, 128);
}
