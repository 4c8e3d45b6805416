// The launcher controls without a display: the bar's shades, done width and
// every pixel column of its bevel; the image button's focus under the mouse.
#include "focus_button_state.h"
#include "progress_bar_paint.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Show(Rgb c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST(ProgressBarShades, StepsOf51StopAtTheChannelLimits)
{
    // The launcher's own bar colour.
    const ProgressBarShades s = MakeProgressBarShades({255, 189, 129}, {0, 0, 0}, {160, 160, 160});
    EXPECT_EQ(s.light1, (Rgb{255, 240, 180})) << Show(s.light1);
    EXPECT_EQ(s.light2, (Rgb{255, 240, 231})) << Show(s.light2);
    EXPECT_EQ(s.light3, (Rgb{255, 240, 231})) << Show(s.light3);
    EXPECT_EQ(s.dark1, (Rgb{204, 138, 78})) << Show(s.dark1);
    EXPECT_EQ(s.dark2, (Rgb{153, 87, 27})) << Show(s.dark2);

    // 204 + 51 still fits, 205 + 51 does not; 51 - 51 reaches 0, 50 stays.
    EXPECT_EQ(LightenColour({204, 205, 0}), (Rgb{255, 205, 51}));
    EXPECT_EQ(DarkenColour({51, 50, 255}), (Rgb{0, 50, 204}));

    const ProgressBarShades white = MakeProgressBarShades({255, 255, 255}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(white.light1, (Rgb{255, 255, 255}));
    EXPECT_EQ(white.light3, (Rgb{255, 255, 255}));
    const ProgressBarShades black = MakeProgressBarShades({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(black.dark1, (Rgb{0, 0, 0}));
    EXPECT_EQ(black.dark2, (Rgb{0, 0, 0}));
}

TEST(ProgressBarShades, ShadowIsHalfwayRoundedTowardsMinusInfinity)
{
    // Dark below light: -55 / 2 rounds to -28; dark above light: 3 / 2 to 1.
    EXPECT_EQ(ShadowBetween({160, 10, 7}, {105, 13, 7}), (Rgb{132, 11, 7}));
    EXPECT_EQ(ShadowBetween({1, 0, 255}, {0, 255, 0}), (Rgb{0, 127, 127}));
}

TEST(ProgressBarPaint, DoneWidthFollowsThePositionInTheRange)
{
    struct Case {
        int lower, upper, position, width, done;
    } cases[] = {
        {1, 100, 1, 278, 0},     // the start of the launcher's range: nothing done
        {1, 100, 100, 278, 278}, // the end: the whole width
        {1, 100, 50, 278, 137},  // 49 x 278 / 99 = 137.59, truncated
        {1, 100, 0, 278, 0},     // below the range
        {1, 100, 250, 278, 278}, // above it
        {5, 5, 5, 278, 0},       // an empty range
        {1, 100, 50, 0, 0},      // no client area
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgressDoneWidth(c.lower, c.upper, c.position, c.width), c.done)
            << c.lower << ".." << c.upper << " at " << c.position << " over " << c.width;
}

class ProgressBarPictureTest : public ::testing::Test {
protected:
    // Distinct colours, so that every pixel tells which step drew it.
    ProgressBarShades shades{
        .base = {100, 0, 0},
        .light1 = {110, 0, 0},
        .light2 = {120, 0, 0},
        .light3 = {130, 0, 0},
        .dark1 = {90, 0, 0},
        .dark2 = {80, 0, 0},
        .darkShadow = {0, 0, 10},
        .lightShadow = {0, 0, 30},
        .shadow = {0, 0, 20},
    };
    const Rgb bg{255, 255, 255};
};

TEST_F(ProgressBarPictureTest, NothingDoneIsAllBackground)
{
    const ProgressBarPicture picture = PaintProgressBar(30, 8, 0, shades, bg);
    ASSERT_EQ(picture.pixels.size(), 30u * 8u);
    for (const Rgb &pixel : picture.pixels)
        ASSERT_EQ(pixel, bg);
}

TEST_F(ProgressBarPictureTest, TheBevelColumnByColumn)
{
    // A client area of 30 x 8 with 20 pixels done (x = 0 .. 19).
    const Rgb B = shades.base, L1 = shades.light1, L2 = shades.light2, L3 = shades.light3, D1 = shades.dark1,
              D2 = shades.dark2, S = shades.shadow, LS = shades.lightShadow;
    struct Column {
        int x;
        std::vector<Rgb> top_to_bottom;
    } columns[] = {
        {0, {B, B, B, B, B, B, B, B}},
        {1, {B, L1, L2, L3, L2, L1, B, D1}},
        {2, {D1, B, L1, L2, L1, B, D1, D2}},
        {10, {D1, B, L1, L2, L1, B, D1, D2}},
        {17, {D1, B, L1, L2, L1, B, D1, D2}}, // W - 3
        {18, {D1, B, D1, D1, D1, D1, D1, D2}}, // W - 2
        {19, {D1, D2, D2, D2, D2, D2, D2, D2}}, // W - 1
        {20, {S, S, S, S, S, S, S, S}},         // the shadow right of the done part
        {21, {LS, LS, LS, LS, LS, LS, LS, LS}},
        {22, {bg, bg, bg, bg, bg, bg, bg, bg}},
        {29, {bg, bg, bg, bg, bg, bg, bg, bg}},
    };
    const ProgressBarPicture picture = PaintProgressBar(30, 8, 20, shades, bg);
    for (const Column &column : columns)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(picture.At(column.x, y), column.top_to_bottom[static_cast<size_t>(y)])
                << "x=" << column.x << " y=" << y << " is " << Show(picture.At(column.x, y));
}

TEST_F(ProgressBarPictureTest, AllDoneFillsTheWidthAndDropsTheShadowsOutside)
{
    const ProgressBarPicture picture = PaintProgressBar(30, 8, 30, shades, bg);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(picture.At(29, y), y == 0 ? shades.dark1 : shades.dark2) << y;
        for (int x = 0; x < 30; ++x)
            ASSERT_NE(picture.At(x, y), bg) << x << "," << y;
    }
    // A done width beyond the area is held to it.
    EXPECT_EQ(PaintProgressBar(30, 8, 45, shades, bg).pixels, picture.pixels);
}

TEST_F(ProgressBarPictureTest, TinyAreasKeepTheBevelInsideTheDonePart)
{
    // Lines of the bevel that run backwards in a narrow or low bar stay
    // clipped to the area, and nothing right of the two shadow columns
    // changes.
    for (const auto &[width, height, done] : {std::tuple{6, 2, 1}, {6, 1, 1}, {6, 8, 2}, {4, 3, 0}}) {
        const ProgressBarPicture picture = PaintProgressBar(width, height, done, shades, bg);
        ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = done + 2; x < width; ++x)
                EXPECT_EQ(picture.At(x, y), bg) << width << "x" << height << " done " << done << " at " << x << "," << y;
            if (done > 0) {
                EXPECT_EQ(picture.At(done, y), shades.shadow) << width << "x" << height << " at " << done << "," << y;
                EXPECT_EQ(picture.At(done + 1, y), shades.lightShadow);
            }
        }
    }
}

