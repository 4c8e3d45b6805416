// Message texts of a small business, for the benchmarks that fill a long
// message history: a greeting to the customer, then a few of its usual
// words, a name or an amount now and then, and in a few messages words the
// searches look for.
#pragma once

#include <random>
#include <string>

// In about one message in a thousand, as a coupon name would be.
inline constexpr char kRareWord[] = "특별할인쿠폰";
// In every message.
inline constexpr char kCommonWords[] = "고객님";
// Words whose two characters the text index cannot look up (an emoji pair,
// kana, a letter with an accent), each in about one message in 2,000 to
// 3,000.
inline constexpr char kEmojiWord[] = "축하해요🎉🎊";
inline constexpr char kKanaWord[] = "ありがとう";
inline constexpr char kAccentedWord[] = "café";

inline std::string MessageText(std::mt19937 &random, int i)
{
    static const char *const words[] = {
        "주문",   "배송",   "확인",   "감사합니다", "예약",   "변경",   "문의",   "결제",     "완료",   "내일",
        "오늘",   "방문",   "상담",   "일정",       "회의",   "자료",   "전달",   "부탁드립니다", "입금", "환불",
        "교환",   "출고",   "도착",   "안내",       "지연",   "취소",   "접수",   "처리",     "견적",   "계약",
        "서류",   "제출",   "연락",   "바랍니다",   "OK",     "meeting", "order", "invoice", "택배",   "수령",
    };
    static const char *const names[] = {"김철수", "이영희", "박민수", "최지우", "정하늘", "강동원", "조은비", "윤서연"};
    std::string text = std::string(kCommonWords) + " ";
    const int n = 3 + static_cast<int>(random() % 9);
    for (int w = 0; w < n; ++w) {
        text += words[random() % (sizeof words / sizeof *words)];
        text += ' ';
    }
    if (random() % 4 == 0)
        text += std::string(names[random() % 8]) + "님 ";
    if (random() % 5 == 0)
        text += std::to_string(10000 + random() % 990000) + "원";
    if (i % 1000 == 7)
        text += std::string(" ") + kRareWord;
    if (i % 2000 == 11)
        text += std::string(" ") + kEmojiWord;
    if (i % 3000 == 13)
        text += std::string(" ") + kKanaWord;
    if (i % 2500 == 17)
        text += std::string(" ") + kAccentedWord;
    return text;
}
