#include "AddressbookImages.h"

#include "addressbook_labels.h"

#include <wx/dcmemory.h>

namespace {

constexpr int kW = 15;
constexpr int kH = 16;

void Folder(wxDC &dc, const wxColour &colour, bool open)
{
    dc.SetPen(wxPen(colour.ChangeLightness(60)));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(1, 3, 6, 3);
    dc.DrawRectangle(1, 4, 13, 10);
    if (open) {
        dc.SetBrush(wxBrush(colour.ChangeLightness(130)));
        dc.DrawPolygon(4, std::initializer_list<wxPoint>({{3, 8}, {14, 8}, {12, 14}, {1, 14}}).begin());
    }
}

wxBitmap Draw(int index)
{
    wxBitmap bitmap(kW, kH, 32);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxColour colours[3] = {wxColour(0xF0, 0x9A, 0x2E), wxColour(0x3C, 0x7D, 0xD9), wxColour(0x3F, 0xA3, 0x4D)};
    if (index >= AbImage::kPersonalRoot && index < AbImage::kMobile) {
        const int book = (index - AbImage::kPersonalRoot) / 3;
        const int kind = (index - AbImage::kPersonalRoot) % 3;
        Folder(dc, colours[book], kind == 2);
        if (kind == 0) {
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            if (book == 0) { // a person
                dc.DrawCircle(7, 8, 2);
                dc.DrawRectangle(5, 11, 5, 2);
            } else if (book == 1) { // a link
                dc.DrawLine(4, 10, 11, 10);
                dc.DrawCircle(4, 10, 2);
                dc.DrawCircle(11, 10, 2);
            } else { // a star
                dc.DrawLine(7, 6, 7, 13);
                dc.DrawLine(4, 9, 11, 9);
                dc.DrawLine(5, 7, 10, 12);
                dc.DrawLine(10, 7, 5, 12);
            }
        }
    } else if (index >= AbImage::kMobile) {
        dc.SetPen(wxPen(wxColour(0x44, 0x44, 0x44)));
        dc.SetBrush(wxBrush(wxColour(0x66, 0x66, 0x99)));
        switch (index) {
        case AbImage::kMobile:
            dc.DrawRoundedRectangle(4, 1, 7, 14, 1);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(5, 3, 5, 7);
            break;
        case AbImage::kOffice:
            dc.DrawRectangle(3, 2, 9, 13);
            dc.SetPen(*wxWHITE_PEN);
            for (int y = 4; y < 13; y += 3)
                dc.DrawLine(5, y, 10, y);
            break;
        case AbImage::kHome:
            dc.DrawPolygon(3, std::initializer_list<wxPoint>({{1, 8}, {7, 2}, {13, 8}}).begin());
            dc.DrawRectangle(3, 8, 9, 7);
            break;
        default: // fax
            dc.DrawRectangle(1, 7, 13, 7);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(4, 2, 7, 6);
            break;
        }
    } else if (index == AbImage::kNoPhone) {
        dc.SetPen(wxPen(wxColour(0xA0, 0xA0, 0xA0), 1, wxPENSTYLE_DOT));
        dc.DrawLine(0, 8, kW, 8);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

const std::vector<wxBitmap> &AddressbookImages()
{
    static const std::vector<wxBitmap> images = [] {
        std::vector<wxBitmap> all;
        for (int i = 0; i < AbImage::kCount; ++i)
            all.push_back(Draw(i));
        return all;
    }();
    return images;
}
