// JPEG through libjpeg, decoded at the smallest of its scales (1/8 to 8/8)
// that still covers the target, then averaged down to it. A picture of
// several scans keeps its coefficients in a JpegCoefficientStore.
// No wx here.
#pragma once

#include "jpeg_coefficient_store.h"
#include "jpeg_error_trap.h"
#include "picture_reader.h"

#include <optional>
#include <vector>

class JpegPictureReader : public PictureReader {
public:
    JpegPictureReader(PictureInput &input, const std::string &scratchFolder);
    ~JpegPictureReader() override;

    bool ReadHeader(std::string &reason) override;
    PictureSize Size() const override { return m_size; }
    MmsDecodeResult Decode(PictureSize target, RgbPicture &out, std::string &reason) override;

    // The eighths the picture was decoded at (1 to 8), for the tests.
    int ScaleEighths() const { return m_nEighths; }
    // The scratch file's bytes, 0 when the picture needed none.
    std::uint64_t ScratchBytes() const { return m_store.FileBytes(); }

private:
    struct Source {
        jpeg_source_mgr manager{};
        PictureInput *input = nullptr;
        std::vector<JOCTET> buffer;
    };
    static void InitSource(j_decompress_ptr);
    static boolean FillInput(j_decompress_ptr cinfo);
    static void SkipInput(j_decompress_ptr cinfo, long bytes);
    static void TermSource(j_decompress_ptr);
    static void CountScans(j_common_ptr cinfo);

    bool Header();
    bool Start(PictureSize target);
    bool ReadRows();
    void ToRgb(const JSAMPLE *samples, int width);

    JpegErrorTrap m_trap;
    jpeg_decompress_struct m_cinfo{};
    Source m_source;
    struct ScanCounter {
        jpeg_progress_mgr manager{};
        bool tooMany = false;
        // The blocks the scans read so far pass over, each scan's counted
        // once its header was read.
        int nCounted = 0;
        std::uint64_t nVisits = 0;
        bool tooMuchWork = false;
    };
    ScanCounter m_scans;
    JpegCoefficientStore m_store;
    bool m_bCreated = false;
    PictureSize m_size;
    int m_nEighths = 8;
    std::optional<PictureShrinker> m_shrinker;
    std::vector<JSAMPLE> m_samples;
    std::vector<std::uint8_t> m_rgb;
};
