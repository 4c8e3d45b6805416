#include "jpeg_picture_reader.h"

#include "picture_input.h"

#include <jerror.h>

#include <algorithm>

namespace {

constexpr std::size_t kInputChunk = 64 * 1024;
// Every scan of a progressive picture passes over all its blocks again (and
// through the scratch file): a few bytes a scan could make a small file
// take hours. Encoders write about ten.
constexpr int kMaxScans = 100;
// Nor may the scans together pass over the picture's blocks more often than
// this (encoders pass over each block about six times): a hundred scans of
// one colour of a large picture, each a few bytes of end-of-band runs, are
// refused as soon as they pass it. Small pictures may still take their
// hundred scans over every block of a picture of the size they are sent at.
constexpr std::uint64_t kMaxPasses = 12;
constexpr std::uint64_t kLeastBlockVisits = std::uint64_t{kMaxScans} * 3 * (kMmsMaxWidth / 8) * (kMmsMaxHeight / 8);
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// The smallest scale in eighths whose output still covers the target:
// libjpeg scales while it transforms the blocks, far cheaper than decoding
// everything and averaging afterwards.
int EighthsFor(PictureSize source, PictureSize target)
{
    for (int eighths = 1; eighths < 8; ++eighths) {
        const long long w = (static_cast<long long>(source.width) * eighths + 7) / 8;
        const long long h = (static_cast<long long>(source.height) * eighths + 7) / 8;
        if (w >= target.width && h >= target.height)
            return eighths;
    }
    return 8;
}

} // namespace

JpegPictureReader::JpegPictureReader(PictureInput &input, const std::string &scratchFolder)
    : m_store(scratchFolder)
{
    m_source.input = &input;
    m_source.buffer.resize(kInputChunk);
    m_source.manager.init_source = &JpegPictureReader::InitSource;
    m_source.manager.fill_input_buffer = &JpegPictureReader::FillInput;
    m_source.manager.skip_input_data = &JpegPictureReader::SkipInput;
    m_source.manager.resync_to_restart = &jpeg_resync_to_restart;
    m_source.manager.term_source = &JpegPictureReader::TermSource;
    m_scans.manager.progress_monitor = &JpegPictureReader::CountScans;
}

JpegPictureReader::~JpegPictureReader()
{
    if (m_bCreated)
        jpeg_destroy_decompress(&m_cinfo);
}

// The library calls this before it reads on, a scan's information set once
// its header was read.
void JpegPictureReader::CountScans(j_common_ptr common)
{
    const auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto *counter = reinterpret_cast<ScanCounter *>(cinfo->progress);
    if (cinfo->input_scan_number > kMaxScans) {
        counter->tooMany = true;
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    }
    if (cinfo->input_scan_number == counter->nCounted)
        return;
    counter->nCounted = cinfo->input_scan_number;
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += std::uint64_t{cinfo->comp_info[c].width_in_blocks} * cinfo->comp_info[c].height_in_blocks;
    for (int c = 0; c < cinfo->comps_in_scan; ++c)
        counter->nVisits +=
            std::uint64_t{cinfo->cur_comp_info[c]->width_in_blocks} * cinfo->cur_comp_info[c]->height_in_blocks;
    if (counter->nVisits > std::max(kMaxPasses * blocks, kLeastBlockVisits)) {
        counter->tooMuchWork = true;
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    }
}

void JpegPictureReader::InitSource(j_decompress_ptr) {}
void JpegPictureReader::TermSource(j_decompress_ptr) {}

