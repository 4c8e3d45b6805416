/*
 * Turns a picture file into a JPEG small enough to attach. Prepare drives the work: it checks the
 * file's size, header and structure, picks a free name, has the codec decode at the scaled size,
 * searches for the highest quality that fits and writes the result. Each step runs only if those
 * before it passed, so the codec never sees a file that an earlier check refused. A failure comes
 * back as an error and a code, which MmsPrepareErrorText turns into the text for the user. The
 * header parsers read only a few bytes at stated offsets and decode nothing.
 */
#include "mms_picture.h"

#include "byte_order.h"
#include "daily_log.h"
#include "PrivateFiles.h"
#include "mms_picture_scan.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Reads at absolute offsets from one open stream, keeping no position between calls, so a caller
// can go back to offset 0 after a read that failed.
class HeaderReader {
public:
    explicit HeaderReader(const std::string& path) : m_in(path, std::ios::binary) {}
    bool ok() const { return static_cast<bool>(m_in); }

    // Reads n bytes at an absolute offset; false when the file is shorter.
    bool ReadAt(uint64_t offset, unsigned char* out, size_t n)
    {
        // A short read leaves the fail bit set, and the next seek would fail without clear().
        // ReadHeader counts on this when its 26-byte read falls short and it asks for 10.
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>(offset));
        m_in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return static_cast<size_t>(m_in.gcount()) == n;
    }

private:
    std::ifstream m_in;
};

using byte_order::Be16;
using byte_order::Be32;
using byte_order::Le16;
using byte_order::Le32;

