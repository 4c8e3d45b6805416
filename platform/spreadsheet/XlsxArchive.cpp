/*
 * Finds zip members by name and inflates them in 64 KiB pieces into a sink. Read and Stream both
 * run through Inflate and differ in the cap they pass and in where the pieces go. m_strError
 * doubles as the archive's state: once the constructor or Fail has set it, each later read returns
 * Failed. Missing and Stopped leave it empty, so other members can still be read after them.
 */
#include "XlsxArchive.h"

#include <vector>

// The limits are kept by reference and must outlive the archive.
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
    const Member read = Inflate(name, m_limits.nMaxXmlPartBytes, [&contents](std::string_view piece) {
        contents.append(piece);
        return true;
    });
    // Drops what was gathered before a cap, a read error or a failed CRC showed, so no partial
    // text is handed back.
    if (read != Member::Read)
        contents.clear();
    return read;
}

XlsxArchive::Member XlsxArchive::Stream(const std::string &name, const std::function<bool(std::string_view)> &sink)
{
    return Inflate(name, m_limits.nMaxUncompressedBytes, sink);
}

XlsxArchive::Member XlsxArchive::Inflate(const std::string &name, std::uintmax_t maxBytes,
                                         const std::function<bool(std::string_view)> &sink)
{
    if (!m_strError.empty())
        return Member::Failed;
    if (unzLocateFile(m_zip.get(), name.c_str(), 1) != UNZ_OK)
        return Member::Missing;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Fail("unreadable zip entry " + name);
    // Cannot wrap below zero: a read that takes m_nInflated past the limit sets m_strError, and
    // the check at the top ends later calls. With a limit of 100 and 70 inflated so far the budget
    // is 30, so a member declaring 40 is refused unopened.
    const std::uintmax_t budget = m_limits.nMaxUncompressedBytes - m_nInflated;
    const std::string overBudget =
        "uncompressed contents larger than " + std::to_string(m_limits.nMaxUncompressedBytes) + " bytes";
    const std::string overMember = name + " larger than " + std::to_string(maxBytes) + " bytes";
    if (info.uncompressed_size > budget)
        return Fail(overBudget);
    if (info.uncompressed_size > maxBytes)
        return Fail(overMember);
    if (unzOpenCurrentFile(m_zip.get()) != UNZ_OK)
        return Fail("cannot open zip entry " + name);

    std::vector<char> buffer(64 * 1024);
    std::uintmax_t memberBytes = 0;
    int got = 0;
    while ((got = unzReadCurrentFile(m_zip.get(), buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        m_nInflated += static_cast<std::uintmax_t>(got);
        memberBytes += static_cast<std::uintmax_t>(got);
        // Tested before the sink runs, so the piece that crosses a limit is not handed on.
        if (m_nInflated > m_limits.nMaxUncompressedBytes || memberBytes > maxBytes) {
            unzCloseCurrentFile(m_zip.get());
            return Fail(memberBytes > maxBytes ? overMember : overBudget);
        }
        if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            unzCloseCurrentFile(m_zip.get());
            return Member::Stopped;
        }
    }
    // Closing checks the CRC, which a damaged or cut member fails.
    const int closed = unzCloseCurrentFile(m_zip.get());
    // A streaming sink may have taken every piece by the time this fails, so what it built counts
    // only once Member::Read comes back.
    if (got < 0 || closed != UNZ_OK)
        return Fail("damaged zip entry " + name);
    return Member::Read;
}
