// A picture the user attaches to a multimedia message (messaging/): the
// whole preparation as the compose panel runs it, over the panel's own
// codec and its readers of each format. A prepared picture must keep the
// sending limits.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "mms_picture.h"
#include "mms_picture_codec.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CDailyLog &log = fuzz::Scratch().Log();
    const std::string source = fuzz::Scratch().WriteFile("picture", data, size);
    const std::string folder = fuzz::Scratch().PathOf("mms");

    MmsPictureCodec codec(folder);
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    MmsPicturePreparer preparer(codec, folder, &log, [when] { return when; });
    const MmsPrepareResult result = preparer.Prepare(source);
    (void)MmsPrepareErrorText(result, "picture");
    if (!result.preparedPath.empty()) {
        std::error_code ec;
        fuzz::Require(std::filesystem::file_size(result.preparedPath, ec) <= kMmsMaxFileBytes && !ec,
                      "a prepared picture over the sending size");
        const std::optional<PictureHeader> header = ReadPictureHeader(result.preparedPath);
        fuzz::Require(header && header->format == PictureFormat::Jpeg && header->size.width < kMmsMaxWidth &&
                          header->size.height < kMmsMaxHeight,
                      "a prepared picture that is no JPEG within the sending resolution");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
