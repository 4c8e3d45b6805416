// Pictures of multimedia messages: the limits a source and a prepared file
// keep, the size a source is read as from its header before anything decodes
// it, the scaling, the search for the highest JPEG quality that fits, the
// file names, and the whole preparation over an injected codec (the windows
// give it MmsPictureCodec, picture/mms_picture_codec.h). No wx here.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CDailyLog;
struct PictureLayout;

inline constexpr int kMmsMaxPictures = 3;
inline constexpr uint64_t kMmsMaxSourceBytes = 104857600;  // 100 MB
inline constexpr int kMmsMaxSourceSide = 32768;            // each side less than this
// A picture is decoded straight at the size it is sent at, row by row, so
// any size within the limits above is prepared in bounded memory. Only a
// TIFF whose pixels lie in separate planes, or in tiles, is read a strip or
// a tile at a time: at most this many pixels of one.
inline constexpr long long kMaxPicturePiecePixels = 8 * 1024 * 1024;
// Nor may one hold more than these bytes of samples (a piece of the most
// pixels in 8 bits of red, green, blue and alpha): samples of 16 bits take
// twice the room of the pixels they make.
inline constexpr long long kMaxPicturePieceBytes = 4 * kMaxPicturePiecePixels;
inline constexpr int kMmsMaxWidth = 1500;   // prepared: width less than this
inline constexpr int kMmsMaxHeight = 1440;  // prepared: height less than this
inline constexpr int kMmsFitWidth = 1488;
inline constexpr int kMmsFitHeight = 1424;
inline constexpr uint64_t kMmsMaxFileBytes = 307200;

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

enum class PictureFormat { Jpeg, Png, Gif, Bmp, Tiff };

struct PictureHeader {
    PictureFormat format;
    PictureSize size;
};

// The format and size as the file's header states them, reading only the
// header (for a JPEG, the markers up to its frame header); nullopt when the
// file is none of the accepted formats or its header is damaged.
std::optional<PictureHeader> ReadPictureHeader(const std::string& path);

// The size a picture is prepared at: unchanged below 1500 by 1440, else
// scaled by the smaller of 1488 / width and 1424 / height, truncated.
PictureSize ScaledMmsSize(PictureSize source);

// Whether a dropped file's extension is one of the accepted picture kinds
// (compared without regard to case).
bool IsAcceptedPictureExtension(std::string_view fileName);

// The file's name after its last folder separator.
std::string PictureFileName(std::string_view path);

// Searches the highest quality 0 to 99 whose JPEG fits kMmsMaxFileBytes by
// bisection between low and high (as 0 and 100 it settles on 99 for a picture
// that fits at every quality). `encode` returns the JPEG at a quality, or
// nullopt when encoding failed. The result's quality is -1 when none fits.
struct FittedJpeg {
    int quality = -1;
    std::string bytes;
    int encodings = 0;
};
FittedJpeg FitJpegQuality(const std::function<std::optional<std::string>(int quality)>& encode, int low, int high,
                          uint64_t maxBytes = kMmsMaxFileBytes);

// "%Y%m%d%H%M%S" of a local time.
std::string MmsTimeStamp(std::chrono::system_clock::time_point when);

// The first "<folder>/<stamp>_NN.jpg" (NN from 00) that does not exist, trying
// at most `maxCounter` + 1 names; nullopt when all exist. A negative
// maxCounter tries without bound.
std::optional<std::string> FreePictureName(const std::string& folder, const std::string& stamp, int maxCounter);

enum class MmsDecodeResult {
    Decoded,
    // The file cannot be read as a picture, or the decoder's scratch file
    // cannot be written.
    Failed,
    // A strip or tile holds more than kMaxPicturePiecePixels pixels or
    // kMaxPicturePieceBytes bytes.
    PieceTooLarge,
};

// What the preparation needs of an image library.
class IMmsPictureCodec {
public:
    virtual ~IMmsPictureCodec() = default;
    // Opens the picture in the parts of the file the layout names
    // (mms_picture_scan.h), as one stream of the layout's format, and reads
    // its size; only called once the file's structure and sizes passed the
    // checks.
    virtual bool Load(const std::string& path, const PictureLayout& layout) = 0;
    virtual PictureSize Size() const = 0;
    // Decodes the picture straight at `size` (at most its own on each side),
    // never holding it whole at its own size.
    virtual MmsDecodeResult Decode(PictureSize size) = 0;
    virtual std::optional<std::string> EncodeJpeg(int quality) = 0;
    // Why Load or Decode failed, for the log.
    virtual std::string Failure() const { return {}; }
};

enum class MmsPrepareError {
    None,
    SizeUnreadable,
    FileTooLarge,
    ResolutionTooLarge,
    FolderFailed,
    NoFreeName,
    WriteFailed,
    FitFailed,
    StatFailed,
    PieceTooLarge,
};

struct MmsPrepareResult {
    std::string preparedPath;  // empty when refused
    MmsPrepareError error = MmsPrepareError::None;
    int code = 0;  // the codec's failure for WriteFailed
    int quality = -1;
};

// The box a refusal shows, with the source's file name.
std::string MmsPrepareErrorText(const MmsPrepareResult& result, std::string_view sourceFileName);

// Prepares one picture for sending: refuses by the source's file size, by
// the size its header states and by its structure (a file whose blocks run
// past its end or whose data cannot hold its pixels is a picture that cannot
// be read), decodes only the parts that make the picture straight at the
// size it is sent at, and writes the JPEG of the highest quality that fits
// into "<mmsFolder>/<stamp>_NN.jpg".
class MmsPicturePreparer {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    MmsPicturePreparer(IMmsPictureCodec& codec, std::string mmsFolder, CDailyLog* log = nullptr,
                       Clock clock = nullptr);

    MmsPrepareResult Prepare(const std::string& sourcePath);

private:
    MmsPrepareResult Fail(MmsPrepareError error, int code = 0) const;

    IMmsPictureCodec& m_codec;
    std::string m_strMmsFolder;
    CDailyLog* m_log;
    Clock m_clock;
};

// The notices and boxes around attaching pictures.
inline constexpr const char* kMmsSwitchNotice =
    "MMS로 전환되었습니다.\n\n규격에 맞지 않는 파일은\n자동으로 조정되어 첨부됩니다.\n최대 해상도: 1500x1440미만\n"
    "최대 크기: 300KB 미만\n\n또한 예약문자 발송이 불가하며\n문자내용에 [WEB발신]이 추가됩니다.";
inline constexpr int kMmsSwitchNoticeWidth = 260, kMmsSwitchNoticeHeight = 150, kMmsSwitchNoticeMs = 5000;
inline constexpr const char* kMmsCountFullText = "첨부 가능한 파일 개수는 최대 3개입니다.";
inline constexpr const char* kMmsDialogCountText = "파일은 최대 3개만 첨부 허용됩니다.";
inline constexpr const char* kMmsFolderFailedText = "사진 임시 저장 폴더 생성에 실패하였습니다.";
inline constexpr const char* kMmsFileFilter =
    "이미지 파일(*.jpg, *.bmp, *.png, *.gif, *.tif)|*.jpg;*.JPG;*.jpeg;*.JPEG;*.bmp;*.BMP;*.png;*.PNG;*.gif;*.GIF;"
    "*.tif;*.TIF;*.tiff;*.TIFF";
// "첨부한 '%s' 파일은 이미 첨부되어 있습니다." with the file's name.
std::string MmsAlreadyAttachedText(std::string_view fileName);
