/*
 * Writes a recording's record as one comma-separated line, reads such a line back, and empties a
 * transcript list. SaveAsCsv and LoadFromCsv must keep the same field order, as the line carries
 * no names.
 */
#include "call_records.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kCsvFieldCount = 7;

// Reads a number the way atoll does (leading blanks, optional sign, digits up
// to the first other character, 0 without digits), but with a defined result
// when the text is out of range: it saturates.
int64_t ReadInt64(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

int ReadInt(const std::string& text)
{
    const int64_t value = ReadInt64(text);
    // Clamped before narrowing: 3000000000 gives INT_MAX instead of a wrapped number.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::string CRecordLogTbData::SaveAsCsv() const
{
    std::string line;
    line.reserve(64 + m_strUserID.size() + m_strEventData.size());
    line += m_strUserID;
    line += ',' + std::to_string(m_llCallLogNo);
    line += ',' + std::to_string(m_nRecordingId);
    line += ',' + m_strBeginTime;
    line += ',' + m_strEndTime;
    line += ',' + std::to_string(m_nSource);
    line += ',' + m_strEventData;
    line += '\n';
    return line;
}

bool CRecordLogTbData::LoadFromCsv(const char* line)
{
    if (!line)
        return false;

    std::array<std::string, kCsvFieldCount> fields;
    const char* p = line;
    for (int i = 0; i < kCsvFieldCount; ++i) {
        const char* comma = std::strchr(p, ',');
        // Only the seventh field may end without a comma; "a,b" fails at i = 1. If a comma follows
        // the seventh, the rest is dropped.
        if (!comma) {
            if (i < kCsvFieldCount - 1)
                return false;
            fields[i] = p;
            break;
        }
        fields[i].assign(p, comma);
        p = comma + 1;
    }

    // Members are assigned only once all seven fields are found, so a refused line changes
    // nothing.
    m_strUserID = fields[0];
    m_llCallLogNo = ReadInt64(fields[1]);
    m_nRecordingId = ReadInt(fields[2]);
    m_strBeginTime = fields[3];
    m_strEndTime = fields[4];
    m_nSource = ReadInt(fields[5]);
    m_strEventData = fields[6];
    return true;
}

void CScriptTbDataList::RemoveAll()
{
    // Qualified, as a plain RemoveAll() would call this method again.
    CRecordList<CScriptTbData>::RemoveAll();
    m_llCallLogNo = 0;
    m_nRecordingId = 0;
}
