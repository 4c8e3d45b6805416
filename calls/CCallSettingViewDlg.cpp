/*
 * Keeps the rows of both tabs as child windows in a scrolling area and shows one set at a time.
 * LoadData replaces all rows from the service's lines and the registered numbers, ShowTab picks
 * the visible set and the area's height, and Relayout places that set and sets the scroll range. A
 * caller has to follow LoadData with ShowTab, because new rows are not hidden by themselves.
 */
#include "CCallSettingViewDlg.h"

#include "CCallSettingItemDlg.h"
#include "CTellaneService.h"
#include "CallSettingNumbers.h"
#include "daily_log.h"

CCallSettingViewDlg::CCallSettingViewDlg(wxWindow *parent, const CallSettingDeps &deps)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxPoint(12, 70), wxSize(306, 124), wxVSCROLL | wxBORDER_NONE),
      m_deps(deps)
{
    SetBackgroundColour(*wxWHITE);
    // A horizontal rate of 0 leaves vertical scrolling alone.
    SetScrollRate(0, kScrollStep);
    Bind(wxEVT_SIZE, &CCallSettingViewDlg::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &CCallSettingViewDlg::OnWheel, this);
}

void CCallSettingViewDlg::LoadData()
{
    for (CCallSettingItemDlg *item : m_listLineItem)
        item->Destroy();
    for (CCallSettingItemDlg *item : m_listTransNoItem)
        item->Destroy();
    // The destroyed rows must leave the lists, or later calls would use dead pointers.
    m_listLineItem.clear();
    m_listTransNoItem.clear();

    m_deps.service.Reload_GetUserPhoneList();
    m_deps.log.WriteF("CCallSettingViewDlg::LoadData()");
    int k = 0;
    for (const auto &line : m_deps.service.GetUserPhoneList().m_listData) {
        // k is the line's position in the service's list; the row uses it to find its line again
        // when its menu opens.
        auto *item = new CCallSettingItemDlg(this, m_deps, CCallSettingItemDlg::kModeLine, k);
        item->m_strUserPhone = line->strUserPhone;
        item->m_nUserPhoneState = line->nUserPhoneState;
        item->m_strForwardPhone = line->strForwardPhone;
        item->SetTexts();
        m_listLineItem.push_back(item);
        m_deps.log.WriteF("CCallSettingViewDlg::LoadData() LINESTATE. nCountIdx=%d, m_strUserPhone=%s, "
                          "m_nUserPhoneState=%d, m_strForwardPhone=%s",
                          k, LogMask(line->strUserPhone).c_str(), line->nUserPhoneState,
                          LogMask(line->strForwardPhone).c_str());
        ++k;
    }
    for (int slot = 0; slot < kRegisteredForwardSlots; ++slot) {
        auto *item = new CCallSettingItemDlg(this, m_deps, CCallSettingItemDlg::kModeNumber, slot);
        item->m_strForwardPhone = m_deps.numbers.At(slot);
        item->SetTexts();
        m_listTransNoItem.push_back(item);
        m_deps.log.WriteF("CCallSettingViewDlg::LoadData() TRANSNO. nCountIdx=%d, m_strForwardPhone=%s", slot,
                          LogMask(item->m_strForwardPhone).c_str());
    }
    Relayout();
}

// A tab of 0 keeps the current one and just applies it again.
void CCallSettingViewDlg::ShowTab(int nTab)
{
    if (nTab != 0)
        m_nCurrentTab = nTab;
    const bool lines = m_nCurrentTab == 1;
    for (CCallSettingItemDlg *item : m_listLineItem)
        item->Show(lines);
    for (CCallSettingItemDlg *item : m_listTransNoItem)
        item->Show(!lines);
    SetSize(12, 70, 306, lines ? 124 : 96);
    // Needed even when the size stays the same, since no size event may come then.
    Relayout();
}

void CCallSettingViewDlg::Relayout()
{
    const std::vector<CCallSettingItemDlg *> &rows = m_nCurrentTab == 1 ? m_listLineItem : m_listTransNoItem;
    const int count = static_cast<int>(rows.size());
    // Child positions count from the visible corner, so the view goes back to the top before the
    // rows are placed.
    Scroll(0, 0);
    const int width = std::max(GetClientSize().x - 6, 1);
    for (int i = 0; i < count; ++i)
        rows[static_cast<std::size_t>(i)]->SetSize(3, 2 + kRowHeight * i, width, kRowHeight);
    // The count / 3 is a whole-number division: 8 rows add 2 pixels, plus the fixed 4.
    SetVirtualSize(GetClientSize().x, kRowHeight * count + count / 3 + 4);
}

void CCallSettingViewDlg::OnSize(wxSizeEvent &event)
{
    event.Skip();
    Relayout();
}

void CCallSettingViewDlg::OnWheel(wxMouseEvent &event)
{
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // Moves one scroll unit per event, however far the wheel turned. At the top an upward turn
    // gives -1, which Scroll takes as no change.
    Scroll(0, y + (event.GetWheelRotation() > 0 ? -1 : 1));
}
