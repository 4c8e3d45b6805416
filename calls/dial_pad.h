// The dial pad's decisions without a window: the number box's text as keys,
// erase and the clearing rule change it, the check before a call, the
// caller numbers of the combo and the one to select, and the number an
// address-book item puts into the box.
#pragma once

#include <string>
#include <vector>

class CAddressbookTree_Item_Data;

inline constexpr int kDialMinCalleeDigits = 8;
inline constexpr const char kDialNoCallerText[] = "발신 전화번호를 선택하십시오.";
inline constexpr const char kDialShortCalleeText[] =
    "착신(상대방) 전화번호를 입력하십시오.\n전화번호는 8자리 이상이어야 합니다.";

// The number box: always shown in display form.
class CDialNumber {
public:
    const std::string &Text() const { return m_strText; }
    // The box reduced to its digits (the callee of a call).
    std::string Digits() const;

    // Digits of the box, then the key text unchanged, shown in display form.
    void AppendDialNumber(const std::string &strKey);
    // Empties the box when the number's digits are empty or equal the box's.
    void ClearDialNumber(const std::string &strNumber);
    // Drops the last digit (and any star or hash after it).
    void EraseLast();
    // A number put in from elsewhere, shown in display form.
    void SetNumber(const std::string &strNumber);

private:
    std::string m_strText;
};

// "" when the call may start, else the message to show.
std::string CheckDial(const std::string &strCallerDigits, const std::string &strCalleeDigits);

struct DialLine {
    std::string strUserPhone;
    std::string strHVPhone;
    int nIsMainCallerPhone = 0;
};

struct CallerCombo {
    std::vector<std::string> items; // the lines' numbers in display form
    int nSelected = -1;             // -1 when there is no item
};

// strStored: the last caller number from the settings; strMainNum: the
// control's CONF/MAIN_NUM (read only when the stored one is empty; "(null)"
// counts as empty).
CallerCombo BuildCallerCombo(const std::vector<DialLine> &lines, const std::string &strStored,
                             const std::string &strMainNum);

// The item's preferred number (1 mobile, 2 office, 3 home, 4 fax; else "").
std::string PreferredNumberOf(const CAddressbookTree_Item_Data &item);
