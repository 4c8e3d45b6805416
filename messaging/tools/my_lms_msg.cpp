/*
 * Measures message texts in code page 949 bytes and reads, stores and hands over the user's saved
 * ones. Counting works on LF line ends, and CR LF comes back only when a saved text goes to an
 * editor.
 */
#include "my_lms_msg.h"

#include "CQDBManager.h"
#include "cp949.h"
#include "text_util.h"

#include <cstdio>

MyLmsCount CountMyLmsText(const std::string &strEditorText)
{
    MyLmsCount count;
    count.strText = LfLineBreaks(strEditorText);
    count.nBytes = Cp949ByteLength(count.strText);
    if (count.nBytes > kMyLmsMsgMaxBytes) {
        count.strText = Cp949Cut(count.strText, kMyLmsMsgMaxBytes);
        // Counted again because the cut keeps characters whole: 1999 letters and one two-byte
        // syllable make 2001 bytes and are cut to 1999, not 2000.
        count.nBytes = Cp949ByteLength(count.strText);
        count.bCut = true;
    }
    // Decided after the cut: 80 bytes still show "80/80" as SMS, 81 show "81/2000" as LMS.
    count.bLms = count.nBytes > kMyLmsMsgSmsBytes;
    count.strKind = count.bLms ? "LMS" : "SMS";
    char buf[32];
    if (count.bLms)
        std::snprintf(buf, sizeof buf, "%zu/%zu", count.nBytes, kMyLmsMsgMaxBytes);
    else
        std::snprintf(buf, sizeof buf, "%zu/80", count.nBytes);
    count.strCounter = buf;
    return count;
}

std::optional<std::string> MyLmsSaveRefusal(const std::string &strText)
{
    // Counts the text as given, without converting line ends; 2005 bytes are refused as 5 over.
    const size_t nBytes = Cp949ByteLength(strText);
    if (nBytes <= kMyLmsMsgMaxBytes)
        return std::nullopt;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "내문자 저장 길이를 초과했습니다.\n내문자는 최대 %zu Byte까지 저장할 수있으며 %zu Byte 초과된 상태입니다.",
                  kMyLmsMsgMaxBytes, nBytes - kMyLmsMsgMaxBytes);
    return std::string(buf);
}

std::string MyLmsMsgSettingName(int nIndex)
{
    return "MyLmsMsg_" + std::to_string(nIndex + 1);
}

bool HandOverSavedText(const std::string &strSaved, IMessageEditTarget *target)
{
    if (!target)
        return false;
    target->ReplaceText(CrLfLineBreaks(strSaved));
    return true;
}

std::array<std::string, kMyLmsMsgCount> CMyLmsMsgSettings::Texts()
{
    std::array<std::string, kMyLmsMsgCount> texts;
    for (int i = 0; i < kMyLmsMsgCount; ++i)
        m_db.SysConfig_Get(m_strUserID, kMyLmsMsgGroup, MyLmsMsgSettingName(i), texts[static_cast<size_t>(i)]);
    return texts;
}

bool CMyLmsMsgSettings::Store(int nIndex, const std::string &strText)
{
    if (nIndex < 0 || nIndex >= kMyLmsMsgCount)
        return false;
    const bool bStored = m_db.SysConfig_Set(m_strUserID, kMyLmsMsgGroup, MyLmsMsgSettingName(nIndex), strText) ==
                         DBRET_OK;
    // The upload runs only after a successful write, and the result reports the write alone. An
    // empty callback is skipped, as calling it would throw.
    if (bStored && m_upload)
        m_upload();
    return bStored;
}
