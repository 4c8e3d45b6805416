/*
 * Draws each combo item as left-aligned text plus one picture cut from a horizontal strip.
 * SetImageList fills the images and a parallel list of flags for images with nothing to draw; an
 * item's client data holds the index into both. When an item is painted, OnDrawBackground fills
 * its rectangle and OnDrawItem lays the text and the picture over it.
 */
#include "CImageComboBox.h"

#include "image_combo_layout.h"
#include "skin_bitmap.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <cstdint>

CImageComboBox::CImageComboBox(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    Create(parent, id, wxString(), pos, size, 0, nullptr, style);
}

namespace {

// An image of nothing but its mask colour has nothing to draw.
bool IsAllMask(const wxImage &image)
{
    const unsigned char *p = image.GetData();
    const size_t n = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < n; ++i, p += 3)
        if (p[0] != image.GetMaskRed() || p[1] != image.GetMaskGreen() || p[2] != image.GetMaskBlue())
            return false;
    return true;
}

} // namespace

bool CImageComboBox::SetImageList(unsigned bitmapId, int imageWidth, int imageHeight, const wxColour &mask)
{
    // The old images go before the new strip is loaded, so a strip that fails to load, or a size
    // of zero or less, leaves the items with text alone. The size test also guards the loop below,
    // which would not end with a step of zero.
    m_images.clear();
    m_imageSize = {0, 0};
    const wxBitmap strip = LoadSkinBitmap(bitmapId);
    if (!strip.IsOk() || imageWidth <= 0 || imageHeight <= 0)
        return true;
    wxImage whole = strip.ConvertToImage();
    // The skin loader has already made the mask colour see-through and the
    // conversion gave those pixels a colour of its own: setting the mask
    // colour again would draw them as a dark block.
    if (!whole.HasMask())
        whole.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
    m_seeThrough.clear();
    // Only whole images are cut: a strip 50 wide with images 16 wide gives them at x = 0, 16 and
    // 32, and the last 2 columns are left out.
    for (int x = 0; x + imageWidth <= whole.GetWidth(); x += imageWidth) {
        const wxImage image = whole.GetSubImage(wxRect(x, 0, imageWidth, std::min(imageHeight, whole.GetHeight())));
        m_images.emplace_back(image);
        m_seeThrough.push_back(IsAllMask(image));
    }
    if (!m_images.empty())
        m_imageSize = m_images.front().GetSize();
    Refresh();
    return true;
}

void CImageComboBox::SetItemData(unsigned item, long value)
{
    // The number itself is kept in the pointer, so nothing is allocated and the pointer must not
    // be followed.
    SetClientData(item, reinterpret_cast<void *>(static_cast<intptr_t>(value)));
}

long CImageComboBox::GetItemData(unsigned item) const
{
    // Items appended without a value carry 0, the first image.
    if (!HasClientUntypedData() || item >= GetCount())
        return 0;
    return static_cast<long>(reinterpret_cast<intptr_t>(GetClientData(item)));
}

void CImageComboBox::OnDrawBackground(wxDC &dc, const wxRect &rect, int item, int flags) const
{
    const bool selected = item != wxNOT_FOUND && (flags & wxODCB_PAINTING_SELECTED) != 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(selected ? m_selectedBackground : m_background));
    dc.DrawRectangle(rect);
}

void CImageComboBox::OnDrawItem(wxDC &dc, const wxRect &rect, int item, int) const
{
    if (item == wxNOT_FOUND)
        return;
    // wxRect's right and bottom are the last pixels inside it; adding 1 gives exclusive edges.
    const ImageComboPlaces p = PlaceImageComboItem({rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1,
                                                    rect.GetBottom() + 1},
                                                   m_imageSize.x, m_imageSize.y);
    dc.SetFont(GetFont());
    dc.SetTextForeground(IsEnabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxRect textRect(p.textRect.left, p.textRect.top, std::max(p.textRect.Width(), 0), p.textRect.Height());
    dc.SetClippingRegion(textRect);
    dc.DrawLabel(GetString(item), textRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    // The clip ends here so that it cannot cut the image.
    dc.DestroyClippingRegion();
    const long data = GetItemData(static_cast<unsigned>(item));
    // The index must pass the range test before it reaches m_seeThrough.
    if (ImageComboHasImage(data, GetImageCount()) && !m_seeThrough[data])
        dc.DrawBitmap(m_images[data], p.imageX, p.imageY, true);
}
