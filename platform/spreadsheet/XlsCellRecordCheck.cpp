/*
 * Walks the workbook stream of an .xls file and returns a reason to refuse it, or an empty string.
 * CheckXlsCellRecords passes the stream in pieces to Feed, which assembles whole records for
 * Record; that follows the substreams and sends each cell's position to Cell. EndSubstream then
 * judges the finished sheet by its repeated cells and its size. The first reason, kept in
 * m_strError, stops the work, and Finish has to follow the last piece to settle a sheet still
 * open.
 */
#include "XlsCellRecordCheck.h"
#include "XlsRecordCells.h"
#include "XlsWorkbookStream.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t kMaxRecordBytes = 8224;
// freexl keeps a sheet's name and state for every sheet the globals list.
constexpr std::size_t kMaxSheets = 65535;

constexpr std::uint16_t kRecordBof = 0x0809;
constexpr std::uint16_t kRecordEof = 0x000A;
constexpr std::uint16_t kRecordBoundSheet = 0x0085;
constexpr std::uint16_t kRecordDimension = 0x0200;
constexpr std::uint16_t kRecordFormat = 0x041E;
constexpr std::uint16_t kRecordNumber = 0x0203;
constexpr std::uint16_t kRecordRk = 0x027E;
constexpr std::uint16_t kRecordBoolErr = 0x0205;
constexpr std::uint16_t kRecordLabel = 0x0204;
constexpr std::uint16_t kRecordLabelSst = 0x00FD;
constexpr std::uint16_t kRecordMulRk = 0x00BD;

constexpr std::uint16_t kBiff5 = 0x0500;
constexpr std::uint16_t kBiff8 = 0x0600;

// Reads little-endian on any host; the caller makes sure that both bytes are there.
std::uint16_t Le16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const unsigned char *p)
{
    // Each byte is widened before its shift, since a plain int shifted by 24 could run into the
    // sign bit.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// The bytes a BIFF8 string of `chars` characters takes from its option
// byte on: the option byte, the counts its flags announce, the characters.
std::size_t Biff8StringBytes(std::uint16_t chars, unsigned char flags)
{
    // Ten characters with flags 0x09 take 1 + 2 + 10 x 2 = 23 bytes. Only the counts are added,
    // not the data they announce.
    return 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0) + std::size_t{chars} * ((flags & 0x01) ? 2 : 1);
}

// The records as freexl meets them: the stream is a run of substreams, each
// from a BOF to its EOF; a substream is a sheet's when the globals list its
// offset, and its cells go to that sheet.
class CellRecordCheck {
public:
    explicit CellRecordCheck(const SpreadsheetLimits &limits) : m_limits(limits) {}

    // Pieces may split a record anywhere, even inside its header; m_record carries the unfinished
    // part to the next call. False ends the reading both for a failure and when m_bDone is set,
    // and Finish tells the two apart.
    bool Feed(const unsigned char *data, std::size_t n)
    {
        for (std::size_t i = 0; i < n && m_strError.empty();) {
            // Asks for the four header bytes first and for the body once its length is known: a
            // record with a 14-byte body wants 4, then 18.
            const std::size_t want = m_record.size() < 4 ? 4 : 4 + Le16(&m_record[2]);
            const std::size_t take = std::min(want - m_record.size(), n - i);
            m_record.insert(m_record.end(), data + i, data + i + take);
            i += take;
            // Tested before any of the body is gathered, so m_record stays within 4 +
            // kMaxRecordBytes.
            if (m_record.size() == 4 && Le16(&m_record[2]) > kMaxRecordBytes)
                return Fail("a record longer than the format allows");
            // A record without a body is complete as soon as its header is.
            if (m_record.size() == 4 + static_cast<std::size_t>(Le16(&m_record[2]))) {
                Record(Le16(&m_record[0]), m_record.data() + 4, m_record.size() - 4);
                // Moved on only after Record has run: until then m_nPos is the offset of this
                // record's header, which BeginSubstream looks up.
                m_nPos += m_record.size();
                m_record.clear();
            }
        }
        return m_strError.empty() && !m_bDone;
    }

    // After the last piece: a sheet cut off before its EOF is still laid out.
    std::string Finish()
    {
        if (m_strError.empty() && m_bInSubstream)
            EndSubstream();
        return m_strError;
    }

private:
    bool Fail(std::string reason)
    {
        if (m_strError.empty())
            m_strError = "not a readable .xls workbook (" + reason + ")";
        return false;
    }

