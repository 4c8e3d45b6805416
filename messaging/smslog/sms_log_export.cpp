/*
 * Turns message records into the text cells of an export sheet. The head and the rows are built
 * separately, so a caller can write the head first and then ask for one row at a time, or take
 * both together from BuildSmsLogExport. Building a row can also change its record, because fetched
 * pictures are stored there.
 */
#include "sms_log_export.h"

#include "app_titles.h"

#include <cstdio>

std::string SmsKindExportText(int nSmsKind)
{
    switch (nSmsKind) {
    case 2: case 5: return "발신";
    case 3: case 4: return "착신";
    case 6: return "예약";
    case 7: return "휴대폰";
    default: return {};
    }
}

std::string SmsSendResultText(int nSmsKind)
{
    switch (nSmsKind) {
    case 2: return "성공";
    case 5: return "실패";
    default: return {};
    }
}

std::string SmsTypeExportText(int nSmsType, size_t nPictures)
{
    if (nSmsType == 1)
        return "SMS";
    if (nSmsType == 2)
        return nPictures > 0 ? "MMS" : "LMS";
    return {};
}

ExportTableRows SmsLogExportHead()
{
    ExportTableRows out;
    out.strSheetName = kSmsLogSheetName;
    out.headers = {"발/착신", "발/수신일시", "내번호", "상대방번호", "성명", "문자구분", "발송요청결과", "처리결과값",
                   "문자내용", ""};
    // Headers, widths and the cells of SmsLogExportRow match by position, so a column moved here
    // must move in all three; the tenth has no header text but still carries the message type.
    out.columnWidths = {10, 20, 15, 15, 15, 15, 15, 15, 60, 0};
    return out;
}

std::vector<std::string> SmsLogExportRow(CSmsLogTbData &sms, const SmsMmsFetcher &fetch)
{
    const bool bSent = sms.m_nSmsDirect == 1, bReceived = sms.m_nSmsDirect == 2;
    size_t nPictures = 0;
    if (sms.m_nSmsType == 2) {
        if (!sms.m_pMmsDataList) {
            // The empty list is stored before the fetch, so a message that turns out to have no
            // pictures counts as asked and is not fetched again.
            sms.m_pMmsDataList = std::make_unique<std::vector<_MMS_DATA>>();
            if (fetch)
                fetch(sms.m_llSmsLogNo, *sms.m_pMmsDataList);
        }
        nPictures = sms.m_pMmsDataList->size();
    }
    // The user's own number is the caller of a sent message and the callee of a received one; any
    // other direction leaves both number cells empty.
    return {
        bSent ? "발신" : bReceived ? "착신" : "",
        sms.m_nSmsKind == 6 ? sms.m_strReserveTime : sms.m_strSmsTime,
        bSent ? sms.m_strCallerPhone : bReceived ? sms.m_strCalleePhone : "",
        bSent ? sms.m_strCalleePhone : bReceived ? sms.m_strCallerPhone : "",
        sms.m_strPeerName,
        SmsKindExportText(sms.m_nSmsKind),
        SmsSendResultText(sms.m_nSmsKind),
        std::to_string(sms.m_nSmsResult),
        sms.m_strMessage,
        SmsTypeExportText(sms.m_nSmsType, nPictures),
    };
}

ExportTableRows BuildSmsLogExport(CSmsLogTbDataList &list, const SmsMmsFetcher &fetch)
{
    ExportTableRows out = SmsLogExportHead();
    out.rows.reserve(list.m_listData.size());
    for (const auto &item : list.m_listData)
        out.rows.push_back(SmsLogExportRow(*item, fetch));
    return out;
}

std::string SmsLogExportFileName(int nYear, int nMonth, int nDay)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s - 문자내역(%04d-%02d-%02d).xlsx", kProductTitle, nYear, nMonth, nDay);
    return buf;
}
