// The zip container of an ".xlsx" workbook, read member by member under the
// limits: the entry count is checked on opening, and every member read counts
// against one budget of uncompressed bytes, by its declared size before it is
// inflated and by the bytes actually inflated while it is, so a member that
// lies about its size is stopped as well. A member is either read whole (the
// small parts, each within a cap of its own) or handed on piece by piece as it
// inflates, so that no large member is ever held in memory.
#pragma once

#include "SpreadsheetReader.h"

#include <minizip/unzip.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class XlsxArchive {
public:
    XlsxArchive(const std::filesystem::path &file, const SpreadsheetLimits &limits);

    // Empty once the archive is open within the limits.
    const std::string &Error() const { return m_strError; }

    enum class Member { Read, Missing, Failed, Stopped };
    // The member's whole contents, at most the limits' nMaxXmlPartBytes of
    // them; on Failed, Error() tells why.
    Member Read(const std::string &name, std::string &contents);
    // The member's contents in pieces as they inflate; a sink that returns
    // false stops the reading (Stopped).
    Member Stream(const std::string &name, const std::function<bool(std::string_view)> &sink);

private:
    struct Closer {
        void operator()(void *zip) const { unzClose(zip); }
    };
    std::unique_ptr<void, Closer> m_zip;
    const SpreadsheetLimits &m_limits;
    std::uintmax_t m_nInflated = 0;
    std::string m_strError;

    Member Fail(const std::string &reason);
    Member Inflate(const std::string &name, std::uintmax_t maxBytes, const std::function<bool(std::string_view)> &sink);
};
