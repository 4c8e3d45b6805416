/*
 * Checks the window-free logic behind some controls: button faces and clicks, edit limits, toast
 * placement and wrapping, tray tips, PNG sizes and picture cache trimming. Most tests walk a table
 * of inputs and expected results and print the row's name or input on a mismatch, so one bad row
 * doesn't hide the others. Only the button and blink tests carry state from one call to the next,
 * and there the order of the inputs is what is tested. Korean text appears throughout because
 * limits count a syllable as two bytes while the strings here hold it in more.
 */
#include "edit_rules.h"
#include "hover_button_state.h"
#include "png_header.h"
#include "skin_cache_trim.h"
#include "toast_layout.h"
#include "tray_tip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using In = HoverInput;

// Plays each input list into one state, adding up the clicks ApplyHoverInput reports, and asks for
// the face only after the last input.
TEST(HoverButtonState, InputSequencesGiveTheirFacesAndClicks)
{
    struct Case {
        const char *what;
        std::vector<In> inputs;
        // Goes only to ChooseHoverCell; the state itself learns of disabling through In::Disabled,
        // so a row that disables midway needs both.
        bool enabled;
        bool checked;
        int clicks;
        HoverCell cell;
    };
    // A press outlives leaving the button: Enter, LeftDown, Leave, Enter shows Hover, yet
    // LeftUpInside still counts one click. Checked wins over disabled, and both win over the
    // pointer.
    const Case cases[] = {
        {"untouched", {}, true, false, 0, HoverCell::Normal},
        {"pointer over", {In::Enter}, true, false, 0, HoverCell::Hover},
        {"pointer gone", {In::Enter, In::Leave}, true, false, 0, HoverCell::Normal},
        {"held down", {In::Enter, In::LeftDown}, true, false, 0, HoverCell::Pressed},
        {"click", {In::Enter, In::LeftDown, In::LeftUpInside}, true, false, 1, HoverCell::Hover},
        {"leaving while held clears the pressed face", {In::Enter, In::LeftDown, In::Leave}, true, false, 0,
         HoverCell::Normal},
        {"back over the button it shows hover, not pressed", {In::Enter, In::LeftDown, In::Leave, In::Enter}, true,
         false, 0, HoverCell::Hover},
        {"released back over the button still clicks",
         {In::Enter, In::LeftDown, In::Leave, In::Enter, In::LeftUpInside}, true, false, 1, HoverCell::Hover},
        {"released elsewhere does not click", {In::Enter, In::LeftDown, In::Leave, In::LeftUpOutside}, true, false, 0,
         HoverCell::Normal},
        {"a release without a press does not click", {In::Enter, In::LeftUpInside}, true, false, 0, HoverCell::Hover},
        {"space", {In::SpaceDown, In::SpaceUp}, true, false, 1, HoverCell::Normal},
        {"space held shows pressed", {In::SpaceDown}, true, false, 0, HoverCell::Pressed},
        {"two clicks", {In::Enter, In::LeftDown, In::LeftUpInside, In::LeftDown, In::LeftUpInside}, true, false, 2,
         HoverCell::Hover},
        {"disabled while held: no click after", {In::Enter, In::LeftDown, In::Disabled, In::LeftUpInside}, false,
         false, 0, HoverCell::Disabled},
        {"disabled", {}, false, false, 0, HoverCell::Disabled},
        {"disabled under the pointer", {In::Enter, In::Disabled}, false, false, 0, HoverCell::Disabled},
        {"checked", {}, true, true, 0, HoverCell::Pressed},
        {"checked under the pointer", {In::Enter}, true, true, 0, HoverCell::Pressed},
        {"checked and disabled shows pressed", {}, false, true, 0, HoverCell::Pressed},
    };
    for (const Case &c : cases) {
        // A new state for each row, so no press or hover carries over from the row before.
        HoverButtonState state;
        state.checked = c.checked;
        int clicks = 0;
        for (const In input : c.inputs)
            clicks += ApplyHoverInput(state, input) ? 1 : 0;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(ChooseHoverCell(state, c.enabled), c.cell) << c.what;
    }
}

TEST(HoverButtonState, CellWidthIsAQuarterOfTheStrip)
{
    // A quarter is rounded down, so 203 gives 50 and 3 gives 0. A negative width gives 0 as well,
    // not -2.
    const std::pair<int, int> cases[] = {{280, 70}, {203, 50}, {4, 1}, {3, 0}, {0, 0}, {-8, 0}};
    for (const auto &[strip, cell] : cases)
        EXPECT_EQ(HoverCellWidth(strip), cell) << strip;
}

