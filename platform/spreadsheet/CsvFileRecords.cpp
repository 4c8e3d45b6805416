#include "CsvFileRecords.h"

#include "cp949.h"

#include <fstream>
#include <streambuf>

namespace {

constexpr std::size_t kBlockBytes = 64u << 10;

} // namespace

// The file's text as UTF-8, decoded a block at a time as the record reader
// asks for bytes.
class CsvFileRecords::DecodingBuffer : public std::streambuf {
public:
    DecodingBuffer(const std::filesystem::path &file, CsvTextEncoding encoding)
        : m_file(file, std::ios::binary), m_encoding(encoding), m_block(kBlockBytes)
    {
        m_bFailed = !m_file.is_open();
    }
    bool Failed() const { return m_bFailed; }

    // The decoded bytes not read yet, at least one unless the text has
    // ended (or can no longer be read).
    std::string_view Available()
    {
        if (gptr() == egptr() && underflow() == traits_type::eof())
            return {};
        return {gptr(), static_cast<std::size_t>(egptr() - gptr())};
    }
    // Takes n bytes of Available().
    void Take(std::size_t n) { gbump(static_cast<int>(n)); }

protected:
    int_type underflow() override
    {
        while (gptr() == egptr()) {
            if (m_bFailed || m_bEnded)
                return traits_type::eof();
            m_file.read(m_block.data(), static_cast<std::streamsize>(m_block.size()));
            const auto read = static_cast<std::size_t>(m_file.gcount());
            if (read == 0) {
                m_bEnded = true;
                m_bFailed = m_file.bad() || (m_encoding == CsvTextEncoding::Cp949 && !m_cp949.Finish());
                return traits_type::eof();
            }
            std::string_view piece(m_block.data(), read);
            m_text.clear();
            if (m_encoding == CsvTextEncoding::Cp949) {
                if (!m_cp949.Feed(piece, m_text)) {
                    m_bFailed = true;
                    return traits_type::eof();
                }
            } else {
                if (m_bFirstBlock && m_encoding == CsvTextEncoding::Utf8 &&
                    piece.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
                    piece.remove_prefix(kUtf8ByteOrderMark.size());
                m_text.assign(piece);
            }
            m_bFirstBlock = false;
            setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    std::ifstream m_file;
    const CsvTextEncoding m_encoding;
    Cp949StreamDecoder m_cp949;
    std::vector<char> m_block;
    std::string m_text;
    bool m_bFirstBlock = true;
    bool m_bEnded = false;
    bool m_bFailed = false;
};

CsvFileRecords::CsvFileRecords(const SpreadsheetLimits &limits)
    : m_bounds{limits.nMaxCellBytes, limits.nMaxColumns}
{
}

CsvFileRecords::~CsvFileRecords() = default;

CsvFileRecords::Opened CsvFileRecords::Open(const std::filesystem::path &file)
{
    m_buffer.reset();
    {
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open())
            return Opened::CannotRead;
        CsvTextEncodingScan scan;
        std::vector<char> block(kBlockBytes);
        while (in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            scan.Feed(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
        }
        if (in.bad())
            return Opened::CannotRead;
        const std::optional<CsvTextEncoding> encoding = scan.Finish();
        if (!encoding)
            return Opened::NotText;
        m_encoding = *encoding;
    }
    m_buffer = std::make_unique<DecodingBuffer>(file, m_encoding);
    m_bEndSeen = false;
    if (m_buffer->Failed())
        return Opened::CannotRead;
    return Opened::Ok;
}

bool CsvFileRecords::AtEnd()
{
    return Peek() == kEnd;
}

int CsvFileRecords::Peek()
{
    const std::string_view rest = m_buffer ? m_buffer->Available() : std::string_view();
    if (rest.empty()) {
        m_bEndSeen = true;
        return kEnd;
    }
    return static_cast<unsigned char>(rest.front());
}

int CsvFileRecords::Get()
{
    const int c = Peek();
    if (c != kEnd)
        m_buffer->Take(1);
    return c;
}

// Read from the decoded block in place: the bytes between two that matter (a
// quote, a comma, a line break, a NUL) go into the field as one run. The
// reading stops at the first byte past a bound, so that a hostile file costs
// no more than the bounds whatever it holds.
CsvRecordRead CsvFileRecords::Next(int minFields, std::vector<std::string> &fields)
{
    fields.clear();
    if (!m_buffer || m_bEndSeen)
        return CsvRecordRead::NoRecord;
    std::string field;
    std::size_t fieldCount = 1;
    const std::size_t minimum = minFields > 0 ? static_cast<std::size_t>(minFields) : 0;
    bool inQuotes = false;
    // A field's text ends at a NUL; the rest of the field is read over and
    // dropped, its bytes counted against the bound all the same.
    bool fieldEnded = false;
    std::size_t fieldBytes = 0;
    const auto stop = [&](CsvRecordRead why) {
        fields.clear();
        return why;
    };
    // Keeps the run of ordinary bytes at the front of the block (none of
    // stops); false once a byte passes the bound, that byte taken.
    const auto keepRun = [&](std::string_view stops) {
        const std::string_view rest = m_buffer->Available();
        std::size_t n = rest.find_first_of(stops);
        if (n == std::string_view::npos)
            n = rest.size();
        const std::size_t room = m_bounds.nMaxFieldBytes - fieldBytes;
        const bool over = n > room;
        const std::size_t taken = over ? room : n;
        if (!fieldEnded)
            field.append(rest.data(), taken);
        fieldBytes += taken;
        m_buffer->Take(over ? taken + 1 : taken);
        return !over;
    };
    const auto keep = [&](char c) {
        if (fieldBytes >= m_bounds.nMaxFieldBytes)
            return false;
        ++fieldBytes;
        fieldEnded = fieldEnded || c == '\0';
        if (!fieldEnded)
            field += c;
        return true;
    };
    static constexpr std::string_view kQuotedStops("\"\0", 2);
    static constexpr std::string_view kPlainStops("\",\r\n\0", 5);
    for (;;) {
        if (!keepRun(inQuotes ? kQuotedStops : kPlainStops))
            return stop(CsvRecordRead::FieldTooLong);
        const int c = Get();
        if (inQuotes) {
            if (c != '"') {
                if (c == kEnd)
                    return stop(CsvRecordRead::NoRecord);
                if (!keep(static_cast<char>(c)))
                    return stop(CsvRecordRead::FieldTooLong);
                continue;
            }
            const int next = Peek();
            if (next == '"') {
                Get();
                if (!keep('"'))
                    return stop(CsvRecordRead::FieldTooLong);
            } else if (next == kEnd) {
                // A quoted last field closed by the file's last byte.
                fields.push_back(std::move(field));
                return CsvRecordRead::Record;
            } else {
                inQuotes = false;
            }
            continue;
        }
        if (c == '"') {
            inQuotes = true;
        } else if (c == ',') {
            if (fieldCount >= m_bounds.nMaxFields)
                return stop(CsvRecordRead::TooManyFields);
            ++fieldCount;
            fields.push_back(std::move(field));
            field.clear();
            fieldEnded = false;
            fieldBytes = 0;
        } else if (c == '\r' || c == '\n' || c == kEnd) {
            // A line break before the record has all its fields is part of
            // an unquoted field's text.
            if (fieldCount >= minimum) {
                if (Peek() == '\n')
                    Get();
                fields.push_back(std::move(field));
                return CsvRecordRead::Record;
            }
            if (c == kEnd)
                return stop(CsvRecordRead::NoRecord);
            if (!keep(static_cast<char>(c)))
                return stop(CsvRecordRead::FieldTooLong);
        } else if (!keep(static_cast<char>(c))) {
            return stop(CsvRecordRead::FieldTooLong);
        }
    }
}

bool CsvFileRecords::ReadFailed() const
{
    return !m_buffer || m_buffer->Failed();
}
