// A date picker that writes its day in a format of its own ("yyyy-MM-dd"
// unless told otherwise) whatever the locale, and drops down a month
// calendar to choose another. The toolkit's own picker writes the locale's
// short date, which is neither the form the history windows show nor the
// form they read back as a query's day.
#pragma once

#include <wx/control.h>
#include <wx/datetime.h>

#include <string>

class wxComboCtrl;
class CDateTimeCalendarPopup;

class CDateTimeCtrl : public wxControl {
public:
    CDateTimeCtrl(wxWindow *parent, wxWindowID id, const wxDateTime &value, const wxPoint &pos, const wxSize &size);

    // The form of the shown day (see date_format.h).
    void SetFormat(const std::string &format);
    const std::string &GetFormat() const { return m_format; }

    // The chosen day with the time of day it was given; a value outside the
    // range is brought to its nearer end.
    wxDateTime GetValue() const { return m_value; }
    void SetValue(const wxDateTime &value);
    // Either end may be wxDefaultDateTime: no limit on that side.
    void SetRange(const wxDateTime &lower, const wxDateTime &upper);
    bool GetRange(wxDateTime *lower, wxDateTime *upper) const;

    // The shown day's font.
    bool SetFont(const wxFont &font) override;

    // What the picker shows.
    wxString GetText() const;

    // Opens and closes the month calendar, as a click on the arrow does.
    void DropDown();
    void CloseUp();
    bool IsDroppedDown() const;

    // As a user's choice of a day in the calendar: changes the value and
    // sends wxEVT_DATE_CHANGED.
    void ChooseDay(const wxDateTime &day);

private:
    friend class CDateTimeCalendarPopup;

    wxDateTime Clamped(const wxDateTime &value) const;
    void ShowValue();
    wxSize DoGetBestSize() const override;

    wxComboCtrl *m_pCombo = nullptr;
    CDateTimeCalendarPopup *m_pPopup = nullptr;
    std::string m_format;
    wxDateTime m_value;
    wxDateTime m_lower;
    wxDateTime m_upper;
};
