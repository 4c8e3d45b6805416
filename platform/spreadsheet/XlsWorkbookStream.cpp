/*
 * Finds the workbook stream inside a compound file and hands its bytes to a sink, a sector or less
 * at a time. Open must succeed first: it loads the allocation table, uses that to follow the
 * small-stream table and the directory, and notes the workbook's start and size. ReadWorkbook then
 * walks the table that fits the stream's size. Sector ids come from the file, so they are checked
 * against the sector count, and walks are bounded so that a chain that loops ends in an error.
 */
#include "XlsWorkbookStream.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
// Ids above this are markers, such as the end of a chain, and not sectors to read.
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirEntryBytes = 128;
constexpr std::size_t kMiniSectorBytes = 64;

std::uint16_t Le16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const unsigned char *p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

bool Fail(std::string &error, std::string reason)
{
    error = std::move(reason);
    return false;
}

} // namespace

// A false result with "compound" still false and no error means the signature or a full header is
// absent; later failures set both. A missing workbook stream is reported only by ReadWorkbook. The
// tables are appended to and not cleared here, so use one object per file.
bool XlsWorkbookStream::Open(const std::filesystem::path &file, std::string &error, bool &compound)
{
    compound = false;
    m_in.open(file, std::ios::binary);
    if (!m_in)
        return Fail(error, "cannot open the file");
    std::array<unsigned char, 512> header{};
    m_in.read(reinterpret_cast<char *>(header.data()), header.size());
    static constexpr unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (m_in.gcount() != static_cast<std::streamsize>(header.size()) ||
        std::memcmp(header.data(), kSignature, sizeof kSignature) != 0)
        return false;
    compound = true;
    const std::uint16_t shift = Le16(&header[0x1E]);
    if (shift != 9 && shift != 12)
        return Fail(error, "a compound file with an unknown sector size");
    m_nSector = std::size_t{1} << shift;
    m_in.seekg(0, std::ios::end);
    const auto fileBytes = static_cast<std::uint64_t>(m_in.tellg());
    // Rounds up to count a last sector cut short, then takes off the header's place: 2000 bytes in
    // sectors of 512 give 4 - 1 = 3.
    m_nSectors = static_cast<std::uint32_t>((fileBytes + m_nSector - 1) / m_nSector - 1);
    m_nMiniCutoff = Le32(&header[0x38]);

    // The sectors of the allocation table: 109 listed in the header,
    // the rest in a chain of list sectors.
    const std::uint32_t fatSectors = Le32(&header[0x2C]);
    // Bounds the list built below by the file's real size before it grows.
    if (fatSectors > m_nSectors)
        return Fail(error, "a compound file whose table is larger than the file");
    std::vector<std::uint32_t> fatList;
    for (std::size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
        fatList.push_back(Le32(&header[0x4C + 4 * i]));
    std::uint32_t difat = Le32(&header[0x44]);
    std::vector<unsigned char> sector(m_nSector);
    // The stated count ends this walk, not a marker. The last word of each list sector names the
    // next one, so a 512-byte sector gives 127 ids: for a count of 300, 109 come from the header,
    // 127 from the first list sector and 64 from the second.
    for (std::uint32_t steps = 0; fatList.size() < fatSectors; ++steps) {
        if (difat > kMaxRegularSector || difat >= m_nSectors || steps > m_nSectors || !ReadSector(difat, sector))
            return Fail(error, "a damaged compound file table");
        const std::size_t perSector = m_nSector / 4 - 1;
        for (std::size_t i = 0; i < perSector && fatList.size() < fatSectors; ++i)
            fatList.push_back(Le32(&sector[4 * i]));
        difat = Le32(&sector[4 * perSector]);
    }
    // The order of the list matters, since the joined table is indexed by sector id. With 512-byte
    // sectors, the entry for sector 300 is word 44 of the third table sector.
    m_fat.reserve(fatList.size() * (m_nSector / 4));
    for (const std::uint32_t s : fatList) {
        if (s >= m_nSectors || !ReadSector(s, sector))
            return Fail(error, "a damaged compound file table");
        for (std::size_t i = 0; i < m_nSector / 4; ++i)
            m_fat.push_back(Le32(&sector[4 * i]));
    }

    std::vector<std::uint32_t> miniChain;
    // Chain follows m_fat, so this and the directory can only be read once that table is complete.
    // A file without small streams starts with the end marker and gives an empty list.
    if (!Chain(Le32(&header[0x3C]), miniChain, error))
        return false;
    for (const std::uint32_t s : miniChain) {
        if (!ReadSector(s, sector))
            return Fail(error, "a damaged compound file table");
        for (std::size_t i = 0; i < m_nSector / 4; ++i)
            m_miniFat.push_back(Le32(&sector[4 * i]));
    }
    return ReadDirectory(Le32(&header[0x30]), error);
}

// True means that no read failed, not that all bytes were delivered, since the sink may stop early
// by returning false.
bool XlsWorkbookStream::ReadWorkbook(const Sink &sink, std::string &error)
{
    if (!m_bWorkbook)
        return Fail(error, "no workbook stream");
    // Streams shorter than the header's cutoff are kept in small sectors; one of exactly the
    // cutoff size is in regular sectors.
    if (m_nWorkbookBytes < m_nMiniCutoff)
        return ReadMini(m_nWorkbookStart, m_nWorkbookBytes, sink, error);
    return ReadRegular(m_nWorkbookStart, m_nWorkbookBytes, sink, error);
}

// The buffer must already have a full sector's size. Returns false if the id is out of range or no
// byte could be read.
bool XlsWorkbookStream::ReadSector(std::uint32_t id, std::vector<unsigned char> &out)
{
    if (id >= m_nSectors)
        return false;
    // A read that hit the file's end leaves error flags set, and the next seek would fail without
    // this.
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>((std::uint64_t{id} + 1) * m_nSector));
    m_in.read(reinterpret_cast<char *>(out.data()), static_cast<std::streamsize>(m_nSector));
    // The file's last sector may be cut short; what is missing reads as 0.
    const auto got = static_cast<std::size_t>(std::max<std::streamsize>(m_in.gcount(), 0));
    // Callers reuse their buffer, so without the fill the previous sector's bytes would show
    // through.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), 0);
    return got > 0;
}

