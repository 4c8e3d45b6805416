// The attachments of a multimedia message that the control stand-in kept
// beside its pictures (platform/tellane), read back from the disk while the
// service does not answer. The input is the kept file. What is answered must
// be at most the bound of HVDMmsData attachments, each naming a picture of
// the service or none, and must read back the same once kept again.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "PrivateFiles.h"
#include "TellaneMmsListStore.h"
#include "TellanePictureStore.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kNo[] = "8000000001";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string folder = fuzz::Scratch().PathOf("MMS_Recv");
    const std::string file = folder + "/" + kTellaneMmsListFolderName + "/" + kNo;
    fuzz::Require(fileutil::ReplaceFile(file, text), "the kept file could not be written");

    const CTellaneMmsListStore store(folder, MakeTellaneLogHook([](TellaneLogLevel, const std::string &) {}));
    const std::optional<std::vector<HVDObject>> kept = store.Find(kNo);
    std::string error;
    fuzz::Require(kept == ParseKeptMmsList(text, kNo, error), "the store read otherwise than the kept form");
    if (kept) {
        fuzz::Require(kept->size() <= kTellaneMaxKeptAttachments, "more attachments than the bound");
        for (const HVDObject &attachment : *kept) {
            fuzz::Require(attachment.TypeName() == "HVDMmsData", "an attachment of another kind");
            const std::string path = attachment.GetText("Path");
            fuzz::Require(path.empty() || TellanePictureRelativePath(path).has_value(),
                          "an attachment naming no picture of the service");
        }
        fuzz::Require(ParseKeptMmsList(FormatKeptMmsList(kNo, *kept), kNo, error) == kept,
                      "a list that does not read back as kept");
    }
    fileutil::RemoveFile(file);
    return 0;
}
