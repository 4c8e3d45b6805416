/*
 * Builds a one-sheet BIFF8 workbook in memory and writes it to disk as a compound file.
 * WriteTestXls takes the record stream from WorkbookStream and lays the sectors around it: header,
 * FAT, stream, directory. The parts are strings that grow at their end, so the order of the
 * appends is the layout of the file, and sector numbers follow from the lengths reached so far.
 * FAT entries must therefore be appended in the same order as the sectors they describe.
 */
#include "TestXls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// Markers that stand in the FAT and the mini FAT where no next sector follows. kFree also serves
// in directory entries as the link to a sibling or child that is not there.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::size_t kSector = 512;

// Low byte first, whatever the byte order of the host.
void Put16(std::string &out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string &out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Overwrites four bytes already in the string, so at + 4 must not pass its end, or the string
// would grow.
void Set32(std::string &out, std::size_t at, std::uint32_t v)
{
    std::string bytes;
    Put32(bytes, v);
    out.replace(at, 4, bytes);
}

// UTF-8 to UTF-16LE, enough for the Hangul and ASCII of the tests.
std::string Utf16(const std::string &utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint16_t code = c;
        if (c >= 0xE0) {
            // The three bytes carry 4, 6 and 6 bits: EA B0 80 gives 0xA000 | 0x0C00 | 0 = 0xAC00.
            // The text must end on a whole sequence, since the bytes after the lead are read along
            // with it.
            code = static_cast<std::uint16_t>(((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xC0) {
            code = static_cast<std::uint16_t>(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
            i += 2;
        } else {
            ++i;
        }
        Put16(out, code);
    }
    return out;
}

// The length counts the body alone, not the four bytes of type and length before it. It has 16
// bits, so a body must stay under 65536 bytes.
void Record(std::string &out, std::uint16_t type, const std::string &data)
{
    Put16(out, type);
    Put16(out, static_cast<std::uint16_t>(data.size()));
    out += data;
}

// The 16-byte body that opens a substream: kind is 0x0005 for the workbook globals and 0x0010 for
// the worksheet.
std::string Bof(std::uint16_t kind)
{
    std::string data;
    Put16(data, 0x0600);
    Put16(data, kind);
    Put16(data, 0x0DBB);
    Put16(data, 0x07CC);
    Put32(data, 0);
    Put32(data, 0x0006);
    return data;
}

// Indexes into the XF records that WorkbookStream writes. Its loop ends at kDateXf, so this must
// stay the highest index a cell uses.
constexpr std::uint16_t kDefaultXf = 0x000F;
constexpr std::uint16_t kDateXf = 0x0010;

std::string CellHead(std::size_t row, std::size_t col, std::uint16_t xf = kDefaultXf)
{
    std::string data;
    Put16(data, static_cast<std::uint16_t>(row));
    Put16(data, static_cast<std::uint16_t>(col));
    Put16(data, xf);
    return data;
}

// The sheet is built before the globals although it follows them in the stream: writing the cells
// collects the texts that the globals' shared string table needs.
std::string WorkbookStream(const std::vector<std::vector<TestXlsCell>> &rows, std::uint32_t declaredRows,
                           std::uint16_t declaredCols, bool date1904, const std::string &extraRecords)
{
    std::vector<std::string> strings;
    std::string sheet;
    Record(sheet, 0x0809, Bof(0x0010));
    std::size_t cols = 0;
    for (const auto &row : rows)
        cols = std::max(cols, row.size());
    std::string dims;
    Put32(dims, 0);
    // The bounds are one past the last row and column: three rows, 0 to 2, are written as 3.
    Put32(dims, declaredRows != 0 ? declaredRows : static_cast<std::uint32_t>(rows.size()));
    Put16(dims, 0);
    Put16(dims, declaredCols != 0 ? declaredCols : static_cast<std::uint16_t>(cols));
    Put16(dims, 0);
    Record(sheet, 0x0200, dims);
    sheet += extraRecords;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::string data = CellHead(r, c);
            if (const auto *text = std::get_if<std::string>(&rows[r][c])) {
                // The index is taken before the text is added, so the first text gets 0. Equal
                // texts are not merged; each cell has an entry of its own.
                Put32(data, static_cast<std::uint32_t>(strings.size()));
                strings.push_back(*text);
                Record(sheet, 0x00FD, data);
            } else if (const auto *number = std::get_if<double>(&rows[r][c])) {
                char bytes[8];
                // The bytes are copied as the host holds them, which gives the file's order on a
                // little-endian machine.
                std::memcpy(bytes, number, 8);
                data.append(bytes, 8);
                Record(sheet, 0x0203, data);
            } else if (const auto *date = std::get_if<TestXlsDate>(&rows[r][c])) {
                // Starts the record again, because the head made above already carries the default
                // format.
                data = CellHead(r, c, kDateXf);
                char bytes[8];
                std::memcpy(bytes, &date->serial, 8);
                data.append(bytes, 8);
                Record(sheet, 0x0203, data);
            } else if (const auto *flag = std::get_if<TestXlsBool>(&rows[r][c])) {
                // The value byte comes first; the byte after it tells a boolean (0) from an error
                // code (1).
                data += static_cast<char>(flag->value ? 1 : 0);
                data += '\0';
                Record(sheet, 0x0205, data);
            } else if (const auto *error = std::get_if<TestXlsError>(&rows[r][c])) {
                data += static_cast<char>(error->code);
                data += '\x01';
                Record(sheet, 0x0205, data);
            } else {
                // An RK value keeps its integer in the upper 30 bits, and bit 1 marks it as an
                // integer: 5 becomes 5 << 2 | 2 = 22. Numbers must fit in 30 signed bits, as the
                // top two bits are shifted out.
                Put32(data, static_cast<std::uint32_t>(std::get<int>(rows[r][c])) << 2 | 2);
                Record(sheet, 0x027E, data);
            }
        }
    }
    Record(sheet, 0x000A, "");

    std::string globals;
    Record(globals, 0x0809, Bof(0x0005));
    std::string codepage;
    Put16(codepage, 1200);
    Record(globals, 0x0042, codepage);
    std::string dateMode;
    Put16(dateMode, date1904 ? 1 : 0);
    Record(globals, 0x0022, dateMode);
    // Sixteen formats of numbers shown as they are (the last the cells'
    // default), then one of the built-in date format 14.
    for (std::uint16_t xf = 0; xf <= kDateXf; ++xf) {
        std::string data;
        Put16(data, 0);
        Put16(data, xf == kDateXf ? 14 : 0);
        data.append(16, '\0');
        Record(globals, 0x00E0, data);
    }
    std::string sst;
    // Total uses and distinct entries are the same number here, since each text cell added one
    // entry.
    Put32(sst, static_cast<std::uint32_t>(strings.size()));
    Put32(sst, static_cast<std::uint32_t>(strings.size()));
    for (const std::string &text : strings) {
        const std::string wide = Utf16(text);
        // The count is in 16-bit units, not bytes: a text of two Hangul syllables is four bytes
        // wide and counts as 2. The flag 1 after it says that the characters are stored as 16 bits
        // each.
        Put16(sst, static_cast<std::uint16_t>(wide.size() / 2));
        sst += '\x01';
        sst += wide;
    }
    Record(globals, 0x00FC, sst);
    std::string boundSheet;
    // The offset is the first field of the body, so it lies four bytes (type and length) after the
    // start of the record about to be appended.
    const std::size_t offsetAt = globals.size() + 4;
    Put32(boundSheet, 0); // the sheet's offset, known once the globals end
    boundSheet += '\0';
    boundSheet += '\0';
    boundSheet += '\x01';
    boundSheet += '\0';
    boundSheet += 'S';
    Record(globals, 0x0085, boundSheet);
    Record(globals, 0x000A, "");
    // Must come after the last globals record: the sheet is appended right behind, so the final
    // size of the globals is where its BOF starts.
    Set32(globals, offsetAt, static_cast<std::uint32_t>(globals.size()));
    return globals + sheet;
}

// One directory entry of 128 bytes. The name field is 64 bytes and its length counts the closing
// zero unit: "Workbook" gives 16 + 2 = 18, an unused entry 0. A name can have at most 31 units.
std::string DirEntry(const std::string &name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                     std::uint32_t size)
{
    std::string entry = Utf16(name);
    const auto nameBytes = static_cast<std::uint16_t>(name.empty() ? 0 : entry.size() + 2);
    entry.resize(64, '\0');
    Put16(entry, nameBytes);
    entry += static_cast<char>(type);
    entry += '\x01';
    Put32(entry, kFree);
    Put32(entry, kFree);
    Put32(entry, child);
    entry.append(16 + 4 + 16, '\0');
    Put32(entry, start);
    Put32(entry, size);
    Put32(entry, 0);
    return entry;
}

} // namespace

std::string TestXlsRecord(std::uint16_t type, const std::string &body)
{
    std::string out;
    Record(out, type, body);
    return out;
}

// Sector 0 is the FAT, the body starts at sector 1 and the directory comes last. The single FAT
// sector has 128 entries, one for itself and one for the directory, so the stream has room for 126
// sectors (64512 bytes) when it lies in ordinary ones.
bool WriteTestXls(const std::filesystem::path &file, const std::vector<std::vector<TestXlsCell>> &rows,
                  const TestXlsOptions &options)
{
    std::string stream =
        WorkbookStream(rows, options.declaredRows, options.declaredCols, options.date1904, options.sheetRecords);
    // A stream of 4096 bytes or more goes into ordinary sectors even when miniStream is set, as
    // the cutoff in the header demands.
    const bool mini = options.miniStream && stream.size() < 4096;
    std::uint32_t streamSize = 0;
    std::string fat;
    std::string body; // the sectors after the FAT sector
    std::uint32_t miniFatSector = kEndOfChain;
    std::uint32_t rootStart = kEndOfChain;
    std::uint32_t rootSize = 0;
    Put32(fat, kFatSector);
    if (mini) {
        // The stream in 64-byte mini sectors inside the root's stream, their
        // chain in a mini FAT of one sector.
        streamSize = static_cast<std::uint32_t>(stream.size());
        // For example, 1000 bytes take 16 mini sectors, so the root's stream is 1024 bytes in
        // sectors 2 and 3, and the directory lands in sector 4.
        const std::size_t miniSectors = (stream.size() + 63) / 64;
        std::string miniFat;
        for (std::size_t m = 0; m < miniSectors; ++m)
            Put32(miniFat, m + 1 == miniSectors ? kEndOfChain : static_cast<std::uint32_t>(m + 1));
        while (miniFat.size() < kSector)
            Put32(miniFat, kFree);
        stream.resize(miniSectors * 64, '\0');
        // Taken before the padding to whole sectors, so that the root's size covers just the mini
        // sectors.
        rootSize = static_cast<std::uint32_t>(stream.size());
        stream.resize((stream.size() + kSector - 1) / kSector * kSector, '\0');
        miniFatSector = 1;
        Put32(fat, kEndOfChain); // the mini FAT
        rootStart = 2;
        const auto rootSectors = static_cast<std::uint32_t>(stream.size() / kSector);
        for (std::uint32_t s = 0; s < rootSectors; ++s)
            Put32(fat, s + 1 == rootSectors ? kEndOfChain : rootStart + s + 1);
        body = miniFat + stream;
    } else {
        // Streams under 4096 bytes would belong in the mini stream; padding
        // past the last record keeps this one in ordinary sectors.
        streamSize = static_cast<std::uint32_t>(std::max<std::size_t>(stream.size(), 4096));
        stream.resize((streamSize + kSector - 1) / kSector * kSector, '\0');
        const auto streamSectors = static_cast<std::uint32_t>(stream.size() / kSector);
        // Sector s holds the next sector's number: three sectors would give 2, 3, end of chain.
        for (std::uint32_t s = 1; s <= streamSectors; ++s)
            Put32(fat, s == streamSectors ? kEndOfChain : s + 1);
        body = stream;
    }
    // Exact because both branches leave the body a whole number of sectors long; the 1 is the FAT
    // sector in front.
    const auto dirSector = static_cast<std::uint32_t>(1 + body.size() / kSector);
    Put32(fat, kEndOfChain); // the directory
    while (fat.size() < kSector)
        Put32(fat, kFree);

    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    header.append(16, '\0');
    Put16(header, 0x003E);
    Put16(header, 0x0003);
    Put16(header, 0xFFFE);
    // Sector sizes as powers of two: 2^9 = 512 bytes, and 2^6 = 64 for mini sectors.
    Put16(header, 9);
    Put16(header, 6);
    header.append(6, '\0');
    Put32(header, 0);         // directory sectors (none counted in version 3)
    Put32(header, 1);         // FAT sectors
    Put32(header, dirSector); // first directory sector
    Put32(header, 0);
    Put32(header, 4096);
    Put32(header, miniFatSector);
    Put32(header, mini ? 1 : 0);
    Put32(header, kEndOfChain); // no DIFAT sectors
    Put32(header, 0);
    Put32(header, 0); // the FAT is sector 0
    // The rest of the header is the list of FAT sectors, whose unused places are marked free.
    while (header.size() < kSector)
        Put32(header, kFree);

    // Four entries of 128 bytes fill the directory sector exactly, hence the two empty ones. The
    // root's child is entry 1, the workbook, whose start is mini sector 0 or ordinary sector 1.
    std::string dir = DirEntry("Root Entry", 5, 1, rootStart, rootSize) +
                      DirEntry("Workbook", 2, kFree, mini ? 0 : 1, streamSize) + DirEntry("", 0, kFree, kFree, 0) +
                      DirEntry("", 0, kFree, kFree, 0);

    std::ofstream out(file, std::ios::binary);
    out << header << fat << body << dir;
    // Flushing first lets a failed open or a late write error show in the result.
    return static_cast<bool>(out.flush());
}
