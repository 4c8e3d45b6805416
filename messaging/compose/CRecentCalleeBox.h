// The compose panel's recipient box (1081): an edit part where a name or a
// number is typed, and a drop-down of the recently used numbers, each row
// with a delete mark. A click on a mark goes to the mark handler instead of
// choosing the row.
#pragma once

#include "CImageComboBox.h"

#include <functional>

class CRecentCalleeBox final : public CImageComboBox {
public:
    // Called with the drop-down row (0 the top) whose mark was clicked.
    using MarkHandler = std::function<void(int row)>;

    CRecentCalleeBox(wxWindow *parent, wxWindowID id);
    void SetMarkHandler(MarkHandler handler) { m_onMark = std::move(handler); }
    // The height of the edit part, below which the drop-down's rows start.
    int EditHeight() const { return GetSize().GetHeight(); }
    // A click in box coordinates, the drop-down continuing below the edit
    // part: runs the mark handler when it lies on a row's mark.
    bool TakeMarkClick(int x, int y);

protected:
    wxCoord OnMeasureItem(size_t item) const override;

private:
    class CPopup;
    bool OnPopupClick(const wxPoint &ptInPopup);
    MarkHandler m_onMark;
};
