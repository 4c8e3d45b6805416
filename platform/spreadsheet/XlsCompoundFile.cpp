#include "XlsCompoundFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kDirEntryBytes = 128;
constexpr std::size_t kNameLengthAt = 64;
// The room an entry has for its name, in bytes (32 UTF-16 units).
constexpr std::uint16_t kMaxNameBytes = 64;

std::uint32_t Le32(const std::uint8_t *at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t *at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

class SectorReader {
public:
    SectorReader(const std::filesystem::path &file, std::uintmax_t size, std::size_t sectorBytes)
        : m_in(file, std::ios::binary), m_sectorBytes(sectorBytes),
          // The header takes the place of one sector; a last sector cut
          // short still counts (its missing bytes read as a failure).
          m_sectors(size > sectorBytes ? (size - sectorBytes + sectorBytes - 1) / sectorBytes : 0)
    {
    }

    std::uintmax_t Count() const { return m_sectors; }

    // False for a sector that does not exist or is cut short.
    bool Read(std::uint32_t sector, std::vector<std::uint8_t> &bytes)
    {
        if (sector >= m_sectors)
            return false;
        bytes.resize(m_sectorBytes);
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>((std::uintmax_t{sector} + 1) * m_sectorBytes));
        m_in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<std::size_t>(m_in.gcount()) == bytes.size();
    }

private:
    std::ifstream m_in;
    std::size_t m_sectorBytes;
    std::uintmax_t m_sectors;
};

// The sectors that hold the allocation table: those the header lists, then
// those of the extension's chain, as many as the header counts.
bool FatSectors(const std::array<std::uint8_t, 512> &header, SectorReader &sectors, std::size_t sectorBytes,
                std::vector<std::uint32_t> &fat, std::string &reason)
{
    const std::uint32_t fatCount = Le32(header.data() + 0x2C);
    if (fatCount > sectors.Count()) {
        reason = "not a readable .xls workbook (an allocation table larger than the file)";
        return false;
    }
    for (std::size_t i = 0; i < kHeaderFatEntries && fat.size() < fatCount; ++i)
        fat.push_back(Le32(header.data() + 0x4C + 4 * i));
    std::uint32_t next = Le32(header.data() + 0x44);
    std::vector<std::uint8_t> bytes;
    const std::size_t perSector = sectorBytes / 4 - 1;
    for (std::uintmax_t steps = 0; fat.size() < fatCount; ++steps) {
        if (steps >= sectors.Count() || !sectors.Read(next, bytes)) {
            reason = "not a readable .xls workbook (an allocation table that cannot be followed)";
            return false;
        }
        for (std::size_t i = 0; i < perSector && fat.size() < fatCount; ++i)
            fat.push_back(Le32(bytes.data() + 4 * i));
        next = Le32(bytes.data() + 4 * perSector);
    }
    return true;
}

} // namespace

std::string CheckXlsCompoundFile(const std::filesystem::path &file)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::array<std::uint8_t, 512> header{};
    std::ifstream in(file, std::ios::binary);
    if (ec || !in || !in.read(reinterpret_cast<char *>(header.data()), header.size()) ||
        std::memcmp(header.data(), kSignature, sizeof kSignature) != 0)
        return "not a readable .xls workbook (no compound file)";
    const std::uint16_t shift = Le16(header.data() + 0x1E);
    if (shift != 9 && shift != 12)
        return "not a readable .xls workbook (a sector size it cannot have)";
    const std::size_t sectorBytes = std::size_t{1} << shift;
    SectorReader sectors(file, size, sectorBytes);

    std::vector<std::uint32_t> fatSectors;
    std::string reason;
    if (!FatSectors(header, sectors, sectorBytes, fatSectors, reason))
        return reason;
    std::vector<std::uint32_t> fat;
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t sector : fatSectors) {
        if (!sectors.Read(sector, bytes))
            return "not a readable .xls workbook (an allocation table that cannot be read)";
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
            fat.push_back(Le32(bytes.data() + i));
    }

    // freexl follows the small-stream table for as many sectors as the
    // header states, allocating as it goes: a count of four billion kept it
    // busy for minutes and gigabytes. The chain must hold what it states.
    const std::uint32_t miniCount = Le32(header.data() + 0x40);
    if (miniCount > sectors.Count())
        return "not a readable .xls workbook (a small-stream table that cannot be followed)";
    std::uint32_t mini = Le32(header.data() + 0x3C);
    for (std::uint32_t i = 0; i < miniCount; ++i) {
        if (mini >= fat.size() || mini >= sectors.Count())
            return "not a readable .xls workbook (a small-stream table that cannot be followed)";
        mini = fat[mini];
    }

    // A workbook lives in the directory; a file without one has none.
    std::uint32_t sector = Le32(header.data() + 0x30);
    if (sector == kEndOfChain)
        return "not a readable .xls workbook (a directory that cannot be followed)";
    for (std::uintmax_t steps = 0; sector != kEndOfChain; ++steps) {
        if (sector == kFree || steps >= sectors.Count() || sector >= fat.size() || !sectors.Read(sector, bytes))
            return "not a readable .xls workbook (a directory that cannot be followed)";
        for (std::size_t entry = 0; entry + kDirEntryBytes <= bytes.size(); entry += kDirEntryBytes) {
            if (Le16(bytes.data() + entry + kNameLengthAt) > kMaxNameBytes)
                return "not a readable .xls workbook (a directory entry's name longer than its room)";
        }
        sector = fat[sector];
    }
    return {};
}
