#include "XlsRecordCells.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirEntryBytes = 128;
constexpr std::size_t kMiniSectorBytes = 64;
constexpr std::size_t kMaxRecordBytes = 8224;

constexpr std::uint16_t kRecordBof = 0x0809;
constexpr std::uint16_t kRecordEof = 0x000A;
constexpr std::uint16_t kRecordBoundSheet = 0x0085;
constexpr std::uint16_t kRecordBoolErr = 0x0205;
constexpr std::uint16_t kRecordNumber = 0x0203;
constexpr std::uint16_t kRecordRk = 0x027E;
constexpr std::uint16_t kRecordMulRk = 0x00BD;

std::uint16_t Le16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const unsigned char *p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

double Le64Double(const unsigned char *p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An RK value: a 30-bit integer or the high 30 bits of a double, either
// perhaps a hundredth of what is stored.
double RkValue(std::uint32_t rk)
{
    double value = 0;
    if (rk & 2) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100 : value;
}

using Sink = std::function<bool(const unsigned char *, std::size_t)>;

// A compound file read sector by sector: its allocation table and directory
// in memory (a few bytes per sector of the file), streams followed along
// their chains.
class CompoundFile {
public:
    bool Open(const std::filesystem::path &file, std::string &error, bool &compound)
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
        m_nSectors = static_cast<std::uint32_t>((fileBytes + m_nSector - 1) / m_nSector - 1);
        m_nMiniCutoff = Le32(&header[0x38]);

        // The sectors of the allocation table: 109 listed in the header,
        // the rest in a chain of list sectors.
        const std::uint32_t fatSectors = Le32(&header[0x2C]);
        if (fatSectors > m_nSectors)
            return Fail(error, "a compound file whose table is larger than the file");
        std::vector<std::uint32_t> fatList;
        for (std::size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
            fatList.push_back(Le32(&header[0x4C + 4 * i]));
        std::uint32_t difat = Le32(&header[0x44]);
        std::vector<unsigned char> sector(m_nSector);
        for (std::uint32_t steps = 0; fatList.size() < fatSectors; ++steps) {
            if (difat > kMaxRegularSector || difat >= m_nSectors || steps > m_nSectors || !ReadSector(difat, sector))
                return Fail(error, "a damaged compound file table");
            const std::size_t perSector = m_nSector / 4 - 1;
            for (std::size_t i = 0; i < perSector && fatList.size() < fatSectors; ++i)
                fatList.push_back(Le32(&sector[4 * i]));
            difat = Le32(&sector[4 * perSector]);
        }
        m_fat.reserve(fatList.size() * (m_nSector / 4));
        for (const std::uint32_t s : fatList) {
            if (s >= m_nSectors || !ReadSector(s, sector))
                return Fail(error, "a damaged compound file table");
            for (std::size_t i = 0; i < m_nSector / 4; ++i)
                m_fat.push_back(Le32(&sector[4 * i]));
        }

        std::vector<std::uint32_t> miniChain;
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

    // The workbook stream ("Workbook", or "Book" before BIFF8) in pieces.
    bool ReadWorkbook(const Sink &sink, std::string &error)
    {
        if (!m_bWorkbook)
            return Fail(error, "no workbook stream");
        if (m_nWorkbookBytes < m_nMiniCutoff)
            return ReadMini(m_nWorkbookStart, m_nWorkbookBytes, sink, error);
        return ReadRegular(m_nWorkbookStart, m_nWorkbookBytes, sink, error);
    }

private:
    static bool Fail(std::string &error, std::string reason)
    {
        error = std::move(reason);
        return false;
    }

    bool ReadSector(std::uint32_t id, std::vector<unsigned char> &out)
    {
        if (id >= m_nSectors)
            return false;
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>((std::uint64_t{id} + 1) * m_nSector));
        m_in.read(reinterpret_cast<char *>(out.data()), static_cast<std::streamsize>(m_nSector));
        // The file's last sector may be cut short; what is missing reads as 0.
        const auto got = static_cast<std::size_t>(std::max<std::streamsize>(m_in.gcount(), 0));
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), 0);
        return got > 0;
    }

    std::uint32_t Next(std::uint32_t id) const { return id < m_fat.size() ? m_fat[id] : kEndOfChain; }

    bool Chain(std::uint32_t start, std::vector<std::uint32_t> &out, std::string &error)
    {
        for (std::uint32_t s = start; s != kEndOfChain; s = Next(s)) {
            if (s > kMaxRegularSector || s >= m_nSectors || out.size() >= m_nSectors)
                return Fail(error, "a damaged compound file chain");
            out.push_back(s);
        }
        return true;
    }

    bool ReadDirectory(std::uint32_t start, std::string &error)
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
                    if (!Chain(startSector, m_rootChain, error))
                        return false;
                    continue;
                }
                if (entry[0x42] != 2 || m_bWorkbook)
                    continue;
                const std::uint16_t nameBytes = std::min<std::uint16_t>(Le16(entry + 0x40), 64);
                std::string name;
                for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
                    if (entry[i] == 0 && entry[i + 1] == 0)
                        break;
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

    bool ReadRegular(std::uint32_t start, std::uint64_t bytes, const Sink &sink, std::string &error)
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

    bool ReadMini(std::uint32_t start, std::uint64_t bytes, const Sink &sink, std::string &error)
    {
        std::vector<unsigned char> sector(m_nSector);
        std::uint32_t mini = start;
        for (std::uint64_t left = bytes, steps = 0; left > 0; ++steps) {
            const std::uint64_t offset = std::uint64_t{mini} * kMiniSectorBytes;
            const std::uint64_t index = offset / m_nSector;
            if (mini > kMaxRegularSector || steps >= m_miniFat.size() || index >= m_rootChain.size() ||
                !ReadSector(m_rootChain[index], sector))
                return Fail(error, "a damaged workbook stream");
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, kMiniSectorBytes));
            if (!sink(sector.data() + offset % m_nSector, take))
                return true;
            left -= take;
            mini = mini < m_miniFat.size() ? m_miniFat[mini] : kEndOfChain;
        }
        return true;
    }

    std::ifstream m_in;
    std::size_t m_nSector = 512;
    std::uint32_t m_nSectors = 0;
    std::uint32_t m_nMiniCutoff = 4096;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<std::uint32_t> m_rootChain;
    bool m_bWorkbook = false;
    std::uint32_t m_nWorkbookStart = kEndOfChain;
    std::uint32_t m_nWorkbookBytes = 0;
};