boolean JpegPictureReader::FillInput(j_decompress_ptr cinfo)
{
    auto *source = reinterpret_cast<Source *>(cinfo->src);
    const std::size_t n = source->input->Read(source->buffer.data(), source->buffer.size());
    if (n == 0) {
        // A file cut short ends as if its end marker had come; the library
        // fills what is missing and warns.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->manager.next_input_byte = kEndOfImage;
        source->manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    source->manager.next_input_byte = source->buffer.data();
    source->manager.bytes_in_buffer = n;
    return TRUE;
}

void JpegPictureReader::SkipInput(j_decompress_ptr cinfo, long bytes)
{
    auto *source = reinterpret_cast<Source *>(cinfo->src);
    while (bytes > 0) {
        if (static_cast<std::size_t>(bytes) <= source->manager.bytes_in_buffer) {
            source->manager.next_input_byte += bytes;
            source->manager.bytes_in_buffer -= static_cast<std::size_t>(bytes);
            return;
        }
        bytes -= static_cast<long>(source->manager.bytes_in_buffer);
        source->manager.bytes_in_buffer = 0;
        FillInput(cinfo);
    }
}

// Each of these begins with the trap's setjmp: libjpeg's errors land there.
bool JpegPictureReader::Header()
{
    if (setjmp(m_trap.jump))
        return false;
    jpeg_create_decompress(&m_cinfo);
    m_bCreated = true;
    m_cinfo.src = &m_source.manager;
    m_cinfo.progress = &m_scans.manager;
    jpeg_read_header(&m_cinfo, TRUE);
    return true;
}

bool JpegPictureReader::Start(PictureSize target)
{
    if (setjmp(m_trap.jump))
        return false;
    m_nEighths = EighthsFor(m_size, target);
    m_cinfo.scale_num = static_cast<unsigned>(m_nEighths);
    m_cinfo.scale_denom = 8;
    m_cinfo.dct_method = JDCT_ISLOW;
    // Smoothing guesses at coefficients from neighbouring blocks' averages;
    // at an eighth only the averages are kept.
    m_cinfo.do_block_smoothing = FALSE;
    const bool cmyk = m_cinfo.jpeg_color_space == JCS_CMYK || m_cinfo.jpeg_color_space == JCS_YCCK;
    m_cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    m_store.Attach(&m_cinfo, m_nEighths == 1);
    jpeg_start_decompress(&m_cinfo);
    return true;
}

void JpegPictureReader::ToRgb(const JSAMPLE *samples, int width)
{
    std::uint8_t *out = m_rgb.data();
    if (m_cinfo.out_color_space != JCS_CMYK) {
        std::copy(samples, samples + std::size_t(width) * 3, out);
        return;
    }
    // Photoshop writes its CMYK inverted (and marks it so); other writers
    // as the values stand.
    const bool inverted = m_cinfo.saw_Adobe_marker;
    for (int x = 0; x < width; ++x, samples += 4, out += 3) {
        const unsigned k = inverted ? samples[3] : 255u - samples[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? samples[c] : 255u - samples[c];
            out[c] = static_cast<std::uint8_t>((ink * k + 127u) / 255u);
        }
    }
}

bool JpegPictureReader::ReadRows()
{
    if (setjmp(m_trap.jump))
        return false;
    const int width = static_cast<int>(m_cinfo.output_width);
    while (m_cinfo.output_scanline < m_cinfo.output_height) {
        const int y = static_cast<int>(m_cinfo.output_scanline);
        JSAMPROW row = m_samples.data();
        if (jpeg_read_scanlines(&m_cinfo, &row, 1) != 1)
            return false;
        ToRgb(m_samples.data(), width);
        m_shrinker->AddPixels(y, 0, 1, m_rgb.data(), width);
    }
    return true;
}

bool JpegPictureReader::ReadHeader(std::string &reason)
{
    m_cinfo.err = m_trap.Install();
    if (!Header()) {
        reason = std::string("JPEG: ") + m_trap.message;
        return false;
    }
    m_size = {static_cast<int>(m_cinfo.image_width), static_cast<int>(m_cinfo.image_height)};
    return true;
}

MmsDecodeResult JpegPictureReader::Decode(PictureSize target, RgbPicture &out, std::string &reason)
{
    if (!Start(target)) {
        reason = m_scans.tooMany       ? "JPEG: more than " + std::to_string(kMaxScans) + " scans"
                 : m_scans.tooMuchWork ? "JPEG: scans of more than " + std::to_string(kMaxPasses) +
                                             " passes over its blocks"
                                       : std::string("JPEG: ") + m_trap.message;
        return MmsDecodeResult::Failed;
    }
    const PictureSize scaled{static_cast<int>(m_cinfo.output_width), static_cast<int>(m_cinfo.output_height)};
    const int components = m_cinfo.output_components;
    if (scaled.width < target.width || scaled.height < target.height || (components != 3 && components != 4)) {
        reason = "JPEG: decoded at a size or in colours not asked for";
        return MmsDecodeResult::Failed;
    }
    m_shrinker.emplace(scaled, target);
    m_samples.resize(std::size_t(scaled.width) * std::size_t(components));
    m_rgb.resize(std::size_t(scaled.width) * 3);
    if (!ReadRows()) {
        reason = std::string("JPEG: ") + m_trap.message;
        return MmsDecodeResult::Failed;
    }
    out = m_shrinker->Result();
    m_shrinker.reset();
    return MmsDecodeResult::Decoded;
}
