#include "XlsxArchive.h"

XlsxArchive::XlsxArchive(const std::filesystem::path &file, const SpreadsheetLimits &limits)
    : m_zip(unzOpen64(file.c_str())), m_limits(limits)
{
    if (!m_zip) {
        m_strError = "not a zip archive";
        return;
    }
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(m_zip.get(), &info) != UNZ_OK) {
        m_strError = "unreadable zip directory";
        return;
    }
    if (info.number_entry > m_limits.nMaxZipEntries)
        m_strError = "more zip entries than " + std::to_string(m_limits.nMaxZipEntries);
}

XlsxArchive::Member XlsxArchive::Fail(const std::string &reason)
{
    m_strError = reason;
    return Member::Failed;
}

XlsxArchive::Member XlsxArchive::Read(const std::string &name, std::string &contents)
{
    contents.clear();
    if (!m_strError.empty())
        return Member::Failed;
    if (unzLocateFile(m_zip.get(), name.c_str(), 1) != UNZ_OK)
        return Member::Missing;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Fail("unreadable zip entry " + name);
    const std::uintmax_t budget = m_limits.nMaxUncompressedBytes - m_nInflated;
    const std::string overBudget =
        "uncompressed contents larger than " + std::to_string(m_limits.nMaxUncompressedBytes) + " bytes";
    if (info.uncompressed_size > budget)
        return Fail(overBudget);
    if (unzOpenCurrentFile(m_zip.get()) != UNZ_OK)
        return Fail("cannot open zip entry " + name);

    char buffer[64 * 1024];
    int got = 0;
    while ((got = unzReadCurrentFile(m_zip.get(), buffer, sizeof buffer)) > 0) {
        m_nInflated += static_cast<std::uintmax_t>(got);
        if (m_nInflated > m_limits.nMaxUncompressedBytes) {
            unzCloseCurrentFile(m_zip.get());
            contents.clear();
            return Fail(overBudget);
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    // Closing checks the CRC, which a damaged or cut member fails.
    const int closed = unzCloseCurrentFile(m_zip.get());
    if (got < 0 || closed != UNZ_OK) {
        contents.clear();
        return Fail("damaged zip entry " + name);
    }
    return Member::Read;
}
