// Preparing the largest pictures a user may attach to a multimedia message,
// 32767 x 32767 (each side less than 32768), in each format: the time the
// compose panel shows its wait cursor for, and the growth of the peak
// memory (which stays that of the picture as it is sent, about 30 MB,
// whatever the source's size). Writing the pictures first takes a few
// minutes. On a busy machine of 8 cores: a JPEG 1 s of processor time (2 s
// progressive), the others decoding all their billion pixels 6 to 12 s.
#include "large_test_pictures.h"
#include "mms_picture.h"
#include "mms_picture_codec.h"

#include "PeakMemory.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace large_pictures;

namespace {

constexpr int kSide = 32767;

TempFolder &Folder()
{
    static TempFolder folder("mms-picture-bench");
    return folder;
}

void Prepare(benchmark::State &state, const char *name, const std::function<bool(const fs::path &)> &write)
{
    const fs::path source = Folder().Path() / name;
    if (!fs::exists(source) && !write(source)) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    const std::string mms = (Folder().Path() / "MMS").string();
    long grown = 0;
    for (auto _ : state) {
        malloc_trim(0);
        ResetPeakMemory();
        const long before = PeakMemoryKb();
        MmsPictureCodec codec(mms);
        const MmsPrepareResult result = MmsPicturePreparer(codec, mms).Prepare(source.string());
        grown = std::max(grown, PeakMemoryKb() - before);
        if (result.error != MmsPrepareError::None) {
            state.SkipWithError(codec.Failure().c_str());
            return;
        }
        fs::remove(result.preparedPath);
    }
    state.counters["source_mb"] = double(fs::file_size(source)) / (1 << 20);
    state.counters["peak_growth_mb"] = double(grown) / 1024;
}

void BM_Jpeg(benchmark::State &state)
{
    Prepare(state, "largest.jpg", [](const fs::path &p) { return WriteJpeg(p, kSide, kSide, false); });
}
void BM_ProgressiveJpeg(benchmark::State &state)
{
    Prepare(state, "largest-progressive.jpg", [](const fs::path &p) { return WriteJpegOfAverages(p, kSide, kSide); });
}
void BM_Png(benchmark::State &state)
{
    Prepare(state, "largest.png", [](const fs::path &p) { return WritePng(p, kSide, kSide, false, false); });
}
void BM_InterlacedPng(benchmark::State &state)
{
    Prepare(state, "largest-interlaced.png", [](const fs::path &p) { return WritePng(p, kSide, kSide, true, true); });
}
void BM_Gif(benchmark::State &state)
{
    Prepare(state, "largest.gif", [](const fs::path &p) { return WriteGif(p, kSide, kSide, true, true); });
}
void BM_RunLengthBmp(benchmark::State &state)
{
    Prepare(state, "largest.bmp", [](const fs::path &p) { return WriteBmpRunLengths(p, kSide, kSide); });
}
void BM_TiffInOneStrip(benchmark::State &state)
{
    Prepare(state, "largest.tif", [](const fs::path &p) { return WriteTiff(p, kSide, kSide, TiffKind::OneStrip); });
}

BENCHMARK(BM_Jpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProgressiveJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InterlacedPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunLengthBmp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TiffInOneStrip)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