std::optional<PictureSize> Sized(int64_t width, int64_t height)
{
    // The parameters are 64 bits wide so that an unsigned 32-bit field arrives as its true value:
    // 0xFFFFFFFF is refused here as too large instead of turning into -1.
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureSize> JpegSize(HeaderReader& in)
{
    // Walk the marker segments up to the first frame header; each segment
    // states its own length, so only their headers are read.
    uint64_t pos = 2;
    // The bound counts passes, not just segments: stray and fill bytes use them up too, so a long
    // run of junk ends the walk.
    for (int segments = 0; segments < 100000; ++segments) {
        unsigned char m[2];
        if (!in.ReadAt(pos, m, 2)) return std::nullopt;
        if (m[0] != 0xFF) {  // a stray byte, which decoders pass over
            ++pos;
            continue;
        }
        // Steps one byte, not two, because the second 0xFF may itself start the marker: FF FF C0
        // is read as FF C0 on the next pass.
        if (m[1] == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        const unsigned char marker = m[1];
        // These markers stand alone with no length field; reading one would take the next marker's
        // bytes for a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the data
        unsigned char len[2];
        if (!in.ReadAt(pos + 2, len, 2)) return std::nullopt;
        const uint32_t length = Be16(len);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the same range but are not frame headers, so their segments are
        // skipped like the others.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char sof[5];
            // The length counts its own two bytes, so 7 is the least that covers the five read
            // here: one of precision, two of height, two of width. Height comes before width,
            // hence the swapped offsets below.
            if (length < 7 || !in.ReadAt(pos + 4, sof, 5)) return std::nullopt;
            return Sized(Be16(sof + 3), Be16(sof + 1));
        }
        // The 2 is for the marker, which the length leaves out. A segment at 2 with length 16 puts
        // the next marker at 20.
        pos += 2 + length;
    }
    return std::nullopt;
}

// Finds width and height in the first directory, whose offset is stored at byte 4. The directory
// is a 16-bit entry count followed by entries of 12 bytes. A tag that is missing leaves its side
// 0, which Sized refuses; if a tag repeats, the last one read wins.
std::optional<PictureSize> TiffSize(HeaderReader& in, bool little)
{
    auto u16 = [little](const unsigned char* p) { return little ? Le16(p) : Be16(p); };
    auto u32 = [little](const unsigned char* p) { return little ? Le32(p) : Be32(p); };
    unsigned char b[12];
    if (!in.ReadAt(4, b, 4)) return std::nullopt;
    const uint32_t ifd = u32(b);
    if (!in.ReadAt(ifd, b, 2)) return std::nullopt;
    const uint32_t entries = u16(b);
    int64_t width = 0, height = 0;
    for (uint32_t i = 0; i < entries && i < 4096; ++i) {
        // The sum is made in 64 bits because ifd comes from the file and may be close to 4 GB,
        // where 32 bits would wrap to an offset near the start.
        if (!in.ReadAt(uint64_t(ifd) + 2 + uint64_t(i) * 12, b, 12)) return std::nullopt;
        const uint32_t tag = u16(b), type = u16(b + 2);
        // A 16-bit value (type 3) sits in the first two bytes of the field. Read as 32 bits in a
        // big-endian file, 100 stored as 00 64 00 00 would come out as 6553600. Other types give 0
        // and so no size.
        const uint32_t value = type == 3 ? u16(b + 8) : type == 4 ? u32(b + 8) : 0;
        if (tag == 256) width = value;
        if (tag == 257) height = value;
    }
    return Sized(width, height);
}

// Picks the format by its leading bytes, not by the file name. Two bytes are enough to choose the
// JPEG walk, 10 reach the end of the GIF size, and PNG and BMP need the full 26, which is what
// `more` records. A known signature with an unusable size gives nullopt without trying other
// formats.
std::optional<PictureHeader> ReadHeader(HeaderReader& in)
{
    unsigned char h[26] = {};
    if (!in.ReadAt(0, h, 2)) return std::nullopt;
    const bool more = in.ReadAt(0, h, sizeof h);

    if (h[0] == 0xFF && h[1] == 0xD8) {
        if (auto size = JpegSize(in)) return PictureHeader{PictureFormat::Jpeg, *size};
        return std::nullopt;
    }
    if (!more && !in.ReadAt(0, h, 10)) return std::nullopt;
    if (std::memcmp(h, "\x89PNG\r\n\x1A\n", 8) == 0 && more && std::memcmp(h + 12, "IHDR", 4) == 0) {
        if (auto size = Sized(Be32(h + 16), Be32(h + 20))) return PictureHeader{PictureFormat::Png, *size};
        return std::nullopt;
    }
    if (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0) {
        if (auto size = Sized(Le16(h + 6), Le16(h + 8))) return PictureHeader{PictureFormat::Gif, *size};
        return std::nullopt;
    }
    if (h[0] == 'B' && h[1] == 'M' && more) {
        // The size of the info header decides the layout: 12 means 16-bit sides, 40 or more signed
        // 32-bit ones, and other values leave no size. The height is widened before abs because
        // the lowest 32-bit value has no positive counterpart; as 2147483648 it is then refused by
        // Sized.
        const uint32_t dib = Le32(h + 14);
        std::optional<PictureSize> size;
        if (dib == 12)
            size = Sized(Le16(h + 18), Le16(h + 20));
        else if (dib >= 40)
            // A negative height marks a top-down bitmap.
            size = Sized(static_cast<int32_t>(Le32(h + 18)),
                         std::abs(static_cast<int64_t>(static_cast<int32_t>(Le32(h + 22)))));
        if (size) return PictureHeader{PictureFormat::Bmp, *size};
        return std::nullopt;
    }
    if (h[0] == 'I' && h[1] == 'I' && h[2] == 42 && h[3] == 0) {
        if (auto size = TiffSize(in, true)) return PictureHeader{PictureFormat::Tiff, *size};
        return std::nullopt;
    }
    if (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 42) {
        if (auto size = TiffSize(in, false)) return PictureHeader{PictureFormat::Tiff, *size};
        return std::nullopt;
    }
    return std::nullopt;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    // tolower is undefined for negative values, which bytes of a non-ASCII name can be where char
    // is signed, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Written whole under the name that will be sent, or not at all: the file
// has no name until its last byte is written, so neither a failed write nor
// a program ended meanwhile leaves a half picture, or anything else, behind.
bool WriteWhole(const std::string& path, const std::string& bytes)
{
    return fileutil::ReplaceFileInFolder(path, bytes);
}

}  // namespace

// A file that cannot be opened, an unknown format and an unusable size all give nullopt; the
// caller cannot tell them apart.
std::optional<PictureHeader> ReadPictureHeader(const std::string& path)
{
    HeaderReader in(path);
    if (!in.ok()) return std::nullopt;
    return ReadHeader(in);
}

// A picture under both maximums keeps its size; reaching either one is enough to scale. The
// smaller of the two factors keeps the proportions and makes both sides fit. The fraction is cut
// off, so a 9-pixel side at factor 0.1 would become 0 and is raised to 1.
PictureSize ScaledMmsSize(PictureSize source)
{
    if (source.width < kMmsMaxWidth && source.height < kMmsMaxHeight) return source;
    const double factor = std::min(double(kMmsFitWidth) / source.width, double(kMmsFitHeight) / source.height);
    return PictureSize{std::max(1, static_cast<int>(source.width * factor)),
                       std::max(1, static_cast<int>(source.height * factor))};
}

// Judges the name alone, by what follows the last dot, in any letter case: "a.png.JPG" counts as
// jpg. A name without a dot, or ending in one, is refused.
bool IsAcceptedPictureExtension(std::string_view fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string ext = Lower(fileName.substr(dot + 1));
    for (const char* accepted : {"bmp", "jpg", "jpeg", "png", "gif", "tif", "tiff"})
        if (ext == accepted) return true;
    return false;
}

std::string PictureFileName(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Halves the range between low and high, taking for granted that a higher quality gives more
// bytes. high is never tried itself while it is above low. If 75 fits and 76 does not, 0 to 100
// tries 50, 75, 87, 81, 78, 76 and then 75 again, whose bytes are returned. The repeat is needed
// because bytes of earlier fits are not kept. If encode fails or nothing fits, quality keeps its
// initial value.
FittedJpeg FitJpegQuality(const std::function<std::optional<std::string>(int quality)>& encode, int low, int high,
                          uint64_t maxBytes)
{
    FittedJpeg fitted;
    for (;;) {
        const int q = (low + high) / 2;
        std::optional<std::string> jpeg = encode(q);
        ++fitted.encodings;
        if (!jpeg) return fitted;
        if (jpeg->size() > maxBytes) {
            // low only ever holds a quality that fitted (or the first 0), so a
            // miss at low itself means nothing fits.
            if (q == low) return fitted;
            high = q;
        } else if (q == low) {
            fitted.quality = q;
            fitted.bytes = std::move(*jpeg);
            return fitted;
        } else {
            low = q;
        }
    }
}

// Gives 14 digits of local time down to the second. Two calls within one second give the same
// stamp; the counter in FreePictureName tells them apart.
std::string MmsTimeStamp(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &local);
    return buffer;
}

// Returns the first name not in use, counting from _00; a negative maxCounter means no upper
// bound. An error while looking counts as taken. Nothing is created, so the name stays free until
// the caller writes the file.
std::optional<std::string> FreePictureName(const std::string& folder, const std::string& stamp, int maxCounter)
{
    for (int counter = 0; maxCounter < 0 || counter <= maxCounter; ++counter) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%02d.jpg", stamp.c_str(), counter);
        std::string path = folder + "/" + name;
        std::error_code ec;
        if (!fs::exists(path, ec) && !ec) return path;
    }
    return std::nullopt;
}