    void Record(std::uint16_t type, const unsigned char *body, std::size_t bytes)
    {
        if (m_nVersion == 0) {
            // freexl reads nothing of a stream that does not open with a
            // BOF of BIFF5 or BIFF8; there is nothing to check then.
            if (type != kRecordBof || bytes < 4 || (Le16(body) != kBiff5 && Le16(body) != kBiff8)) {
                m_bDone = true;
                return;
            }
            // The first BOF fixes the version for the whole stream. There is no return here
            // because the same BOF must also open the first substream below.
            m_nVersion = Le16(body);
        }
        if (m_bDone)
            return;
        if (!m_bInSubstream) {
            // After an EOF freexl stops at anything but a BOF.
            if (type != kRecordBof) {
                m_bDone = true;
                return;
            }
            BeginSubstream();
            return;
        }
        switch (type) {
        case kRecordEof:
            EndSubstream();
            return;
        case kRecordBoundSheet:
            if (bytes < 4)
                return;
            // The sheet's BOF offset in the stream. It has to be known before that BOF arrives, as
            // BeginSubstream looks it up once; a repeated offset counts once.
            m_sheetOffsets.insert(Le32(body));
            if (m_sheetOffsets.size() > kMaxSheets)
                Fail("more than " + std::to_string(kMaxSheets) + " sheets");
            return;
        case kRecordDimension:
            Dimension(body, bytes);
            return;
        case kRecordFormat:
            // The length test comes first so that body[4] exists. Twenty one-byte characters
            // without flags need 4 + 21 = 25 bytes.
            if (m_nVersion == kBiff8 && (bytes < 5 || 4 + Biff8StringBytes(Le16(body + 2), body[4]) > bytes))
                Fail("a number format longer than its record");
            return;
        case kRecordNumber:
            // Row, column and format index take two bytes each and the double eight, 14 in all.
            // The other fixed cell records are measured alike, such as 6 + 4 for an RK.
            if (bytes < 14)
                Fail("a number cell shorter than its record");
            else
                Cell(Le16(body), Le16(body + 2));
            return;
        case kRecordRk:
            if (bytes < 10)
                Fail("a number cell shorter than its record");
            else
                Cell(Le16(body), Le16(body + 2));
            return;
        case kRecordBoolErr:
            if (bytes < 8)
                Fail("a boolean cell shorter than its record");
            else
                Cell(Le16(body), Le16(body + 2));
            return;
        case kRecordLabelSst:
            if (bytes < 10)
                Fail("a text cell shorter than its record");
            else
                Cell(Le16(body), Le16(body + 2));
            return;
        case kRecordLabel:
            Label(body, bytes);
            return;
        case kRecordMulRk:
            // Row, first column, then six bytes a cell for as long as six
            // more bytes follow, as freexl counts them.
            if (bytes < 4) {
                Fail("a number cell shorter than its record");
                return;
            }
            // The strict comparison leaves out the two bytes that close the record: a body of 18
            // bytes gives cells at 4 and 10, and 16 + 6 is past its end.
            for (std::size_t at = 4, col = Le16(body + 2); at + 6 < bytes && m_strError.empty(); at += 6, ++col)
                Cell(Le16(body), static_cast<std::uint16_t>(col));
            return;
        default:
            return;
        }
    }

    void BeginSubstream()
    {
        m_bInSubstream = true;
        // The substream that opens the stream is never a sheet, because no offset has been
        // collected by then.
        m_bSheet = m_sheetOffsets.count(m_nPos) != 0;
        m_bDeclared = false;
        m_nDeclaredRows = 0;
        m_nDeclaredCols = 0;
        m_bAnyCell = false;
        m_nMaxRow = 0;
        m_nMaxCol = 0;
        m_keys.clear();
    }

    void EndSubstream()
    {
        m_bInSubstream = false;
        if (!m_bSheet)
            return;
        // Sorting puts equal keys side by side, so one pass finds a repeated cell however far
        // apart its records lay.
        std::sort(m_keys.begin(), m_keys.end());
        if (std::adjacent_find(m_keys.begin(), m_keys.end()) != m_keys.end()) {
            Fail("a cell given by two records");
            return;
        }
        // A declared size decides even when fewer cells came. Without one, a lone cell at row 9,
        // column 4 counts 10 x 5 = 50. The 64-bit factors keep a 32-bit row count times the
        // columns from wrapping.
        const std::uint64_t cells = m_bDeclared ? std::uint64_t{m_nDeclaredRows} * m_nDeclaredCols
                                    : m_bAnyCell ? (std::uint64_t{m_nMaxRow} + 1) * (std::uint64_t{m_nMaxCol} + 1)
                                                 : 0;
        // Not reset between sheets, so many middling sheets reach the limit just as one huge sheet
        // does.
        m_nSheetCells += cells;
        if (m_nSheetCells > m_limits.nMaxCells)
            Fail("sheets of more than " + std::to_string(m_limits.nMaxCells) + " cells in all are over the limits");
    }

