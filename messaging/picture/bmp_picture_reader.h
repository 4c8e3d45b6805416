// Windows and OS/2 bitmaps read row by row as the file holds them (bottom
// up unless the height is negative): palettes of 1 to 8 bits, 16, 24 and 32
// bits with or without colour masks, and run-length coded 4 and 8 bits.
// No wx here.
#pragma once

#include "picture_reader.h"

#include <array>
#include <optional>
#include <vector>

class BmpPictureReader : public PictureReader {
public:
    explicit BmpPictureReader(PictureInput &input);

    bool ReadHeader(std::string &reason) override;
    PictureSize Size() const override { return m_size; }
    MmsDecodeResult Decode(PictureSize target, RgbPicture &out, std::string &reason) override;

private:
    struct Mask {
        std::uint32_t bits = 0;
        int shift = 0;
        std::uint32_t max = 0;
        std::uint8_t Of(std::uint32_t pixel) const;
    };
    static Mask MaskOf(std::uint32_t bits);

    void Unpacked(const std::uint8_t *row);
    void ReadRunLengths();
    void Deliver(int line);
    void PaletteRow(const std::uint8_t *indices);

    PictureInput &m_input;
    PictureSize m_size;
    bool m_bTopDown = false;
    unsigned m_nBits = 0;
    unsigned m_nCompression = 0;
    std::uint64_t m_nDataAt = 0;
    std::array<std::uint8_t, 256 * 3> m_palette{};
    Mask m_red, m_green, m_blue, m_alpha;
    std::optional<PictureShrinker> m_shrinker;
    std::vector<std::uint8_t> m_rgb;
    std::vector<std::uint8_t> m_rgba;
    std::vector<std::uint8_t> m_indices;
};
