#include "CDateTimeCtrl.h"

#include "date_format.h"

#include <wx/calctrl.h>
#include <wx/combo.h>
#include <wx/dateevt.h>
#include <wx/dcclient.h>
#include <wx/generic/calctrlg.h>

// The drop-down month calendar. The generic calendar, not GTK's: it keeps to
// the picker's range and tells a click on a day from one on the month arrows.
class CDateTimeCalendarPopup : public wxGenericCalendarCtrl, public wxComboPopup {
public:
    explicit CDateTimeCalendarPopup(CDateTimeCtrl &owner) : m_owner(owner) {}

    bool Create(wxWindow *parent) override
    {
        if (!wxGenericCalendarCtrl::Create(parent, wxID_ANY, m_owner.GetValue(), wxDefaultPosition, wxDefaultSize,
                                           wxCAL_SUNDAY_FIRST | wxCAL_SHOW_SURROUNDING_WEEKS |
                                               wxCAL_SEQUENTIAL_MONTH_SELECTION))
            return false;
        Bind(wxEVT_CALENDAR_SEL_CHANGED, [this](wxCalendarEvent &e) { m_owner.ChooseDay(e.GetDate()); });
        Bind(wxEVT_CALENDAR_DOUBLECLICKED, [this](wxCalendarEvent &) { Dismiss(); });
        // A click on a day chooses it and closes the calendar, as a click
        // on a month arrow does not.
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &e) {
            e.Skip();
            wxDateTime day;
            if (HitTest(e.GetPosition(), &day) == wxCAL_HITTEST_DAY)
                CallAfter([this] { Dismiss(); });
        });
        // The calendar writes its heading month first ("12월 2026"), with
        // no way to change its form: it draws as it does, then the heading
        // is written again as Korean writes it.
        Bind(wxEVT_PAINT, [this](wxPaintEvent &e) {
            SearchEventTable(const_cast<wxEventTable &>(*wxGenericCalendarCtrl::GetEventTable()), e);
            PaintHeading();
        });
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &e) {
            if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER || e.GetKeyCode() == WXK_ESCAPE)
                Dismiss();
            else
                e.Skip();
        });
        return true;
    }

    wxWindow *GetControl() override { return this; }
    wxString GetStringValue() const override { return m_owner.GetText(); }
    // The picker writes its own text; the combo's copy is not read back.
    void SetStringValue(const wxString &) override {}

    void OnPopup() override
    {
        // The calendar's days begin at midnight: a lower end later in its
        // day must still let that day be chosen.
        SetDateRange(m_owner.m_lower.IsValid() ? m_owner.m_lower.GetDateOnly() : wxDefaultDateTime,
                     m_owner.m_upper);
        if (m_owner.GetValue().IsValid())
            SetDate(m_owner.GetValue());
    }

    wxSize GetAdjustedSize(int minWidth, int, int) override
    {
        const wxSize best = GetBestSize();
        return wxSize(std::max(best.x, minWidth), best.y);
    }

private:
    // The heading's height and a column's width are not told: the first is
    // where the weekdays' row begins, the second where its second day does.
    void PaintHeading()
    {
        const wxSize size = GetClientSize();
        int headingHeight = 0;
        for (int y = 0; y < size.y && headingHeight == 0; ++y)
            if (HitTest(wxPoint(size.x / 2, y)) == wxCAL_HITTEST_HEADER)
                headingHeight = y - 1;
        int column = 0;
        for (int x = 1; x < size.x && column == 0; ++x) {
            wxDateTime::WeekDay weekDay = wxDateTime::Inv_WeekDay;
            if (HitTest(wxPoint(x, headingHeight + 1), nullptr, &weekDay) == wxCAL_HITTEST_HEADER &&
                weekDay != wxDateTime::Sun) // the calendar begins its weeks on Sunday
                column = x;
        }
        if (headingHeight <= 0 || column == 0)
            return;
        const wxDateTime shown = GetDate();
        const CalendarDay month{shown.GetYear(), static_cast<int>(shown.GetMonth()) + 1, 1};
        const wxString heading = wxString::FromUTF8(FormatCalendarDay(month, kCalendarHeadingFormat));

        wxPaintDC dc(this);
        dc.SetFont(GetFont());
        // Between the month arrows, which keep their place.
        const wxColour background = GetHeaderColourBg().IsOk() ? GetHeaderColourBg() : GetBackgroundColour();
        dc.SetBrush(wxBrush(background));
        dc.SetPen(wxPen(background));
        dc.DrawRectangle(column, 0, column * 5, headingHeight);
        const wxSize extent = dc.GetTextExtent(heading);
        dc.SetTextForeground(GetHeaderColourFg().IsOk() ? GetHeaderColourFg() : GetForegroundColour());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(heading, (column * 7 - extent.x) / 2, (headingHeight - extent.y) / 2);
    }

    CDateTimeCtrl &m_owner;
};

