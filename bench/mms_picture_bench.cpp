// Preparing the largest pictures a user may attach to a multimedia message,
// 32767 x 32767 (each side less than 32768), in each format, beside the
// pictures made to be costly at the same size: the time the compose panel
// shows its wait cursor for, and the growth of the peak memory (which stays
// that of the picture as it is sent, about 30 MB, whatever the source's
// size). A costly picture takes no longer than the slowest plain one of its
// size, or is refused. Writing the plain pictures first takes a few minutes.
// On a busy machine of 8 cores: a JPEG 1 s of processor time (2 s
// progressive), the others decoding all their billion pixels 6 to 12 s.
// The costly ones: the JPEG of empty scans refused after 1.6 s (it took
// 20 s, 6.4 s at 11000 x 11000, now refused after 1.2 s), the fax TIFF 10 s,
// the GIF 9 s, the bitmap 6 s; the 16-bit tile refused at once (it grew the
// peak by 195 MB).
#include "costly_test_pictures.h"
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

// refusable: a costly picture may be refused as unreadable (its time and
// memory are then those of the refusal).
void Prepare(benchmark::State &state, const char *name, const std::function<bool(const fs::path &)> &write,
             bool refusable = false)
{
    const fs::path source = Folder().Path() / name;
    if (!fs::exists(source) && !write(source)) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    const std::string mms = (Folder().Path() / "MMS").string();
    long grown = 0;
    bool refused = false;
    for (auto _ : state) {
        malloc_trim(0);
        ResetPeakMemory();
        const long before = PeakMemoryKb();
        MmsPictureCodec codec(mms);
        const MmsPrepareResult result = MmsPicturePreparer(codec, mms).Prepare(source.string());
        grown = std::max(grown, PeakMemoryKb() - before);
        if (result.error != MmsPrepareError::None && !refusable) {
            state.SkipWithError(codec.Failure().c_str());
            return;
        }
        refused = result.error != MmsPrepareError::None;
        if (!refused)
            fs::remove(result.preparedPath);
    }
    state.counters["refused"] = refused ? 1 : 0;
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

void BM_QuickPng(benchmark::State &state)
{
    Prepare(state, "largest-quick.png", [](const fs::path &p) { return WriteQuadrantPngQuickly(p, kSide, kSide); });
}

// Made to be costly, at the same size.
void BM_CostlyJpegOfEmptyScans(benchmark::State &state)
{
    Prepare(
        state, "costly.jpg", [](const fs::path &p) { return WriteJpegOfEmptyScans(p, kSide, kSide); }, true);
}
void BM_CostlyFaxTiffOfRepeatedRows(benchmark::State &state)
{
    Prepare(
        state, "costly.tif", [](const fs::path &p) { return WriteFaxTiffOfRepeatedRows(p, kSide, kSide); }, true);
}
void BM_CostlyGifOfGrowingStrings(benchmark::State &state)
{
    Prepare(
        state, "costly.gif", [](const fs::path &p) { return WriteGifOfGrowingStrings(p, kSide, kSide); }, true);
}
void BM_CostlyBmpEndingAtOnce(benchmark::State &state)
{
    Prepare(
        state, "costly.bmp", [](const fs::path &p) { return WriteRunLengthBmpEndingAtOnce(p, kSide, kSide); },
        true);
}

// Below about 11900 x 11400 a JPEG is read at more than an eighth, its
// scratch file keeping every coefficient: the costly JPEG there, beside the
// plain pictures of its size.
constexpr int kMidSide = 11000;
void BM_Jpeg11000(benchmark::State &state)
{
    Prepare(state, "11000.jpg", [](const fs::path &p) { return WriteJpeg(p, kMidSide, kMidSide, false); });
}
void BM_ProgressiveJpeg11000(benchmark::State &state)
{
    Prepare(state, "11000-progressive.jpg", [](const fs::path &p) { return WriteJpeg(p, kMidSide, kMidSide, true); });
}
void BM_QuickPng11000(benchmark::State &state)
{
    Prepare(state, "11000-quick.png", [](const fs::path &p) { return WriteQuadrantPngQuickly(p, kMidSide, kMidSide); });
}
void BM_InterlacedPng11000(benchmark::State &state)
{
    Prepare(state, "11000-interlaced.png",
            [](const fs::path &p) { return WritePng(p, kMidSide, kMidSide, true, true); });
}
void BM_CostlyJpegOfEmptyScans11000(benchmark::State &state)
{
    Prepare(
        state, "11000-costly.jpg", [](const fs::path &p) { return WriteJpegOfEmptyScans(p, kMidSide, kMidSide); },
        true);
}

// A picture in one tile of 2896 x 2896 pixels of 16-bit red, green, blue
// and alpha (64 MB), beside a plain tiled picture and a PNG of its size.
constexpr int kTileSide = 2896;
void BM_TiledTiff2896(benchmark::State &state)
{
    Prepare(state, "tiled-2896.tif",
            [](const fs::path &p) { return WriteTiff(p, kTileSide, kTileSide, TiffKind::Tiles); });
}
void BM_Png2896(benchmark::State &state)
{
    Prepare(state, "2896.png", [](const fs::path &p) { return WritePng(p, kTileSide, kTileSide, false, false); });
}
void BM_CostlyTiffInOneTile2896(benchmark::State &state)
{
    Prepare(
        state, "one-tile-2896.tif", [](const fs::path &p) { return WriteTiffInOneTile(p, kTileSide); }, true);
}

BENCHMARK(BM_Jpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProgressiveJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InterlacedPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunLengthBmp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TiffInOneStrip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuickPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CostlyJpegOfEmptyScans)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CostlyFaxTiffOfRepeatedRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CostlyGifOfGrowingStrings)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CostlyBmpEndingAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Jpeg11000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProgressiveJpeg11000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuickPng11000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InterlacedPng11000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CostlyJpegOfEmptyScans11000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TiledTiff2896)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Png2896)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CostlyTiffInOneTile2896)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