// The workbook stream's records, one at a time as the bytes arrive: the
// globals up to their end give the first sheet's offset; that sheet's
// records up to its end give the boolean and error cells and the numbers.
class SheetRecords {
public:
    SheetRecords(std::size_t maxCells, const std::vector<std::uint64_t> &wanted, XlsRecordCells &cells)
        : m_nMaxCells(maxCells), m_wanted(wanted), m_cells(cells)
    {
    }

    bool Feed(const unsigned char *data, std::size_t n)
    {
        for (std::size_t i = 0; i < n && !Finished();) {
            if (m_nSkip > 0) {
                const std::size_t skip = std::min<std::uint64_t>(m_nSkip, n - i);
                m_nSkip -= skip;
                m_nPos += skip;
                i += skip;
                continue;
            }
            const std::size_t want = m_record.size() < 4 ? 4 : 4 + Le16(&m_record[2]);
            const std::size_t take = std::min(want - m_record.size(), n - i);
            m_record.insert(m_record.end(), data + i, data + i + take);
            i += take;
            m_nPos += take;
            if (m_record.size() == 4 && Le16(&m_record[2]) > kMaxRecordBytes)
                return Fail("a record longer than the format allows");
            if (m_record.size() == 4 + static_cast<std::size_t>(Le16(&m_record[2]))) {
                if (!Record(Le16(&m_record[0]), m_record.data() + 4, m_record.size() - 4))
                    return false;
                m_record.clear();
            }
        }
        return !Finished();
    }

    bool Done() const { return m_state == State::Done; }
    const std::string &Error() const { return m_strError; }

private:
    enum class State { Globals, SheetAhead, Sheet, Done, Failed };

    bool Finished() const { return m_state == State::Done || m_state == State::Failed; }

    bool Fail(std::string reason)
    {
        m_state = State::Failed;
        m_strError = std::move(reason);
        return false;
    }