CDateTimeCtrl::CDateTimeCtrl(wxWindow *parent, wxWindowID id, const wxDateTime &value, const wxPoint &pos,
                             const wxSize &size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE), m_format(kDefaultDayFormat), m_value(value)
{
    m_pCombo = new wxComboCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), GetClientSize(), wxCB_READONLY);
    m_pPopup = new CDateTimeCalendarPopup(*this);
    m_pCombo->SetPopupControl(m_pPopup);
    // The pickers are narrow: a slim arrow leaves the day its room.
    m_pCombo->SetButtonPosition(15, -1, wxRIGHT, 0);
    m_pCombo->SetMargins(2);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &e) {
        m_pCombo->SetSize(GetClientSize());
        e.Skip();
    });
    ShowValue();
}

void CDateTimeCtrl::SetFormat(const std::string &format)
{
    m_format = format;
    ShowValue();
}

void CDateTimeCtrl::SetValue(const wxDateTime &value)
{
    m_value = Clamped(value);
    ShowValue();
}

void CDateTimeCtrl::SetRange(const wxDateTime &lower, const wxDateTime &upper)
{
    m_lower = lower;
    m_upper = upper;
    SetValue(m_value);
}

bool CDateTimeCtrl::GetRange(wxDateTime *lower, wxDateTime *upper) const
{
    if (lower)
        *lower = m_lower;
    if (upper)
        *upper = m_upper;
    return m_lower.IsValid() || m_upper.IsValid();
}

bool CDateTimeCtrl::SetFont(const wxFont &font)
{
    const bool changed = wxControl::SetFont(font);
    m_pCombo->SetFont(font);
    return changed;
}

wxString CDateTimeCtrl::GetText() const
{
    return m_pCombo->GetValue();
}

void CDateTimeCtrl::DropDown()
{
    m_pCombo->Popup();
}

void CDateTimeCtrl::CloseUp()
{
    m_pCombo->Dismiss();
}

bool CDateTimeCtrl::IsDroppedDown() const
{
    return m_pCombo->IsPopupShown();
}

void CDateTimeCtrl::ChooseDay(const wxDateTime &day)
{
    if (!day.IsValid())
        return;
    // The day changes, the time of day stays.
    const wxDateTime time = m_value.IsValid() ? m_value : day;
    const wxDateTime value(day.GetDay(), day.GetMonth(), day.GetYear(), time.GetHour(), time.GetMinute(),
                           time.GetSecond());
    // Out of range is clamped by SetValue; an unchanged day sends nothing.
    const wxDateTime before = m_value;
    SetValue(value);
    if (before.IsValid() && before.IsSameDate(m_value))
        return;
    wxDateEvent event(this, m_value, wxEVT_DATE_CHANGED);
    ProcessWindowEvent(event);
}

wxDateTime CDateTimeCtrl::Clamped(const wxDateTime &value) const
{
    if (!value.IsValid())
        return value;
    if (m_lower.IsValid() && value < m_lower)
        return m_lower;
    if (m_upper.IsValid() && value > m_upper)
        return m_upper;
    return value;
}

void CDateTimeCtrl::ShowValue()
{
    wxString text;
    if (m_value.IsValid()) {
        const CalendarDay day{m_value.GetYear(), static_cast<int>(m_value.GetMonth()) + 1, m_value.GetDay()};
        text = wxString::FromUTF8(FormatCalendarDay(day, m_format));
    }
    m_pCombo->SetValue(text);
}

wxSize CDateTimeCtrl::DoGetBestSize() const
{
    return m_pCombo->GetBestSize();
}