std::string MmsPrepareErrorText(const MmsPrepareResult& result, std::string_view sourceFileName)
{
    // The view need not end in a zero byte, which %s relies on, so it is copied into a string that
    // outlives the formatting.
    const std::string name(sourceFileName);
    auto with = [&name](const char* format, int code = 0) {
        return StringFormat(format, name.c_str(), code);
    };
    switch (result.error) {
    case MmsPrepareError::None: return {};
    case MmsPrepareError::SizeUnreadable:
        return with("첨부한 '%s' 파일의 크기 확인에 실패하였습니다.\n파일을 확인해주세요.");
    // The limit in this text and in the resolution text below is written out by hand; changing
    // kMmsMaxSourceBytes or kMmsMaxSourceSide does not change what the user reads.
    case MmsPrepareError::FileTooLarge:
        return with("첨부한 '%s' 파일의 용량이\n리사이즈할 수 있는 최대 크기를 벗어났습니다.\n\n"
                    "리사이즈 가능 최대 파일 용량: 100MB");
    case MmsPrepareError::ResolutionTooLarge:
        return with("첨부한 '%s' 파일의 해상도가\n리사이즈할 수 있는 최대 크기를 벗어났습니다.\n\n"
                    "리사이즈 가능 최대 해상도: 32768x32768");
    case MmsPrepareError::FolderFailed: return kMmsFolderFailedText;
    case MmsPrepareError::NoFreeName:
        return with("첨부한 '%s' 파일의 임시 사진 파일 쓰기에 실패하였습니다.\n잠시 후 다시 시도해 주십시오.");
    case MmsPrepareError::WriteFailed:
        return with("첨부한 '%s' 파일의 임시 사진 파일 쓰기에 실패하였습니다.\n파일을 확인해 주십시오.\n에러코드: %d",
                    result.code);
    case MmsPrepareError::FitFailed:
        return with("첨부한 '%s' 파일을 임시 사진 파일을 첨부 가능한 용량으로 조절하는데 실패했습니다.");
    case MmsPrepareError::StatFailed:
        return with("첨부한 '%s' 파일의 임시 사진 파일 상태 확인에 실패했습니다.");
    case MmsPrepareError::PieceTooLarge:
        // This text takes its limits from the constants. %lld needs 64-bit arguments, so keep both
        // that wide; the division cuts to whole megabytes.
        return StringFormat("첨부한 '%s' 파일의 타일 또는 스트립 크기가\n리사이즈할 수 있는 최대 크기를 벗어났습니다.\n\n"
                            "리사이즈 가능 최대 타일/스트립 크기: %lld픽셀, %lldMB",
                            name.c_str(), kMaxPicturePiecePixels, kMaxPicturePieceBytes / (1024 * 1024));
    }
    return {};
}