// Each blink is two ticks, alternate face then normal, so 5 blinks take ten ticks and leave the
// button looking as it began.
TEST(HoverButtonState, BlinkOfFiveShowsTenFacesEndingOnTheNormalOne)
{
    BlinkState blink;
    StartBlinkState(blink, 5);
    std::vector<bool> faces;
    // The bound keeps a blink that never stops from hanging the test; it would collect 20 faces
    // and fail the comparison.
    for (int guard = 0; guard < 20; ++guard) {
        const BlinkTick tick = TickBlink(blink);
        // Stored before the stop check, because the tick that ends the run still carries a face to
        // show, the closing normal one.
        faces.push_back(tick.showAlternate);
        if (!tick.keepRunning)
            break;
    }
    const std::vector<bool> expected{true, false, true, false, true, false, true, false, true, false};
    EXPECT_EQ(faces, expected);

    // Restarting the used state with 0 must leave nothing of the earlier run: the first tick
    // already says stop and shows the normal face.
    StartBlinkState(blink, 0);
    const BlinkTick none = TickBlink(blink);
    EXPECT_FALSE(none.keepRunning);
    EXPECT_FALSE(none.showAlternate);
}

TEST(EditRules, InsertionsAreFittedToDigitsAndTheByteLimit)
{
    struct Case {
        // Bytes already in the field that the insertion doesn't replace; the room left is the
        // limit minus this.
        size_t kept;
        std::string insert;
        EditRules rules;
        std::string expected;
    };
    // With 3 bytes kept of 6 there is room for 3: the first syllable takes 2, and the second
    // doesn't fit in the 1 left. A limit of 0 means none, as the digits-only rows show.
    const Case cases[] = {
        {0, "abc", {}, "abc"},
        {100, "가나다", {}, "가나다"},                   // no limit
        {0, "abcdefgh", {6, false}, "abcdef"},
        {4, "abc", {6, false}, "ab"},
        {6, "a", {6, false}, ""},                        // full
        {7, "a", {6, false}, ""},                        // over already (text set before the limit)
        {0, "가나다라", {6, false}, "가나다"},           // a syllable counts two
        {3, "가나", {6, false}, "가"},
        {5, "가", {6, false}, ""},                       // never half a syllable
        {5, "a가", {6, false}, "a"},
        {0, "010-1234-5678", {0, true}, "01012345678"},
        {0, "전화 02)123", {0, true}, "02123"},
        {0, "010-1234-5678", {8, true}, "01012345"},     // digits first, then the limit
        {2, "x", {0, true}, ""},
        {0, "", {6, true}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitInsertion(c.kept, c.insert, c.rules), c.expected)
            << c.kept << " + '" << c.insert << "' limit " << c.rules.maxBytes << " digits " << c.rules.digitsOnly;
}

// The same rules applied to a whole text: five syllables are 10 bytes, so a limit of 6 keeps
// three.
TEST(EditRules, WholeTextsAreBroughtWithinTheRules)
{
    EXPECT_EQ(EnforceEditRules("가나다라마", {6, false}), "가나다");
    EXPECT_EQ(EnforceEditRules("ab가", {3, false}), "ab");
    EXPECT_EQ(EnforceEditRules("02-123", {0, true}), "02123");
    EXPECT_EQ(EnforceEditRules("free text", {}), "free text");
    // Either rule alone is enough to count as having rules.
    EXPECT_FALSE(HasEditRules({}));
    EXPECT_TRUE(HasEditRules({1, false}));
    EXPECT_TRUE(HasEditRules({0, true}));
}

TEST(EditRules, VisibleTextIsAnythingButLineBreaks)
{
    // A single space counts as visible; only carriage returns and line feeds don't.
    const std::pair<const char *, bool> cases[] = {
        {"", false}, {"\r\n", false}, {"\n\n\r", false}, {" ", true}, {"a\r\n", true}, {"\r\n가", true}};
    for (const auto &[text, visible] : cases)
        EXPECT_EQ(HasVisibleText(text), visible) << '"' << text << '"';
}

TEST(EditRules, CarriageReturnsAreRemoved)
{
    // Line feeds stay, so the line structure survives; a carriage return goes even without a line
    // feed after it.
    EXPECT_EQ(RemoveCarriageReturns("첫 줄\r\n둘째 줄\r\n"), "첫 줄\n둘째 줄\n");
    EXPECT_EQ(RemoveCarriageReturns("\r\r"), "");
    EXPECT_EQ(RemoveCarriageReturns("plain"), "plain");
}

TEST(EditRules, SelectionIsPackedStartLowEndHigh)
{
    EXPECT_EQ(MakeSelectionParam(3, 7), 0x00070003);
    EXPECT_EQ(MakeSelectionParam(0, 0), 0);
    // The start keeps 0x2345 in the low half and the end keeps 0x0002 in the high half; without
    // the cut, the start's extra bit would spill into the end.
    EXPECT_EQ(MakeSelectionParam(0x12345, 0x10002), 0x00022345); // each cut to 16 bits
}

TEST(ToastLayout, PlacedOnTheOwnerOrThePrimaryScreen)
{
    struct Case {
        bool ownerVisible;
        ToastRect owner;
        int width;
        int height;
        ToastRect expected;
    };
    const ToastRect screen{0, 0, 1280, 1024};
    // Rounding differs between the two paths. On an owner each half is rounded down by itself: 305
    // - 18 = 287, plus 50 is 337. On the screen the difference is halved: (1024 - 37) / 2 = 493,
    // where separate halves would give 494.
    const Case cases[] = {
        {true, {100, 50, 637, 610}, 300, 37, {268, 337, 300, 37}},  // 100 + 318 - 150, 50 + 305 - 18
        {true, {0, 0, 467, 610}, 440, 150, {13, 230, 440, 150}},
        {true, {-200, 10, 637, 610}, 200, 37, {18, 297, 200, 37}}, // partly off screen: still centred on it
        {false, {100, 50, 637, 610}, 300, 37, {490, 493, 300, 37}}, // hidden to the tray
        {false, {100, 50, 637, 610}, 441, 151, {419, 436, 441, 151}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceToast(c.ownerVisible, c.owner, screen, c.width, c.height), c.expected)
            << c.ownerVisible << ' ' << c.width << 'x' << c.height;
    // The screen's own origin counts: 1920 + (1280 - 300) / 2 = 2410.
    EXPECT_EQ(PlaceToast(false, {}, {1920, 0, 1280, 1024}, 300, 37), (ToastRect{2410, 493, 300, 37}));
}

TEST(ToastLayout, TextSitsInsideTheFrame)
{
    // The text starts at 8, 14 and stops 2 short of the right and bottom edges: 8 + 290 = 298 of
    // 300, 14 + 21 = 35 of 37.
    EXPECT_EQ(ToastTextRect(300, 37), (ToastRect{8, 14, 290, 21}));
    EXPECT_EQ(ToastTextRect(440, 150), (ToastRect{8, 14, 430, 134}));
}

TEST(ToastLayout, GradientRunsFromFrameToBodyInTenLines)
{
    const std::pair<int, ToastRgb> cases[] = {
        {0, {153, 204, 255}}, {1, {157, 206, 255}}, {5, {173, 214, 255}}, {9, {189, 222, 255}}};
    for (const auto &[line, rgb] : cases) {
        const ToastRgb got = ToastGradientColour(line);
        // The casts make the channels print as numbers; a byte-sized type would print as
        // characters.
        EXPECT_EQ(got, rgb) << line << ": " << int(got.r) << ',' << int(got.g) << ',' << int(got.b);
    }
}

TEST(ToastLayout, TextWrapsAtWordsThenInsideLongWords)
{
    // Every character ten pixels wide.
    const auto measure = [](std::string_view text) {
        // Counts the bytes that don't continue a UTF-8 character (10xxxxxx), so a three-byte
        // syllable counts once.
        int chars = 0;
        for (const char c : text)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return chars * 10;
    };
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // At width 40 the five-syllable word is too wide for a line, so it starts on its own, breaks
    // after four, and its last syllable shares a line with the next word. Blank lines are kept,
    // and empty text still gives one empty line.
    const Case cases[] = {
        {"자동 재로그인 중 입니다.", 200, {"자동 재로그인 중 입니다."}},
        {"자동 재로그인 중 입니다.", 100, {"자동 재로그인 중", "입니다."}},
        {"로그아웃 되었습니다.\n강제로그아웃 됨.", 300, {"로그아웃 되었습니다.", "강제로그아웃 됨."}},
        {"첫줄\n\n셋째", 100, {"첫줄", "", "셋째"}},
        {"가나다라마바사", 30, {"가나다", "라마바", "사"}},
        {"ab 가나다라마 c", 40, {"ab", "가나다라", "마 c"}},
        {"", 100, {""}},
        {"줄\r\n끝", 100, {"줄", "끝"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WrapText(c.text, c.width, measure), c.lines) << c.text << " @" << c.width;
}

TEST(TrayTip, CutToSixtyFourBytesOrApplication)
{
    EXPECT_EQ(TrayTipText(nullptr), "Application");
    const std::string plain = "HV 누리벨 Plus - 로그인";
    EXPECT_EQ(TrayTipText(&plain), plain);
    const std::string seventy(70, 'x');
    EXPECT_EQ(TrayTipText(&seventy), std::string(64, 'x'));
    std::string korean;
    for (int i = 0; i < 33; ++i)
        korean += "가"; // 66 bytes in code page 949
    // These 32 syllables are 96 bytes as UTF-8 but exactly 64 in code page 949, so the limit can't
    // be applied to the string's own length.
    std::string thirtyTwo;
    for (int i = 0; i < 32; ++i)
        thirtyTwo += "가";
    EXPECT_EQ(TrayTipText(&korean), thirtyTwo);
    // 63 + 2 = 65 bytes, one too many, so the whole syllable goes and 63 remain.
    const std::string straddling = std::string(63, 'x') + "가";
    EXPECT_EQ(TrayTipText(&straddling), std::string(63, 'x')); // never half a syllable
}

TEST(PngHeader, SizeComesFromTheHeaderAndAnythingElseGivesNothing)
{
    // Signature, IHDR chunk length and type, width and height (big-endian).
    const std::vector<std::uint8_t> good{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                         0, 0, 0x01, 0x18, 0, 0, 0, 43};
    // The 24 bytes are all that is needed: 8 of signature, 4 each for chunk length, type, width
    // and height. 0x0118 is 280.
    const std::optional<PngSize> size = PngHeaderSize(good.data(), good.size());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 280);
    EXPECT_EQ(size->height, 43);

    // Each case puts a big-endian word at an offset, or cuts the bytes.
    struct Case {
        const char *name;
        // Where the word is written, or for a cut row the number of bytes kept.
        std::size_t offset;
        std::uint32_t word;
        bool cut;
    };
    const Case cases[] = {
        {"too short", 23, 0, true},
        {"another signature", 0, 0x894A4E47u, false},
        {"a chunk length other than the header's", 8, 12, false},
        {"another first chunk", 12, 0x49444154u /* IDAT */, false},
        {"zero width", 16, 0, false},
        {"zero height", 20, 0, false},
        {"width past the format's limit", 16, 0x80000000u, false},
        {"height past the format's limit", 20, 0xFFFFFFFFu, false},
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> bytes = good;
        if (c.cut) {
            bytes.resize(c.offset);
        } else {
            // Highest byte first: the word 12 is written as 0, 0, 0, 12.
            for (int i = 0; i < 4; ++i)
                bytes[c.offset + i] = static_cast<std::uint8_t>(c.word >> (24 - 8 * i));
        }
        EXPECT_FALSE(PngHeaderSize(bytes.data(), bytes.size()).has_value()) << c.name;
    }
    // The length alone would pass, so the null pointer has to be caught by itself.
    EXPECT_FALSE(PngHeaderSize(nullptr, 24).has_value());
    EXPECT_FALSE(PngFileSize("/nonexistent/skin.png").has_value());
}

TEST(SkinCacheTrim, HeldPicturesStayAndTheNewestUnusedFillTheBudget)
{
    // Entries a..e: bytes, held by a window, order of the last ask.
    const std::vector<SkinCacheEntryState> entries{
        {400, false, 5}, // a: newest unused
        {300, false, 4}, // b
        {500, true, 1},  // c: held, oldest
        {100, false, 2}, // d: small but old
        {200, false, 3}, // e
    };
    struct Case {
        const char *name;
        std::size_t budget;
        // Indexes into entries, in ascending order.
        std::vector<std::size_t> released;
    };
    // Budget 800 keeps a and b, 700 together; e would make 900, and there the keeping stops,
    // though d's 100 would still fit. The held c uses none of the budget: the other four add up to
    // exactly 1000.
    const Case cases[] = {
        {"nothing unused is kept", 0, {0, 1, 3, 4}},
        {"the newest fits", 400, {1, 3, 4}},
        {"the two newest fit exactly", 700, {3, 4}},
        {"an older small one does not outstay a larger newer one", 800, {3, 4}},
        {"everything fits", 1000, {}},
        {"more than everything", 1u << 30, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::size_t> released = SkinEntriesToRelease(entries, c.budget);
        // The order of release is left open, so the result is sorted before comparing.
        std::sort(released.begin(), released.end());
        EXPECT_EQ(released, c.released) << c.name;
    }
    EXPECT_TRUE(SkinEntriesToRelease({}, 0).empty());
    EXPECT_TRUE(SkinEntriesToRelease({{1u << 24, true, 1}}, 0).empty()) << "a held picture stays whatever its size";
}

} // namespace
