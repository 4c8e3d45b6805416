#include "CRecentCalleeBox.h"

#include "recent_box_hit.h"

#include <wx/odcombo.h>

namespace {

constexpr int kRecentRowHeight = 16;

} // namespace

// The drop-down list; its own left click chooses a row, so a click on a
// mark is caught before it.
class CRecentCalleeBox::CPopup final : public wxVListBoxComboPopup {
public:
    explicit CPopup(CRecentCalleeBox &box) : m_box(box) {}

    bool Create(wxWindow *parent) override
    {
        if (!wxVListBoxComboPopup::Create(parent))
            return false;
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &event) {
            if (!m_box.OnPopupClick(event.GetPosition()))
                event.Skip();
        });
        return true;
    }

private:
    CRecentCalleeBox &m_box;
};

CRecentCalleeBox::CRecentCalleeBox(wxWindow *parent, wxWindowID id)
{
    Create(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxTE_PROCESS_ENTER);
    SetPopupControl(new CPopup(*this));
}

wxCoord CRecentCalleeBox::OnMeasureItem(size_t) const
{
    return kRecentRowHeight;
}

bool CRecentCalleeBox::TakeMarkClick(int x, int y)
{
    const int row = RecentBoxDeleteMarkRow(x, y, EditHeight(), static_cast<int>(GetCount()));
    if (row < 0 || !m_onMark)
        return false;
    m_onMark(row);
    return true;
}

bool CRecentCalleeBox::OnPopupClick(const wxPoint &ptInPopup)
{
    const int x = ptInPopup.x;
    const int y = ptInPopup.y + EditHeight();
    if (RecentBoxDeleteMarkRow(x, y, EditHeight(), static_cast<int>(GetCount())) < 0)
        return false;
    // The handler refills the box, which must not happen inside the list's
    // own click: close the list first and take the click afterwards.
    Dismiss();
    CallAfter([this, x, y] { TakeMarkClick(x, y); });
    return true;
}