// An id beyond the table ends the chain, so a table shorter than the file is not read past its
// end.
std::uint32_t XlsWorkbookStream::Next(std::uint32_t id) const
{
    return id < m_fat.size() ? m_fat[id] : kEndOfChain;
}

// Appends to "out", which callers pass empty. A chain without repeats cannot be longer than the
// number of sectors, so reaching that length means a loop: with 3 sectors, 0, 1, 0 fails at the
// fourth step.
bool XlsWorkbookStream::Chain(std::uint32_t start, std::vector<std::uint32_t> &out, std::string &error)
{
    for (std::uint32_t s = start; s != kEndOfChain; s = Next(s)) {
        if (s > kMaxRegularSector || s >= m_nSectors || out.size() >= m_nSectors)
            return Fail(error, "a damaged compound file chain");
        out.push_back(s);
    }
    return true;
}

bool XlsWorkbookStream::ReadDirectory(std::uint32_t start, std::string &error)
{
    std::vector<std::uint32_t> chain;
    if (!Chain(start, chain, error))
        return false;
    std::vector<unsigned char> sector(m_nSector);
    bool first = true;
    for (const std::uint32_t s : chain) {
        if (!ReadSector(s, sector))
            return Fail(error, "a damaged compound file directory");
        for (std::size_t at = 0; at + kDirEntryBytes <= m_nSector; at += kDirEntryBytes) {
            const unsigned char *entry = &sector[at];
            const std::uint32_t startSector = Le32(entry + 0x74);
            const std::uint32_t bytes = Le32(entry + 0x78);
            if (first) {
                // The root entry: where the small streams live.
                first = false;
                // The first entry's chain lists the regular sectors that together hold the small
                // sectors; ReadMini looks them up by position.
                if (!Chain(startSector, m_rootChain, error))
                    return false;
                continue;
            }
            // Type 2 is a stream. The first one with a matching name is kept and later ones are
            // ignored.
            if (entry[0x42] != 2 || m_bWorkbook)
                continue;
            // The stated length is held to the 64 bytes that the entry has for its name.
            const std::uint16_t nameBytes = std::min<std::uint16_t>(Le16(entry + 0x40), 64);
            std::string name;
            for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
                if (entry[i] == 0 && entry[i + 1] == 0)
                    break;
                // A character outside the first 256 becomes '?', so it cannot make a false match
                // with the names below.
                name += entry[i + 1] == 0 ? static_cast<char>(entry[i]) : '?';
            }
            if (name == "Workbook" || name == "Book") {
                m_bWorkbook = true;
                m_nWorkbookStart = startSector;
                m_nWorkbookBytes = bytes;
            }
        }
    }
    return true;
}

// The stated size decides where the stream ends: 1100 bytes in sectors of 512 arrive as 512, 512
// and 76. If the chain ends sooner, the end marker fails the check while bytes are still left.
bool XlsWorkbookStream::ReadRegular(std::uint32_t start, std::uint64_t bytes, const Sink &sink, std::string &error)
{
    std::vector<unsigned char> sector(m_nSector);
    std::uint32_t s = start;
    for (std::uint64_t left = bytes, steps = 0; left > 0; ++steps) {
        if (s > kMaxRegularSector || steps >= m_nSectors || !ReadSector(s, sector))
            return Fail(error, "a damaged workbook stream");
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, m_nSector));
        if (!sink(sector.data(), take))
            return true;
        left -= take;
        s = Next(s);
    }
    return true;
}

bool XlsWorkbookStream::ReadMini(std::uint32_t start, std::uint64_t bytes, const Sink &sink, std::string &error)
{
    std::vector<unsigned char> sector(m_nSector);
    std::uint32_t mini = start;
    for (std::uint64_t left = bytes, steps = 0; left > 0; ++steps) {
        // Small sector 10 starts at byte 640 of the joined small-stream area; with sectors of 512
        // that is index 1 in the root chain, 128 bytes in. Both sector sizes are multiples of 64,
        // so a small sector does not cross a border.
        const std::uint64_t offset = std::uint64_t{mini} * kMiniSectorBytes;
        const std::uint64_t index = offset / m_nSector;
        if (mini > kMaxRegularSector || steps >= m_miniFat.size() || index >= m_rootChain.size() ||
            !ReadSector(m_rootChain[index], sector))
            return Fail(error, "a damaged workbook stream");
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, kMiniSectorBytes));
        if (!sink(sector.data() + offset % m_nSector, take))
            return true;
        left -= take;
        // Links between small sectors come from the small-stream table, not from m_fat.
        mini = mini < m_miniFat.size() ? m_miniFat[mini] : kEndOfChain;
    }
    return true;
}
