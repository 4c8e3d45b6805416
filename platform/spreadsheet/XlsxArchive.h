// The zip container of an ".xlsx" workbook, read member by member under the
// limits: the entry count is checked on opening, and every member read counts
// against one budget of uncompressed bytes, by its declared size before it is
// inflated and by the bytes actually inflated while it is, so a member that
// lies about its size is stopped as well.
#pragma once

#include "SpreadsheetReader.h"

#include <minizip/unzip.h>

#include <memory>
#include <string>

class XlsxArchive {
public:
    XlsxArchive(const std::filesystem::path &file, const SpreadsheetLimits &limits);

    // Empty once the archive is open within the limits.
    const std::string &Error() const { return m_strError; }

    enum class Member { Read, Missing, Failed };
    // The member's whole contents; on Failed, Error() tells why.
    Member Read(const std::string &name, std::string &contents);

private:
    struct Closer {
        void operator()(void *zip) const { unzClose(zip); }
    };
    std::unique_ptr<void, Closer> m_zip;
    const SpreadsheetLimits &m_limits;
    std::uintmax_t m_nInflated = 0;
    std::string m_strError;

    Member Fail(const std::string &reason);
};