    void Dimension(const unsigned char *body, std::size_t bytes)
    {
        if (bytes < (m_nVersion == kBiff8 ? 14u : 10u)) {
            Fail("a sheet size shorter than its record");
            return;
        }
        // A second size would move the bounds after cells had been checked against the first.
        if (m_bDeclared) {
            Fail("a sheet that declares its size twice");
            return;
        }
        m_bDeclared = true;
        // BIFF8 stores the row bounds in four bytes and BIFF5 in two, hence the different offsets.
        // The values read are one past the last row and column, which is why Cell compares with
        // >=.
        if (m_nVersion == kBiff8) {
            m_nDeclaredRows = Le32(body + 4);
            m_nDeclaredCols = Le16(body + 10);
        } else {
            m_nDeclaredRows = Le16(body + 2);
            m_nDeclaredCols = Le16(body + 6);
        }
    }

    void Label(const unsigned char *body, std::size_t bytes)
    {
        if (bytes < 8) {
            Fail("a text cell shorter than its record");
            return;
        }
        const std::uint16_t chars = Le16(body + 6);
        // An 8-byte BIFF8 body has no option byte to read, so need becomes bytes + 1 and the test
        // below refuses it. Five one-byte characters need 14 bytes in BIFF8 and 13 in BIFF5.
        const std::size_t need = m_nVersion == kBiff8 ? (bytes < 9 ? bytes + 1 : 8 + Biff8StringBytes(chars, body[8]))
                                                      : 8 + std::size_t{chars};
        if (need > bytes) {
            Fail("a text cell longer than its record");
            return;
        }
        Cell(Le16(body), Le16(body + 2));
    }

    void Cell(std::uint16_t row, std::uint16_t col)
    {
        if (!m_bSheet) {
            Fail("a cell outside the workbook's sheets");
            return;
        }
        if (m_bDeclared && (row >= m_nDeclaredRows || col >= m_nDeclaredCols)) {
            Fail("a cell outside its sheet's declared size");
            return;
        }
        // Checked before the key is stored, so m_keys cannot outgrow nMaxCells; the count runs
        // across all sheets.
        if (m_nCellRecords >= m_limits.nMaxCells) {
            Fail("more than " + std::to_string(m_limits.nMaxCells) + " cells");
            return;
        }
        ++m_nCellRecords;
        m_bAnyCell = true;
        m_nMaxRow = std::max(m_nMaxRow, row);
        m_nMaxCol = std::max(m_nMaxCol, col);
        m_keys.push_back(XlsCellKey(row, col));
    }

    // Held by reference, so the limits must outlive the check.
    const SpreadsheetLimits &m_limits;
    std::vector<unsigned char> m_record;
    std::uint64_t m_nPos = 0;
    std::uint16_t m_nVersion = 0;
    bool m_bDone = false;
    std::unordered_set<std::uint64_t> m_sheetOffsets;
    bool m_bInSubstream = false;
    bool m_bSheet = false;
    bool m_bDeclared = false;
    std::uint32_t m_nDeclaredRows = 0;
    std::uint32_t m_nDeclaredCols = 0;
    bool m_bAnyCell = false;
    std::uint16_t m_nMaxRow = 0;
    std::uint16_t m_nMaxCol = 0;
    std::vector<std::uint64_t> m_keys;
    std::size_t m_nCellRecords = 0;
    std::uint64_t m_nSheetCells = 0;
    std::string m_strError;
};

} // namespace

std::string CheckXlsCellRecords(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    XlsWorkbookStream stream;
    std::string error;
    bool compound = false;
    // A failed Open counts against the file only when compound was set; otherwise the empty string
    // raises no objection here.
    if (!stream.Open(file, error, compound))
        return compound ? "not a readable .xls workbook (" + error + ")" : std::string();
    CellRecordCheck check(limits);
    if (!stream.ReadWorkbook([&check](const unsigned char *data, std::size_t n) { return check.Feed(data, n); },
                             error))
        return "not a readable .xls workbook (" + error + ")";
    // Feed's false carries no text, so the reason for a refused record is fetched here.
    return check.Finish();
}
