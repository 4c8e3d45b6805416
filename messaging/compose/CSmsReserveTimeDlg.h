// The reservation time window (dialog 218): the message, its kind and
// recipient count, and the date, hour and minute at which it is to go.
// The checks live in reserve_time; the clock is injected for tests.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class CBodyDrag;

class wxComboBox;
class CDateTimeCtrl;

class CSmsReserveTimeDlg final : public wxDialog {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // strKept: empty for a new reservation, else the reservation's time as
    // the history holds it ("2024-05-03 14:30...").
    CSmsReserveTimeDlg(wxWindow *parent, const std::string &strSendText, int nRecipients,
                       const std::string &strKept = {}, Clock clock = nullptr);
    ~CSmsReserveTimeDlg() override;

    // Checks the chosen time; on success keeps its text and returns true.
    // "확인" ends the window with OK only then.
    bool Accept();
    const std::string &GetReserveDateTime() const { return m_strReserveDateTime; }

    std::string HourText() const;
    std::string MinuteText() const;
    void SetHourText(const std::string &text);
    void SetMinuteText(const std::string &text);
    // Year, month and day the date control shows.
    void GetDate(int &year, int &month, int &day) const;
    std::string SummaryText() const { return m_strSummary; }

private:
    void OnPaint(wxPaintEvent &event);

    Clock m_clock;
    // Bitmap 257, the body.
    wxBitmap m_background;
    std::string m_strReserveDateTime;
    std::string m_strSummary;
    CDateTimeCtrl *m_pDate = nullptr;
    wxComboBox *m_pHour = nullptr;
    wxComboBox *m_pMinute = nullptr;
    // The window has no caption: its body moves it.
    std::unique_ptr<CBodyDrag> m_drag;
};
