// PNG through libpng, row by row; an interlaced picture pass by pass, each
// pass's pixels going to where they lie in the picture. No wx here.
#pragma once

#include "picture_reader.h"

#include <optional>
#include <vector>

#include <png.h>

class PngPictureReader : public PictureReader {
public:
    explicit PngPictureReader(PictureInput &input);
    ~PngPictureReader() override;

    bool ReadHeader(std::string &reason) override;
    PictureSize Size() const override { return m_size; }
    MmsDecodeResult Decode(PictureSize target, RgbPicture &out, std::string &reason) override;

private:
    static void ReadData(png_structp png, png_bytep data, size_t length);
    static void Error(png_structp png, png_const_charp message);
    static void Warning(png_structp, png_const_charp) {}

    bool Header();
    bool ReadPasses();

    PictureInput &m_input;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    char m_message[200] = {};
    PictureSize m_size;
    bool m_bInterlaced = false;
    int m_nChannels = 3;
    std::optional<PictureShrinker> m_shrinker;
    std::vector<png_byte> m_row;
    std::vector<std::uint8_t> m_rgb;
};
