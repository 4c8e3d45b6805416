// The JSON texts the recording page's functions take.
#pragma once

#include "call_records.h"

#include <cstddef>
#include <string>

std::string RecordFileInfoJson(const std::string &strUserPhone, const std::string &strPeerPhone,
                               const std::string &strPeerInfo, int nCallKind, int nRecordPermission);
// WI_AddRecordFile's text: the recording's Base64 text is not in it but
// offered to the page under strSource, which it fetches in nPieces pieces
// (see CPageDataOffer).
std::string RecordFileJson(const std::string &strTitle, const std::string &strSource, std::size_t nPieces,
                           const std::string &strContentType);
// A summary without lines reads "내용이 없습니다.".
std::string RecordSummaryJson(const CRecordSummaryData &summary);

// The window's height for its page: 364 for the plain page; 495 with a
// summary, else 405, for the AI page.
int RecordPageHeight(bool bAiPage, bool bHasSummary);
