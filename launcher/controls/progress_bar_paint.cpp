/*
 * Computes the shades, the done width and the finished pixels of a bevelled bar as plain data.
 * MakeProgressBarShades derives the shades, ProgressDoneWidth turns a position into a pixel count,
 * and PaintProgressBar takes both and returns the picture. It draws through Canvas, which drops
 * pixels outside the picture, so the bevel lines need no size checks. Later strokes overwrite
 * earlier ones, so their order is part of the result.
 */
#include "progress_bar_paint.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kStep = 51;

std::uint8_t Lighter(std::uint8_t channel)
{
    // The sum is an int, so it cannot wrap before the comparison; 189 gives 240, and 240 stays
    // 240.
    return channel + kStep < 256 ? static_cast<std::uint8_t>(channel + kStep) : channel;
}

std::uint8_t Darker(std::uint8_t channel)
{
    return channel >= kStep ? static_cast<std::uint8_t>(channel - kStep) : channel;
}

std::uint8_t Halfway(std::uint8_t light, std::uint8_t dark)
{
    // Signed, because dark may lie below light: 160 and 105 give -55, halved to -28, so the result
    // is 132.
    const int difference = static_cast<int>(dark) - static_cast<int>(light);
    // Halved towards minus infinity (-3 / 2 gives -2), as an arithmetic
    // shift does.
    const int half = difference >= 0 ? difference / 2 : -((-difference + 1) / 2);
    return static_cast<std::uint8_t>(light + half);
}

struct Point {
    int x;
    int y;
};

// Draws into the picture as a pen of one pixel does: a line includes its
// start point but not its end point; pixels outside the picture are dropped.
// The bar only needs horizontal and vertical lines.
class Canvas {
public:
    explicit Canvas(ProgressBarPicture &picture) : m_picture(picture) {}

    void Set(int x, int y, Rgb colour)
    {
        if (x >= 0 && y >= 0 && x < m_picture.width && y < m_picture.height)
            m_picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(m_picture.width) + static_cast<size_t>(x)] =
                colour;
    }

    void Fill(int x0, int y0, int x1, int y1, Rgb colour)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, colour);
    }

    // A run of lines from the first point through the others.
    void Lines(Rgb colour, std::initializer_list<Point> points)
    {
        // Needs at least one point. Each line's left-out end is the start of the next, so only the
        // last point of the run stays undrawn.
        const Point *from = points.begin();
        for (const Point *to = from + 1; to != points.end(); from = to, ++to)
            Line(*from, *to, colour);
    }

private:
    void Line(Point from, Point to, Rgb colour)
    {
        if (from.x != to.x && from.y != to.y)
            return; // not a line the bar draws
        // Steps of -1, 0 or 1 let a line run backwards: from x = 2 to x = -1 it sets 2, 1 and 0.
        const int dx = (to.x > from.x) - (to.x < from.x);
        const int dy = (to.y > from.y) - (to.y < from.y);
        for (Point p = from; p.x != to.x || p.y != to.y; p.x += dx, p.y += dy)
            Set(p.x, p.y, colour);
    }

    ProgressBarPicture &m_picture;
};

} // namespace

Rgb LightenColour(Rgb colour)
{
    return {Lighter(colour.r), Lighter(colour.g), Lighter(colour.b)};
}

Rgb DarkenColour(Rgb colour)
{
    return {Darker(colour.r), Darker(colour.g), Darker(colour.b)};
}

Rgb ShadowBetween(Rgb lightShadow, Rgb darkShadow)
{
    return {Halfway(lightShadow.r, darkShadow.r), Halfway(lightShadow.g, darkShadow.g),
            Halfway(lightShadow.b, darkShadow.b)};
}

ProgressBarShades MakeProgressBarShades(Rgb base, Rgb darkShadow, Rgb lightShadow)
{
    ProgressBarShades shades;
    shades.base = base;
    // Each shade steps from the one before, so a channel can stop early: 129 goes to 180, 231 and
    // again 231.
    shades.light1 = LightenColour(base);
    shades.light2 = LightenColour(shades.light1);
    shades.light3 = LightenColour(shades.light2);
    shades.dark1 = DarkenColour(base);
    shades.dark2 = DarkenColour(shades.dark1);
    shades.darkShadow = darkShadow;
    shades.lightShadow = lightShadow;
    shades.shadow = ShadowBetween(lightShadow, darkShadow);
    return shades;
}

int ProgressDoneWidth(int lower, int upper, int position, int width)
{
    // Must come before the clamp, which needs lower <= upper, and it also rules out a division by
    // zero.
    if (upper <= lower || width <= 0)
        return 0;
    position = std::clamp(position, lower, upper);
    const double done = static_cast<double>(position - lower) * static_cast<double>(width) /
                        static_cast<double>(upper - lower);
    return static_cast<int>(done);
}

ProgressBarPicture PaintProgressBar(int width, int height, int doneWidth, const ProgressBarShades &s, Rgb background)
{
    ProgressBarPicture picture;
    // A negative size becomes 0 here, since the cast to size_t would turn it into a huge count.
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), background);

    const int W = std::clamp(doneWidth, 0, picture.width);
    const int H = picture.height;
    Canvas canvas(picture);
    canvas.Fill(0, 0, W, H, s.light3);
    // Without this return an empty bar would still get its shadow columns at x = 0 and 1.
    if (W == 0)
        return picture;

    // The bevel, in the order the lines overlap: highlights first, then the
    // base colour, the darker edges and the shadow right of the done part.
    canvas.Lines(s.light1, {{2, H - 4}, {W - 2, H - 4}});
    canvas.Lines(s.light1, {{2, 2}, {W - 2, 2}});
    canvas.Set(1, H - 3, s.light1);
    canvas.Set(1, 1, s.light1);
    // The last leg runs leftwards and leaves out (1, 3), which keeps the fill colour at a height
    // of 8.
    canvas.Lines(s.light2, {{2, H - 5}, {W - 3, H - 5}, {W - 3, 3}, {1, 3}});
    canvas.Set(1, H - 4, s.light2);
    canvas.Set(1, 2, s.light2);
    canvas.Lines(s.base, {{0, H - 1}, {0, 0}, {2, 0}});
    canvas.Set(1, H - 2, s.base);
    canvas.Lines(s.base, {{2, H - 3}, {W - 2, H - 3}});
    canvas.Lines(s.base, {{2, 1}, {W - 1, 1}});
    canvas.Lines(s.dark1, {{2, H - 2}, {W - 2, H - 2}, {W - 2, 1}});
    // Runs to W so that the corner pixel (W - 1, 0) is included; the dark2 line below stops short
    // of row 0 and leaves it.
    canvas.Lines(s.dark1, {{2, 0}, {W, 0}});
    canvas.Set(1, H - 1, s.dark1);
    canvas.Lines(s.dark2, {{2, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
    // The shadows come last to cover what the bevel spills past a narrow done part: at W = 1 it
    // also touches columns 1 and 2.
    canvas.Lines(s.shadow, {{W, 0}, {W, H}});
    canvas.Lines(s.lightShadow, {{W + 1, 0}, {W + 1, H}});
    return picture;
}
