/*
 * Builds the compact JSON texts for the recording page and picks the window height that suits it.
 * Each builder fills a JSON object and passes it to Write, so all of them share one output format.
 */
#include "record_page_json.h"

#include <json/json.h>

namespace {

std::string Write(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

} // namespace

std::string RecordFileInfoJson(const std::string &strUserPhone, const std::string &strPeerPhone,
                               const std::string &strPeerInfo, int nCallKind, int nRecordPermission)
{
    Json::Value v(Json::objectValue);
    v["userPhoneNo"] = strUserPhone;
    v["peerPhoneNo"] = strPeerPhone;
    v["peerInfo"] = strPeerInfo;
    v["callKind"] = nCallKind;
    v["recordPermission"] = nRecordPermission;
    return Write(v);
}

std::string RecordFileJson(const std::string &strTitle, const std::string &strSource, std::size_t nPieces,
                           const std::string &strContentType)
{
    Json::Value v(Json::objectValue);
    v["title"] = strTitle;
    v["b64src"] = strSource;
    v["b64pieces"] = static_cast<Json::UInt64>(nPieces);
    v["contentType"] = strContentType;
    return Write(v);
}

std::string RecordSummaryJson(const CRecordSummaryData &summary)
{
    Json::Value v(Json::objectValue);
    v["title"] = summary.m_strTitle;
    Json::Value lines(Json::arrayValue);
    for (const std::string &line : summary.m_listSummary)
        lines.append(line);
    // The page thus gets at least one line. A summary holding just an empty string counts as
    // having a line and gets no substitute.
    if (lines.empty())
        lines.append("내용이 없습니다.");
    v["summary"] = lines;
    return Write(v);
}

int RecordPageHeight(bool bAiPage, bool bHasSummary)
{
    // The plain page has one height, whatever bHasSummary says.
    if (!bAiPage)
        return 364;
    return bHasSummary ? 495 : 405;
}
