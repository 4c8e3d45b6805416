// The first frame of a GIF, decoded row by row (interlaced rows in their
// four passes) at the frame's own size; transparent pixels become white.
// No wx here.
#pragma once

#include "gif_lzw_check.h"
#include "picture_reader.h"

#include <array>
#include <optional>
#include <vector>

class GifPictureReader : public PictureReader, private GifLzwCheck::Sink {
public:
    explicit GifPictureReader(PictureInput &input);

    bool ReadHeader(std::string &reason) override;
    PictureSize Size() const override { return m_size; }
    MmsDecodeResult Decode(PictureSize target, RgbPicture &out, std::string &reason) override;

private:
    void Indices(const unsigned char *indices, std::size_t count) override;
    bool ReadColours(int count, bool global);
    bool SkipBlocks();
    void FinishRow();
    int RowAt(int line) const;

    PictureInput &m_input;
    PictureSize m_size;
    std::array<std::uint8_t, 256 * 3> m_colours{};
    int m_nColours = 0;
    bool m_bLocalColours = false;
    int m_nTransparent = -1;
    bool m_bInterlaced = false;
    unsigned m_nCodeSize = 0;
    std::optional<PictureShrinker> m_shrinker;
    std::vector<std::uint8_t> m_rgb; // the row being filled
    int m_nColumn = 0;
    int m_nLine = 0; // rows finished, in the order the file holds them
};
