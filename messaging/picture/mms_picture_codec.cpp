/*
 * Loads one picture, decodes it once at the size asked for and encodes the result. Load must
 * succeed before Decode, and Decode before EncodeJpeg, which may then run again at other qualities
 * on the kept pixels. Decode uses up the reader and the input, so another Decode needs another
 * Load.
 */
#include "mms_picture_codec.h"

#include "jpeg_encoder.h"

MmsPictureCodec::MmsPictureCodec(std::string scratchFolder) : m_strScratch(std::move(scratchFolder)) {}

bool MmsPictureCodec::Load(const std::string &path, const PictureLayout &layout)
{
    m_picture.reset();
    // The input must outlive the reader built on it, so the reader goes first.
    m_reader.reset();
    m_strFailure.clear();
    m_size = {};
    m_input = std::make_unique<PictureInput>(path, layout);
    if (!m_input->Ok()) {
        m_strFailure = "the file cannot be read";
        return false;
    }
    m_reader = MakePictureReader(layout.format, *m_input, m_strScratch);
    if (!m_reader || !m_reader->ReadHeader(m_strFailure)) {
        m_reader.reset();
        return false;
    }
    m_size = m_reader->Size();
    return true;
}

PictureSize MmsPictureCodec::Size() const
{
    return m_size;
}

MmsDecodeResult MmsPictureCodec::Decode(PictureSize size)
{
    if (!m_reader || size.width <= 0 || size.height <= 0 || size.width > m_size.width || size.height > m_size.height) {
        m_strFailure = "no picture to decode at that size";
        return MmsDecodeResult::Failed;
    }
    RgbPicture picture;
    const MmsDecodeResult result = m_reader->Decode(size, picture, m_strFailure);
    // The file is read once; what it held is now the picture.
    m_reader.reset();
    m_input.reset();
    if (result == MmsDecodeResult::Decoded)
        m_picture = std::move(picture);
    return result;
}

std::optional<std::string> MmsPictureCodec::EncodeJpeg(int quality)
{
    if (!m_picture)
        return std::nullopt;
    // The :: picks the free function; the bare name would find this member, which takes no
    // picture.
    return ::EncodeJpeg(*m_picture, quality);
}