    bool Record(std::uint16_t type, const unsigned char *body, std::size_t bytes)
    {
        switch (m_state) {
        case State::Globals:
            if (type == kRecordBoundSheet && bytes >= 4 && !m_bSheetFound) {
                m_bSheetFound = true;
                m_nSheetAt = Le32(body);
            } else if (type == kRecordEof) {
                if (!m_bSheetFound)
                    return Fail("the workbook lists no sheet");
                if (m_nSheetAt < m_nPos)
                    return Fail("the first sheet lies inside the workbook's globals");
                m_nSkip = m_nSheetAt - m_nPos;
                m_state = State::SheetAhead;
            }
            return true;
        case State::SheetAhead:
            if (type != kRecordBof)
                return Fail("the first sheet does not begin where the workbook says");
            m_state = State::Sheet;
            return true;
        case State::Sheet:
            if (type == kRecordBof) {
                ++m_nNested; // an embedded chart's records
            } else if (type == kRecordEof) {
                if (m_nNested == 0)
                    m_state = State::Done;
                else
                    --m_nNested;
            } else if (m_nNested == 0) {
                return Cell(type, body, bytes);
            }
            return true;
        case State::Done:
        case State::Failed:
            return false;
        }
        return false;
    }

    bool Cell(std::uint16_t type, const unsigned char *body, std::size_t bytes)
    {
        if (bytes < 6)
            return true;
        const std::uint16_t row = Le16(body);
        const std::uint16_t col = Le16(body + 2);
        if (type == kRecordBoolErr && bytes >= 8) {
            if (m_cells.boolErr.size() >= m_nMaxCells)
                return Fail("more boolean and error cells than " + std::to_string(m_nMaxCells));
            m_cells.boolErr.push_back(XlsCellKey(row, col));
        } else if (type == kRecordNumber && bytes >= 14) {
            Number(row, col, Le64Double(body + 6));
        } else if (type == kRecordRk && bytes >= 10) {
            Number(row, col, RkValue(Le32(body + 6)));
        } else if (type == kRecordMulRk) {
            // Row, first column, (format, RK) per cell, last column.
            for (std::size_t at = 4, c = col; at + 6 <= bytes - 2; at += 6, ++c)
                Number(row, static_cast<std::uint32_t>(c), RkValue(Le32(body + at + 2)));
        }
        return true;
    }

    void Number(std::uint32_t row, std::uint32_t col, double value)
    {
        const std::uint64_t key = XlsCellKey(row, col);
        if (std::binary_search(m_wanted.begin(), m_wanted.end(), key))
            m_cells.numbers.emplace_back(key, value);
    }

    std::size_t m_nMaxCells;
    const std::vector<std::uint64_t> &m_wanted;
    XlsRecordCells &m_cells;
    std::vector<unsigned char> m_record;
    State m_state = State::Globals;
    bool m_bSheetFound = false;
    std::uint64_t m_nSheetAt = 0;
    std::uint64_t m_nPos = 0;
    std::uint64_t m_nSkip = 0;
    int m_nNested = 0;
    std::string m_strError;
};

} // namespace

XlsScan ReadXlsRecordCells(const std::filesystem::path &file, std::size_t maxCells,
                           const std::vector<std::uint64_t> &numbersWanted, XlsRecordCells &cells, std::string &error)
{
    cells = {};
    error.clear();
    CompoundFile compound;
    bool isCompound = false;
    if (!compound.Open(file, error, isCompound))
        return isCompound || !error.empty() ? XlsScan::Failed : XlsScan::NotCompound;
    SheetRecords records(maxCells, numbersWanted, cells);
    if (!compound.ReadWorkbook([&records](const unsigned char *data, std::size_t n) { return records.Feed(data, n); },
                               error))
        return XlsScan::Failed;
    if (!records.Done()) {
        error = records.Error().empty() ? "the first sheet's records end early" : records.Error();
        cells = {};
        return XlsScan::Failed;
    }
    std::sort(cells.boolErr.begin(), cells.boolErr.end());
    // A cell given twice keeps its last record, as a reader of the file does.
    std::stable_sort(cells.numbers.begin(), cells.numbers.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return XlsScan::Read;
}
