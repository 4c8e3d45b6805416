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
    m_in.reset();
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
    if (m_buffer->Failed())
        return Opened::CannotRead;
    m_in = std::make_unique<std::istream>(m_buffer.get());
    return Opened::Ok;
}

bool CsvFileRecords::AtEnd()
{
    return !m_in || m_in->peek() == std::istream::traits_type::eof();
}

CsvRecordRead CsvFileRecords::Next(int minFields, std::vector<std::string> &fields)
{
    if (!m_in) {
        fields.clear();
        return CsvRecordRead::NoRecord;
    }
    return ReadBoundedCsvRecord(*m_in, ',', minFields, m_bounds, fields);
}

bool CsvFileRecords::ReadFailed() const
{
    return !m_buffer || m_buffer->Failed();
}
