// A multimedia message's attachment as the control stand-in takes it
// (platform/tellane): the path the service names it by and the bytes the
// service answers for it, stored as a file of the user's own. The input is
// a status byte, the path up to the first NUL, then the answer's body. A
// stored picture must lie inside the store's folder, hold the answer whole
// and be a picture; anything else is no file.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "TellanePictureStore.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

// Small, so that the cap is met often.
constexpr std::size_t kCap = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputReader input(data, size);
    const uint8_t flags = input.Byte();
    const std::string_view rest = input.Rest();
    const size_t nul = rest.find('\0');
    const std::string servicePath(rest.substr(0, nul));
    const std::string body(nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1));

    const std::string folder = fuzz::Scratch().PathOf("MMS_Recv");
    CTellanePictureStore store(folder, MakeTellaneLogHook([](TellaneLogLevel, const std::string &) {}), kCap);
    int fetches = 0;
    const auto fetch = [&](const std::string &path) {
        ++fetches;
        fuzz::Require(path == servicePath, "a fetch of another path than the service named");
        TellaneHttpOutcome outcome;
        outcome.answered = (flags & 1) == 0;
        outcome.status = (flags & 2) ? 404 : 200;
        outcome.tooLarge = body.size() > kCap;
        if (!outcome.tooLarge)
            outcome.body = body;
        return outcome;
    };
    const std::string local = store.LocalPath(servicePath, fetch);
    fuzz::Require(fetches <= 1, "a picture fetched twice");
    if (!local.empty()) {
        fuzz::Require(local.compare(0, folder.size() + 1, folder + "/") == 0, "a picture stored outside its folder");
        fuzz::Require(TellanePictureRelativePath(servicePath).has_value(), "a picture stored for a refused path");
        std::ifstream in(local, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), {});
        fuzz::Require(stored == body && !TellanePictureExtension(stored).empty(),
                      "a stored picture that is not the answer's picture");
        fuzz::Require(store.LocalPath(servicePath, fetch) == local && fetches == 1, "a stored picture asked again");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
