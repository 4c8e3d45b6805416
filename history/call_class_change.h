// Setting or clearing a call's class from its row's menu. The row shows the
// new class only once it is stored: a failed write leaves the row as it was.
#pragma once

#include "call_records.h"

#include <map>
#include <string>

class CQDBManager;

// Menu commands 32878 ("선택 안함") to 32886 (class 8).
inline constexpr int kMenuCallClassFirst = 32878;
inline constexpr int kMenuCallClassLast = 32886;

struct CallClassChange {
    bool bChanged = false;     // the stored class is the new one
    bool bFailed = false;      // the write failed; nothing changed
    std::string strClassText;  // the row's class text after the change
};

// The class name of c among the stored names; "알 수 없음" when c has none.
std::string CallClassText(int nClass, const std::map<int, std::string> &classNames);

CallClassChange ChangeCallClass(CQDBManager &db, CCallLogTbData &call, int nNewClass,
                                const std::map<int, std::string> &classNames);
