/*
 * Builds the JSON that the page functions take and converts row ids in both directions.
 * BuildChatRow makes one row from a record and its pictures, and BuildAddMessageText wraps an
 * array of such rows; BuildRefreshResultText names a row by the same ChatRowId text, so the page
 * can find it again. Day and time are cut from one stored time text by CP949 byte counts.
 */
#include "chat_rows.h"

#include "cp949.h"

#include <json/writer.h>

#include <charconv>

namespace {

constexpr int kSmsTypeLong = 2;
constexpr size_t kDayBytes = 14; // date and weekday, the weekday counted as CP949
constexpr size_t kTimeBytes = 9; // " HH:MM:SS"

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. An empty "from" would match everywhere and must not be passed.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string StyledText(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value) + "\n";
}

} // namespace

std::string ChatStatusText(int nSmsResult)
{
    switch (nSmsResult) {
    case 1200:
    case 2200:
        return "(성공)";
    case 2000:
    case 2900:
        return "(대기)";
    case 2400:
    case 2901:
        return "(실패)";
    default:
        return {};
    }
}

std::string ChatSendResultText(int nResult)
{
    return nResult == 200 || nResult == 1000 ? "(성공)" : "(실패)";
}

std::string ChatRowId(int64_t llSmsLogNo)
{
    return std::to_string(llSmsLogNo);
}

std::optional<int64_t> ParseChatRowId(const std::string &text)
{
    // The largest int64_t, 9223372036854775807, has 19 digits. A larger number of 19 digits passes
    // here and is refused by from_chars as out of range.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12a" yields 12, and only the end
    // test refuses it. The last test refuses "0" and "-5".
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

std::string ChatRowDay(const std::string &strSmsTime, CDayOfWeekText &dayText)
{
    return Cp949Cut(dayText.AddDayOfWeek(strSmsTime), kDayBytes);
}

std::string ChatRowTime(const std::string &strSmsTime)
{
    // The tail includes the space before the hour: "2024-01-15 10:20:30" gives " 10:20:30".
    return Cp949CutTail(strSmsTime, kTimeBytes);
}

Json::Value BuildChatRow(const CSmsLogTbData &rec, const ChatRowPictures &pictures, CDayOfWeekText &dayText)
{
    Json::Value row(Json::objectValue);
    // The page sets this as text and keeps the line breaks by its style:
    // nothing of a message is ever read as markup.
    row["msg"] = ReplaceAll(rec.m_strMessage, "\r\n", "\n");
    row["direct"] = rec.m_nSmsDirect;
    row["day"] = ChatRowDay(rec.m_strSmsTime, dayText);
    row["time"] = ChatRowTime(rec.m_strSmsTime);
    row["kind"] = rec.m_nSmsKind;
    row["result"] = ChatStatusText(rec.m_nSmsResult);
    row["id"] = ChatRowId(rec.m_llSmsLogNo);
    // A type-2 record counts as "MMS" only when a picture path came with it; otherwise it is "LMS"
    // and the row has no "mms" member.
    const bool hasMms = rec.m_nSmsType == kSmsTypeLong && !pictures.paths.empty();
    row["type"] = rec.m_nSmsType == kSmsTypeLong ? (hasMms ? "MMS" : "LMS") : "SMS";
    row["hasMms"] = hasMms ? 1 : 0;
    if (hasMms) {
        Json::Value mms(Json::arrayValue);
        for (const std::string &path : pictures.paths)
            mms.append(ReplaceAll(path, "\\", "/"));
        row["mms"] = mms;
    }
    return row;
}

std::string BuildAddMessageText(const Json::Value &items, int isDirection, int setScroll)
{
    Json::Value message(Json::objectValue);
    // Anything but an array becomes an empty one, so "items" can be walked as a list in every
    // message.
    message["items"] = items.isArray() ? items : Json::Value(Json::arrayValue);
    message["isDirection"] = isDirection;
    message["setScroll"] = setScroll;
    return StyledText(message);
}

std::string BuildRefreshResultText(int64_t llSmsLogNo, int nResult)
{
    Json::Value message(Json::objectValue);
    message["result"] = ChatSendResultText(nResult);
    message["id"] = ChatRowId(llSmsLogNo);
    return StyledText(message);
}
