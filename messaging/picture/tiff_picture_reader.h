// TIFF through libtiff. Pixels kept together (the usual kind) are read a
// row at a time, whatever the size of the strips that hold them (libtiff
// reads a strip's compressed bytes whole, at most the file's 100 MB); tiles,
// and pixels kept in separate planes, a tile or a strip at a time, each at
// most kMaxPicturePiecePixels and kMaxPicturePieceBytes. No wx here.
#pragma once

#include "picture_reader.h"

#include <optional>
#include <vector>

#include <tiffio.h>

class TiffPictureReader : public PictureReader {
public:
    explicit TiffPictureReader(PictureInput &input);
    ~TiffPictureReader() override;

    bool ReadHeader(std::string &reason) override;
    PictureSize Size() const override { return m_size; }
    MmsDecodeResult Decode(PictureSize target, RgbPicture &out, std::string &reason) override;

private:
    static tmsize_t ReadProc(thandle_t handle, void *buffer, tmsize_t size);
    static tmsize_t WriteProc(thandle_t, void *, tmsize_t) { return 0; }
    static toff_t SeekProc(thandle_t handle, toff_t offset, int whence);
    static int CloseProc(thandle_t) { return 0; }
    static toff_t SizeProc(thandle_t handle);
    static int MapProc(thandle_t, void **, toff_t *) { return 0; }
    static void UnmapProc(thandle_t, void *, toff_t) {}
    static int Error(TIFF *, void *self, const char *module, const char *format, va_list args);
    static int Warning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

    bool Rows(std::string &reason);
    // Whether a strip or tile of `pixels`, of planeBytes in each of its
    // planes, is within the bounds.
    bool PieceFits(long long pixels, std::uint64_t planeBytes) const;
    MmsDecodeResult Tiles(std::string &reason);
    MmsDecodeResult Strips(std::string &reason);
    // Packed pixels of a raster row to the shrinker, as image row y.
    void AddRaster(int y, int x0, const std::uint32_t *pixels, int count);

    PictureInput &m_input;
    TIFF *m_tiff = nullptr;
    TIFFRGBAImage m_image{};
    bool m_bImage = false;
    std::string m_strError;
    PictureSize m_size;
    std::optional<PictureShrinker> m_shrinker;
    std::vector<std::uint8_t> m_rgba;
    std::vector<std::uint8_t> m_rgb;
};
