// The message history as the export writes it: the header row and one row
// per message in list order, ten columns.
#pragma once

#include "call_log_export.h"

#include "sms_log_list_rows.h"
#include "sms_records.h"

#include <string>

inline constexpr char kSmsLogSheetName[] = "SmsLog Sheet";

// Column 6: by the message's kind.
std::string SmsKindExportText(int nSmsKind);
// Column 7: the result of the send request by the kind.
std::string SmsSendResultText(int nSmsKind);
// Column 10: "SMS", "MMS" with pictures, else "LMS" (type 2), else "".
std::string SmsTypeExportText(int nSmsType, size_t nPictures);

// The message export's sheet: its name, headers and widths, without rows.
ExportTableRows SmsLogExportHead();
// One message's row; the pictures of a type-2 message are fetched when its
// record has none yet.
std::vector<std::string> SmsLogExportRow(CSmsLogTbData &sms, const SmsMmsFetcher &fetch);
ExportTableRows BuildSmsLogExport(CSmsLogTbDataList &list, const SmsMmsFetcher &fetch);

// "%s - 문자내역(%04d-%02d-%02d).xlsx".
std::string SmsLogExportFileName(int nYear, int nMonth, int nDay);
