// What the window tests check of a filter drawn as an image combo: the line
// marks it was given, the items' texts, and that its closed box shows the
// chosen item's mark on the screen; pictures of it closed and open.
#pragma once

#include "CImageComboBox.h"
#include "ScreenCapture.h"
#include "gui_test_support.h"
#include "image_combo_layout.h"
#include "skin_names.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <chrono>
#include <string>
#include <vector>

// The texts of the list, in order.
inline std::vector<std::string> ImageComboTexts(const CImageComboBox &combo)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        texts.push_back(combo.GetString(i).utf8_string());
    return texts;
}

// Bitmap 445 cut into its two 1 x 8 marks, every item showing the first.
inline void ExpectLineMarkImages(const CImageComboBox &combo, const std::string &name)
{
    EXPECT_EQ(combo.GetImageCount(), 2) << name;
    EXPECT_EQ(combo.GetImageSize(), wxSize(1, 8)) << name;
    EXPECT_TRUE(combo.HasFlag(wxCB_READONLY)) << name;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        EXPECT_EQ(combo.GetItemData(i), 0) << name << " item " << i;
}

// The first line mark is see-through: the closed box shows its white where
// the mark stands, right of the chosen item's text (no stray bar), and the
// item's text in the box's own font fits between the margins.
inline void ExpectClosedComboShowsNoMark(CImageComboBox &combo, const std::string &name)
{
    const wxRect area = combo.GetTextRect();
    const ImageComboPlaces places =
        PlaceImageComboItem({area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1}, 1, 8);
    const wxPoint mark = combo.ClientToScreen(wxPoint(places.imageX, places.imageY + 4));
    using namespace std::chrono_literals;
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(mark) == *wxWHITE; }, 10s))
        << name << ": the mark's place shows " << ScreenPixel(mark).GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
    const wxSize text = combo.GetTextExtent(combo.GetStringSelection());
    EXPECT_LE(text.x, places.textRect.Width()) << name << ": \"" << combo.GetStringSelection().utf8_string() << "\"";
    EXPECT_LE(text.y, places.textRect.Height()) << name << ": \"" << combo.GetStringSelection().utf8_string() << "\"";
}

// Opens the list with a click on the box's button, as the user does (the
// click gives the box the focus first).
inline bool OpenImageComboByClick(CImageComboBox &combo)
{
    using namespace std::chrono_literals;
    const wxSize button = combo.GetButtonSize();
    const wxRect buttonRect(combo.ClientToScreen(wxPoint(combo.GetClientSize().x - button.x, 0)),
                            wxSize(button.x, combo.GetClientSize().y));
    const wxPoint onButton(buttonRect.x + buttonRect.width / 2, buttonRect.y + buttonRect.height / 2);
    // Coming from outside, as a hand does: the box sees the pointer enter
    // before the press (a press without a motion after a list closed by the
    // program opened nothing under Xvfb).
    const wxRect box = combo.GetScreenRect();
    const wxPoint outside(box.GetRight() + 1 + box.height, box.y + box.height / 2);
    if (!MovePointerUntil(outside, [&] { return !box.Contains(wxGetMousePosition()); }) ||
        !MovePointerUntil(onButton, [&] { return buttonRect.Contains(wxGetMousePosition()); }))
        return false;
    wxUIActionSimulator().MouseClick();
    return PumpUntil([&] { return combo.IsPopupShown(); }, 10s);
}

// Pictures of the window with the combo closed and with its list open;
// `window` is the top-level window that holds the combo.
inline void SaveComboShots(CImageComboBox &combo, wxWindow &window, const std::string &name)
{
    using namespace std::chrono_literals;
    PumpFor(200ms);
    EXPECT_TRUE(SaveWindowScreenshot(window.GetScreenRect(), TestOutputFolder() + "/" + name + "_closed.png"));
    ASSERT_TRUE(OpenImageComboByClick(combo)) << name;
    wxWindow *popup = combo.GetPopupWindow();
    ASSERT_NE(popup, nullptr) << name;
    PumpFor(300ms);
    const wxRect around = window.GetScreenRect().Union(popup->GetScreenRect());
    EXPECT_TRUE(SaveWindowScreenshot(around, TestOutputFolder() + "/" + name + "_open.png"));
    combo.Dismiss();
    EXPECT_TRUE(PumpUntil([&] { return !combo.IsPopupShown(); }, 10s)) << name;
}

// Opens the list and clicks the item, as the user does; true once the list
// has closed on that item (the box tells its owner on a later turn of the
// event loop).
inline bool ClickImageComboItem(CImageComboBox &combo, unsigned item)
{
    using namespace std::chrono_literals;
    if (!OpenImageComboByClick(combo))
        return false;
    auto *list = dynamic_cast<wxVListBox *>(combo.GetPopupControl()->GetControl());
    if (list == nullptr || item >= list->GetItemCount())
        return false;
    const wxRect row = list->GetItemRect(item);
    const wxPoint at = list->ClientToScreen(wxPoint(row.x + row.width / 2, row.y + row.height / 2));
    // The list follows the pointer: the row under it is the one a click takes.
    if (!MovePointerUntil(at, [&] { return list->GetSelection() == static_cast<int>(item); }))
        return false;
    wxUIActionSimulator().MouseClick();
    return PumpUntil([&] { return !combo.IsPopupShown(); }, 10s) && combo.GetSelection() == static_cast<int>(item);
}