TEST(FocusButtonState, LightsUpWhileTheMouseRestsAndGoesOutWhenItLeaves)
{
    FocusButtonState state;
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Normal);

    // The first move asks for the hover notice; more moves ask nothing more.
    EXPECT_TRUE(state.Apply(FocusInput::Motion).startHoverTimer);
    EXPECT_FALSE(state.Apply(FocusInput::Motion).startHoverTimer);
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Normal);

    // Resting takes the focus; with the focus the focused image shows.
    EXPECT_TRUE(state.Apply(FocusInput::HoverElapsed).takeFocus);
    state.Apply(FocusInput::FocusGained);
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Focused);

    // Leaving stops the notice and draws the button unfocused.
    const FocusButtonState::Reaction left = state.Apply(FocusInput::Leave);
    EXPECT_TRUE(left.stopHoverTimer);
    EXPECT_TRUE(left.repaint);
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Normal);
    // A hover notice that arrives after leaving takes nothing.
    EXPECT_FALSE(state.Apply(FocusInput::HoverElapsed).takeFocus);

    // The next visit asks again.
    EXPECT_TRUE(state.Apply(FocusInput::Motion).startHoverTimer);
}

TEST(FocusButtonState, PressedWinsThenFocusThenDisabled)
{
    FocusButtonState state;
    EXPECT_EQ(ChooseFocusImage(state, false), FocusImage::Disabled);
    state.Apply(FocusInput::FocusGained);
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Focused);
    ApplyHoverInput(state.press, HoverInput::LeftDown);
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Pressed);
    EXPECT_TRUE(ApplyHoverInput(state.press, HoverInput::LeftUpInside));
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Focused);
    state.Apply(FocusInput::FocusLost);
    EXPECT_EQ(ChooseFocusImage(state, true), FocusImage::Normal);
}

} // namespace
