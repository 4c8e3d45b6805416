/*
 * Turns a user's call settings into a file of tagged records and back, converting between UTF-8 in
 * memory and code page 949 on disk. Writing builds the whole content in a string first, so a value
 * that is too long is refused before path is touched. Reading walks the same arrays in the same
 * order, so a record's position decides which slot its value fills.
 */
#include "CallSettingFile.h"

#include "cp949.h"
#include "daily_log.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kMagic[] = "ZRUC0101";

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The length counts converted bytes: "123" under TRAN becomes TRAN0003123, and an empty value
// becomes TRAN0000. Nothing is appended when the value is too long.
bool AppendRecord(std::string &out, const char *tag, const std::string &utf8)
{
    const std::string value = Utf8ToCp949(utf8);
    if (value.size() > kCallSettingMaxValueBytes)
        return false;
    out += tag;
    out += StringFormat("%04zu", value.size());
    out += value;
    return true;
}

// 0, 1 tag or digits wrong, 2 value short or too long.
int ReadRecord(std::FILE *file, const char *tag, std::string &value, CDailyLog &log)
{
    char head[9] = {};
    if (std::fread(head, 1, 8, file) != 8 || std::memcmp(head, tag, 4) != 0) {
        log.WriteF("CUserDataServerManager::Open_UserCallSettingData_fromServer() Not found %s Tag.", tag);
        return 1;
    }
    size_t n = 0;
    for (int i = 4; i < 8; ++i) {
        if (head[i] < '0' || head[i] > '9')
            return 1;
        n = n * 10 + static_cast<size_t>(head[i] - '0');
    }
    // Four digits can claim up to 9999, so the limit is tested before the buffer is allocated.
    if (n > kCallSettingMaxValueBytes)
        return 2;
    std::string bytes(n, '\0');
    if (n > 0 && std::fread(bytes.data(), 1, n, file) != n)
        return 2;
    // Bytes that do not decode as code page 949 are kept as they are rather than failing the
    // record.
    value = Cp949ToUtf8(bytes).value_or(bytes);
    return 0;
}

} // namespace

int WriteCallSettingFile(const std::string &path, const CUserCallSettingData &data, CDailyLog &log)
{
    std::string out = kMagic;
    for (const std::string &number : data.m_strCallTransNos)
        if (!AppendRecord(out, "TRAN", number))
            return -901;
    for (const std::string &message : data.m_strMyLmsMsgs) {
        if (!AppendRecord(out, "MLMS", message)) {
            log.WriteF("CUserDataServerManager::Save_UserCallSettingData_toServer() ERROR. 내문자 %zu바이트 초과.",
                       kCallSettingMaxValueBytes);
            return -901;
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -901;
    UniqueFile file(::fdopen(fd, "wb"));
    if (!file) {
        ::close(fd);
        return -901;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
    // The close stands first in the test so that it runs even after a short write. It also
    // flushes, so a full disk may show only here. release() keeps the deleter from closing the
    // file a second time.
    if (std::fclose(file.release()) != 0 || !written) {
        ::unlink(path.c_str());
        return -901;
    }
    return 0;
}

int ReadCallSettingFile(const std::string &path, CUserCallSettingData &data, CDailyLog &log)
{
    UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return -803;
    char magic[8] = {};
    if (std::fread(magic, 1, 8, file.get()) != 8 || std::memcmp(magic, kMagic, 8) != 0) {
        log.Write("CUserDataServerManager::Open_UserCallSettingData_fromServer() File format version is violation.");
        return -811;
    }
    for (std::string &number : data.m_strCallTransNos) {
        std::string value;
        if (const int r = ReadRecord(file.get(), "TRAN", value, log); r != 0)
            return r == 1 ? -812 : -813;
        number = value;
    }
    for (std::string &message : data.m_strMyLmsMsgs) {
        std::string value;
        if (const int r = ReadRecord(file.get(), "MLMS", value, log); r != 0)
            return r == 1 ? -821 : -822;
        message = value;
    }
    return 0;
}
