#include "CDateTimeCtrl.h"

#include "date_format.h"

#include <wx/calctrl.h>
#include <wx/combo.h>
#include <wx/dateevt.h>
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
