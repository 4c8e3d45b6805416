#include "MemoCsvBatches.h"

#include "daily_log.h"
#include "memo_backup_files.h"

#include <algorithm>
#include <filesystem>

CMemoCsvBatches::CMemoCsvBatches(const SpreadsheetLimits &limits, CDailyLog &log)
    : m_limits(limits), m_log(log), m_file(limits)
{
}

int CMemoCsvBatches::Open(const std::string &path, int nRecordFields, std::string *pstrReason)
{
    m_strPath = path;
    const auto refuse = [&](const char *reason) {
        if (pstrReason)
            *pstrReason = reason;
        return -3;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec && !std::filesystem::exists(path)) {
        m_log.WriteF("LoadFromCsv() File not found. strCsvFilePath=%s", path.c_str());
        return -1;
    }
    if (ec || size > m_limits.nMaxFileBytes) {
        m_log.WriteF("LoadFromCsv() ERROR. 파일 크기 제한 초과. nSize=%llu", static_cast<unsigned long long>(size));
        return refuse(kCsvTooLargeText);
    }
    // The encoding is decided once for the whole file (a field on its own
    // may read as either); the records then come a block at a time, each
    // refused where it passes a limit.
    switch (m_file.Open(path)) {
    case CsvFileRecords::Opened::CannotRead:
        m_log.WriteF("LoadFromCsv() File not found. strCsvFilePath=%s", path.c_str());
        return -1;
    case CsvFileRecords::Opened::NotText:
        m_log.WriteF("LoadFromCsv() ERROR. CP949도 UTF-8도 아닌 파일. strCsvFilePath=%s", path.c_str());
        return refuse(kCsvEncodingUnreadableText);
    case CsvFileRecords::Opened::Ok:
        break;
    }
    m_log.WriteF("LoadFromCsv() 인코딩=%s", m_file.Encoding() == CsvTextEncoding::Cp949  ? "CP949"
                                             : m_file.Encoding() == CsvTextEncoding::Utf8 ? "UTF-8"
                                                                                          : "ASCII");
    // The names line ends at its first line break. A fixed width alone
    // would fit only files of that width and join the rows of a narrower
    // one.
    int nNames = 0;
    if (!m_file.AtEnd()) {
        std::vector<std::string> names;
        const CsvRecordRead result = m_file.Next(1, names);
        if (result == CsvRecordRead::FieldTooLong || result == CsvRecordRead::TooManyFields) {
            m_log.WriteF("LoadFromCsv() ERROR. %s 제한 초과. nRow=0",
                         result == CsvRecordRead::FieldTooLong ? "셀 길이" : "열");
            return refuse(kCsvTooLargeText);
        }
        nNames = static_cast<int>(names.size());
    }
    m_nMinFields = std::min(nNames, nRecordFields);
    const int nRet = ReadAhead();
    return nRet == 0 ? 0 : Refuse(pstrReason);
}

int CMemoCsvBatches::Next(size_t nMax, Rows &batch, std::string *pstrReason)
{
    batch.clear();
    while (batch.size() < nMax && m_bHaveNext) {
        batch.push_back(std::move(m_next));
        m_next.clear();
        ++m_nHanded;
        if (ReadAhead() != 0)
            break;
    }
    if (m_nPendingError == 0)
        return 0;
    batch.clear();
    return Refuse(pstrReason);
}

int CMemoCsvBatches::Refuse(std::string *pstrReason)
{
    m_bHaveNext = false;
    if (pstrReason && m_pendingReason)
        *pstrReason = m_pendingReason;
    return m_nPendingError;
}

int CMemoCsvBatches::ReadAhead()
{
    m_bHaveNext = false;
    if (m_nMinFields > 0 && !m_file.AtEnd()) {
        const CsvRecordRead result = m_file.Next(m_nMinFields, m_next);
        if (result == CsvRecordRead::FieldTooLong || result == CsvRecordRead::TooManyFields) {
            m_log.WriteF("LoadFromCsv() ERROR. %s 제한 초과. nRow=%zu",
                         result == CsvRecordRead::FieldTooLong ? "셀 길이" : "열", m_nRead + 1);
            m_nPendingError = -3;
            m_pendingReason = kCsvTooLargeText;
            return m_nPendingError;
        }
        if (result == CsvRecordRead::Record) {
            // The rows count against the limits as they come, as a sheet's do.
            m_nCells += m_next.size();
            for (const std::string &field : m_next)
                m_nTextBytes += field.size();
            if (m_nRead >= m_limits.nMaxRows || m_nCells > m_limits.nMaxCells ||
                m_nTextBytes > m_limits.nMaxTextBytes) {
                m_log.WriteF("LoadFromCsv() ERROR. 행/셀/글자 제한 초과. nRows=%zu, nCells=%zu, nTextBytes=%zu",
                             m_nRead, m_nCells, m_nTextBytes);
                m_nPendingError = -3;
                m_pendingReason = kCsvTooLargeText;
                return m_nPendingError;
            }
            ++m_nRead;
            // The record grew a field at a time; the row keeps only what it
            // holds.
            m_next.shrink_to_fit();
            m_bHaveNext = true;
            return 0;
        }
    }
    if (m_file.ReadFailed()) {
        m_log.WriteF("LoadFromCsv() ERROR. 파일 읽기 실패. strCsvFilePath=%s", m_strPath.c_str());
        m_nPendingError = -1;
        return m_nPendingError;
    }
    return 0;
}
