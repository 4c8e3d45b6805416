/*
 * Turns a popup's stored indexes and time text into the words its window shows.
 */
#include "cid_popup_data.h"

#include "cp949.h"

std::string CidWindowTitle(const CidPopupData &data)
{
    static const char *const kTitles[] = {"전화왔음:", "부재중:", "통화중:", "받지못함:",
                                          "문자수신:", "전화연결:", "AI메모:"};
    // An index outside 0 to 6 becomes 0 before the text is chosen, so index 9 gives the first
    // title together with strCallerInfo.
    const int index = (data.nTitleIndex >= 0 && data.nTitleIndex <= 6) ? data.nTitleIndex : 0;
    // The two last formats show the second line.
    return kTitles[index] + (index >= 5 ? data.strCalleeInfo : data.strCallerInfo);
}

std::string CidBadgeText(int nDisplayState)
{
    static const char *const kBadges[] = {"연결중", "통화중", "통화종료", "부재중",   "통화중전화", "문자수신",
                                          "AI메모", "ARS",    "착신전환", "연결중", "통화중",     "통화종료"};
    return (nDisplayState >= 0 && nDisplayState < 12) ? kBadges[nDisplayState] : std::string();
}

std::string CidTimeBoxText(const std::string &strTimeText)
{
    return Cp949CutTail(strTimeText, 8);
}
