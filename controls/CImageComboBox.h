// A drop-down whose items show their text with a small picture at the right
// end; an item's picture is the image whose index is the item's data value.
// The filter and choice boxes of the log, memo, search and message windows.
#pragma once

#include <wx/bitmap.h>
#include <wx/odcombo.h>

#include <vector>

class CImageComboBox : public wxOwnerDrawnComboBox {
public:
    CImageComboBox() = default;
    // style: wxCB_READONLY for a drop-down list, 0 for one with an edit field.
    CImageComboBox(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style = wxCB_READONLY);

    // Cuts the skin bitmap of that resource number into images of the given
    // size, the mask colour showing the item's background. Always true.
    bool SetImageList(unsigned bitmapId, int imageWidth, int imageHeight, const wxColour &mask);
    // The data value of an item (0 unless set, and for an item out of
    // range): the index of its image.
    void SetItemData(unsigned item, long value);
    long GetItemData(unsigned item) const;

    // The chosen item's text, as a list's selection (not the edit field's
    // selected characters).
    using wxItemContainerImmutable::GetStringSelection;

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    wxSize GetImageSize() const { return m_imageSize; }

protected:
    void OnDrawItem(wxDC &dc, const wxRect &rect, int item, int flags) const override;
    void OnDrawBackground(wxDC &dc, const wxRect &rect, int item, int flags) const override;

private:
    std::vector<wxBitmap> m_images;
    std::vector<bool> m_seeThrough; // per image: nothing to draw
    wxSize m_imageSize{0, 0};
    wxColour m_background{255, 255, 255};
    wxColour m_selectedBackground{220, 230, 245};
};