std::string MmsAlreadyAttachedText(std::string_view fileName)
{
    return StringFormat("첨부한 '%s' 파일은 이미 첨부되어 있습니다.", std::string(fileName).c_str());
}

// The codec is used through Load, Size, Decode and EncodeJpeg in that order. The log may be null,
// so each use of it must test first. An empty clock is replaced by the system clock.
MmsPicturePreparer::MmsPicturePreparer(IMmsPictureCodec& codec, std::string mmsFolder, CDailyLog* log, Clock clock)
    : m_codec(codec), m_strMmsFolder(std::move(mmsFolder)), m_log(log),
      m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); }))
{
}

MmsPrepareResult MmsPicturePreparer::Fail(MmsPrepareError error, int code) const
{
    MmsPrepareResult result;
    result.error = error;
    result.code = code;
    return result;
}

// Codec failure codes shown in the write-failure box.
namespace {
// 2 means that the header or structure check refused the file; 1 that the codec failed to load or
// decode it, or that the finished JPEG could not be written.
constexpr int kNotAPicture = 2;
constexpr int kCodecFailed = 1;
}  // namespace

MmsPrepareResult MmsPicturePreparer::Prepare(const std::string& sourcePath)
{
    if (m_log) m_log->WriteF("CSmsDeviceDlg::CheckMmsFile() 시작. file=%s", PictureFileName(sourcePath).c_str());

    std::error_code ec;
    const uint64_t fileBytes = fs::file_size(sourcePath, ec);
    // ec must be tested before the size: on an error file_size returns the largest value, which
    // would be reported as a file too large.
    if (ec) {
        if (m_log) m_log->WriteF("CSmsDeviceDlg::CheckMmsFile() 파일 크기 확인 실패. path=%s", sourcePath.c_str());
        return Fail(MmsPrepareError::SizeUnreadable);
    }
    if (fileBytes > kMmsMaxSourceBytes) return Fail(MmsPrepareError::FileTooLarge);

    // The header's size is checked before the decoder sees the file: a small
    // crafted file can claim a size whose decoding would exhaust memory.
    const std::optional<PictureHeader> header = ReadPictureHeader(sourcePath);
    if (!header) return Fail(MmsPrepareError::WriteFailed, kNotAPicture);
    // A side equal to the limit is already refused. The test runs three times, on the sizes given
    // by the header, the scan and the codec.
    const auto overLimits = [](PictureSize size) {
        return size.width >= kMmsMaxSourceSide || size.height >= kMmsMaxSourceSide;
    };
    if (overLimits(header->size)) return Fail(MmsPrepareError::ResolutionTooLarge);
    // Every length the file states is checked against it, and the decoder
    // gets only the blocks that make the picture: a broken or crafted file
    // is a picture that cannot be read, refused before anything allocates.
    std::string broken;
    const std::optional<PictureLayout> layout = ScanPictureFile(sourcePath, broken);
    if (!layout) {
        if (m_log) m_log->WriteF("CSmsDeviceDlg::CheckMmsFile() 그림 구조 오류. file=%s, reason=%s",
                                 PictureFileName(sourcePath).c_str(), broken.c_str());
        return Fail(MmsPrepareError::WriteFailed, kNotAPicture);
    }
    if (overLimits(layout->size)) return Fail(MmsPrepareError::ResolutionTooLarge);

    fs::create_directories(m_strMmsFolder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // ec and by the folder being there.
    if (ec || !fs::is_directory(m_strMmsFolder, ec)) {
        if (m_log) m_log->WriteF("CSmsDeviceDlg::CheckMmsFile() MMS 폴더 생성 실패. path=%s", m_strMmsFolder.c_str());
        return Fail(MmsPrepareError::FolderFailed);
    }
    // Allows _00 to _99, so 100 names for one second. Choosing the name before decoding means that
    // a folder with none left costs no decoding.
    const std::optional<std::string> prepared = FreePictureName(m_strMmsFolder, MmsTimeStamp(m_clock()), 99);
    if (!prepared) return Fail(MmsPrepareError::NoFreeName);

    // Asks the codec for its reason, so call it right after the codec call that failed.
    const auto codecFailed = [&] {
        if (m_log)
            m_log->WriteF("CSmsDeviceDlg::CheckMmsFile() 그림 해독 실패. file=%s, reason=%s",
                          PictureFileName(sourcePath).c_str(), m_codec.Failure().c_str());
    };
    if (!m_codec.Load(sourcePath, *layout)) {
        codecFailed();
        return Fail(MmsPrepareError::WriteFailed, kCodecFailed);
    }
    const PictureSize decoded = m_codec.Size();
    // The decoder's own size rules what is scaled, should the header have lied.
    if (overLimits(decoded)) return Fail(MmsPrepareError::ResolutionTooLarge);
    switch (m_codec.Decode(ScaledMmsSize(decoded))) {
    case MmsDecodeResult::Decoded: break;
    case MmsDecodeResult::PieceTooLarge:
        codecFailed();
        return Fail(MmsPrepareError::PieceTooLarge);
    case MmsDecodeResult::Failed:
        codecFailed();
        return Fail(MmsPrepareError::WriteFailed, kCodecFailed);
    }

    if (m_log) m_log->WriteF("CSmsDeviceDlg::CheckMmsFile() 변환 파일=%s", prepared->c_str());
    // Encodes the one decoded picture up to 8 times, so EncodeJpeg must leave it unchanged. The
    // best possible result is 99, reached when 50, 75, 87, 93, 96, 98 and 99 all fit.
    FittedJpeg fitted = FitJpegQuality([this](int quality) { return m_codec.EncodeJpeg(quality); }, 0, 100);
    // A negative quality stands both for no quality that fits and for an encoder that failed; the
    // user gets the same text for either.
    if (fitted.quality < 0) return Fail(MmsPrepareError::FitFailed);
    if (!WriteWhole(*prepared, fitted.bytes)) return Fail(MmsPrepareError::WriteFailed, kCodecFailed);

    // Measures the file on disk, not the bytes in memory, so the limit is checked on what will be
    // attached.
    const uint64_t preparedBytes = fs::file_size(*prepared, ec);
    if (ec || preparedBytes > kMmsMaxFileBytes) return Fail(MmsPrepareError::StatFailed);

    MmsPrepareResult result;
    result.preparedPath = *prepared;
    result.quality = fitted.quality;
    return result;
}
