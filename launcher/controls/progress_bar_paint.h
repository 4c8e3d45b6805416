// The launcher's progress bar without wx: the shades it derives from one base
// colour and the picture it paints, as a plain pixel buffer, so that tests
// check every pixel without a display. The window (CProgressBar) only copies
// the buffer to the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// One step lighter or darker: each channel moves by 51 when it can without
// leaving 0..255, and keeps its value otherwise.
Rgb LightenColour(Rgb colour);
Rgb DarkenColour(Rgb colour);
// Halfway from light towards dark, channel by channel, the difference halved
// towards minus infinity.
Rgb ShadowBetween(Rgb lightShadow, Rgb darkShadow);

struct ProgressBarShades {
    Rgb base;
    Rgb light1, light2, light3;
    Rgb dark1, dark2;
    Rgb darkShadow;  // the system's three-dimensional dark shadow
    Rgb lightShadow; // the system's button shadow
    Rgb shadow;      // halfway between the two
};

ProgressBarShades MakeProgressBarShades(Rgb base, Rgb darkShadow, Rgb lightShadow);

// The done width: (position - lower) x width / (upper - lower), in floating
// point, truncated. The position is held inside the range first, as a
// progress control holds it; an empty or reversed range is never done.
int ProgressDoneWidth(int lower, int upper, int position, int width);

struct ProgressBarPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // row by row, from the top-left corner

    Rgb At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The whole client area: the background colour, then the done part filled
// with the third light shade and bevelled with the other shades; the two
// shadow columns stand just right of the done part (outside the area when it
// is all done).
ProgressBarPicture PaintProgressBar(int width, int height, int doneWidth, const ProgressBarShades &shades,
                                    Rgb background);
