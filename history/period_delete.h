// What the delete by period reads before it deletes: the user's calls or
// messages of whole days, narrowed by direction, line and other party, and
// for calls optionally without the recorded ones. Every value is a bound
// parameter of a typed query.
#pragma once

#include "call_records.h"
#include "sms_records.h"

#include <cstdint>
#include <string>
#include <vector>

class CQDBManager;

struct PeriodDeleteFilter {
    std::string strFromDay;   // "YYYY-MM-DD", the first day, whole
    std::string strToDay;     // "YYYY-MM-DD", the last day, whole
    int nDirection = 0;       // 0 both, 1 from the user's line, 2 to it
    std::string strLine;      // digits of one of the user's lines; "" all
    std::string strPeer;      // digits of the other party; "" any
    bool bKeepRecorded = true; // calls only: leave calls that have a recording
};

// 0, or the database's error (the list then holds nothing). The messages
// are read as their numbers only: the deletion needs no more, and 30,000
// long messages' texts took over 100 MB.
int QueryPeriodCalls(CQDBManager &db, const PeriodDeleteFilter &filter, CCallLogTbDataList &list);
int QueryPeriodSms(CQDBManager &db, const PeriodDeleteFilter &filter, std::vector<int64_t> &numbers);

inline constexpr char kPeriodDeleteCallQuestion[] =
    "선택한 기간의 통화 내역을 삭제하시겠습니까?\n삭제한 통화 및 레코딩 내역은 복구할 수 없습니다.\n\n통화 내역 삭제 전 "
    "통화내역 내보내기, 레코딩 파일 저장을 해주시기 바랍니다.";
inline constexpr char kPeriodDeleteSmsQuestion[] =
    "선택한 기간의 문자 내역을 삭제하시겠습니까?\n삭제한 문자 내역은 복구할 수 없습니다.\n\n문자 내역 삭제 전 문자 내역 "
    "내보내기를 해주시기 바랍니다.";
