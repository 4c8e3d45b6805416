// The records of a memo CSV (a backup, or the file an import reads) taken a
// batch at a time, by LoadFromCsv_Memo's rules: the encoding decided for the
// whole file, the names line first, then records of as many fields as it
// names (or the kind's own count when that is fewer), each counted against
// the limits as it comes. Memory holds one batch and the record after it,
// so that the caller knows the last record when it is handed out.
#pragma once

#include "CsvFileRecords.h"
#include "SpreadsheetReader.h"

#include <cstddef>
#include <string>
#include <vector>

class CDailyLog;

class CMemoCsvBatches {
public:
    using Rows = std::vector<std::vector<std::string>>;

    CMemoCsvBatches(const SpreadsheetLimits &limits, CDailyLog &log);

    // 0; -1 when the file cannot be opened; -3 when it is neither CP949 nor
    // UTF-8 text, or its names line or first record breaks a limit, with the
    // reason for the user in *pstrReason.
    int Open(const std::string &path, int nRecordFields, std::string *pstrReason = nullptr);
    // Up to nMax following records into batch (what it held goes): 0; -1
    // when the file could not be read on; -3 past a limit, with the reason.
    // After an error no record follows.
    int Next(size_t nMax, Rows &batch, std::string *pstrReason = nullptr);
    // Whether no record follows those handed out.
    bool AtEnd() const { return !m_bHaveNext; }
    // The records handed out so far.
    size_t Handed() const { return m_nHanded; }

private:
    // Reads the record after those handed out into m_next.
    int ReadAhead();
    int Refuse(std::string *pstrReason);

    const SpreadsheetLimits m_limits;
    CDailyLog &m_log;
    CsvFileRecords m_file;
    std::string m_strPath;
    int m_nMinFields = 0;
    std::vector<std::string> m_next;
    bool m_bHaveNext = false;
    // -3 when the record read ahead broke a limit, -1 when the file could
    // not be read on: told with the batch that would have held it.
    int m_nPendingError = 0;
    const char *m_pendingReason = nullptr;
    size_t m_nRead = 0, m_nHanded = 0, m_nCells = 0, m_nTextBytes = 0;
};
