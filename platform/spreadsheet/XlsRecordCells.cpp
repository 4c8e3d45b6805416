/*
 * Collects cell facts from the first sheet of a compound ".xls" file in one forward pass over its
 * workbook stream. ReadXlsRecordCells opens the stream and has it push byte pieces of any size
 * into SheetRecords, which joins them into whole records and drives a small state machine:
 * globals, a skip to the sheet, the sheet, done. Matching cells go straight into the caller's
 * result, which is sorted only after the sheet's end record was seen, since its users search it by
 * key.
 */
#include "XlsRecordCells.h"
#include "XlsWorkbookStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Largest body a record may state. It is tested as soon as the four header bytes are in, so the
// record buffer stays within 8228 bytes.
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

// The bits are assembled from the last byte down, so the result does not depend on the host's byte
// order.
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
    // Bit 1 marks an integer and bit 0 a division by 100: 4939 is 1234 * 4 + 3, which gives 1234
    // and then 12.34. The shift is done on a signed value so that negative integers keep their
    // sign.
    if (rk & 2) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The two flag bits are masked off and the low 32 bits of the double are zero: 0x3FF00000
        // gives 1.0, and 0x3FF00001 gives 0.01.
        const std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100 : value;
}

// The workbook stream's records, one at a time as the bytes arrive: the
// globals up to their end give the first sheet's offset; that sheet's
// records up to its end give the boolean and error cells and the numbers.
class SheetRecords {
public:
    SheetRecords(std::size_t maxCells, const std::vector<std::uint64_t> &wanted, XlsRecordCells &cells)
        : m_nMaxCells(maxCells), m_wanted(wanted), m_cells(cells)
    {
    }

    // Returns false once no more bytes are needed, after success as well as after a failure;
    // Done() tells the two apart. The piece is copied, so the caller may reuse its buffer.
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
            // A record is gathered in two steps, first its 4 header bytes, then the body whose
            // length they state. The header 03 02 0E 00 is type 0x0203 with 14 bytes, so 18 are
            // wanted in all.
            const std::size_t want = m_record.size() < 4 ? 4 : 4 + Le16(&m_record[2]);
            const std::size_t take = std::min(want - m_record.size(), n - i);
            m_record.insert(m_record.end(), data + i, data + i + take);
            i += take;
            m_nPos += take;
            if (m_record.size() == 4 && Le16(&m_record[2]) > kMaxRecordBytes)
                return Fail("a record longer than the format allows");
            // Tested in the same pass that completes the header, because a record with an empty
            // body is already whole; another pass would take 0 bytes and not advance.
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
            // Only the first sheet entry counts; its first four bytes are the sheet's offset from
            // the start of the stream.
            if (type == kRecordBoundSheet && bytes >= 4 && !m_bSheetFound) {
                m_bSheetFound = true;
                m_nSheetAt = Le32(body);
            } else if (type == kRecordEof) {
                if (!m_bSheetFound)
                    return Fail("the workbook lists no sheet");
                // The position is already past the end record here. With 1000 bytes read and a
                // sheet at 1500, 500 are skipped; a smaller offset would wrap the unsigned
                // subtraction below.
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
                // Only the end record that matches the sheet's own beginning finishes the scan;
                // cells inside nested parts are passed over.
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

    // Takes the cell records it knows and lets others pass. The minimum of 6 bytes covers row and
    // column and keeps "bytes - 2" in the multi-cell loop from wrapping. Such a record of 18 bytes
    // holds two cells, at offsets 4 and 10, before its last column at 16.
    bool Cell(std::uint16_t type, const unsigned char *body, std::size_t bytes)
    {
        if (bytes < 6)
            return true;
        const std::uint16_t row = Le16(body);
        const std::uint16_t col = Le16(body + 2);
        if (type == kRecordBoolErr && bytes >= 8) {
            // Checked before the append, so the list cannot exceed the limit; a cell given twice
            // counts twice.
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

    // Keeps a number only if its key is in the sorted wanted list. A repeated cell adds another
    // pair, in stream order.
    void Number(std::uint32_t row, std::uint32_t col, double value)
    {
        const std::uint64_t key = XlsCellKey(row, col);
        if (std::binary_search(m_wanted.begin(), m_wanted.end(), key))
            m_cells.numbers.emplace_back(key, value);
    }

    std::size_t m_nMaxCells;
    // Both references belong to the caller and must outlive this object.
    const std::vector<std::uint64_t> &m_wanted;
    XlsRecordCells &m_cells;
    std::vector<unsigned char> m_record;
    State m_state = State::Globals;
    bool m_bSheetFound = false;
    std::uint64_t m_nSheetAt = 0;
    // Offset in the stream of the next byte to consume, counting skipped bytes too.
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
    // Must be empty before Open: a text left by the caller would turn the NotCompound result below
    // into Failed.
    error.clear();
    XlsWorkbookStream compound;
    bool isCompound = false;
    if (!compound.Open(file, error, isCompound))
        return isCompound || !error.empty() ? XlsScan::Failed : XlsScan::NotCompound;
    SheetRecords records(maxCells, numbersWanted, cells);
    if (!compound.ReadWorkbook([&records](const unsigned char *data, std::size_t n) { return records.Feed(data, n); },
                               error))
        return XlsScan::Failed;
    // ReadWorkbook also succeeds when the sink stops it or the stream runs out, so only the final
    // state proves that the sheet was read to its end.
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
