// A panel that stands in for a page or input panel until that window is
// built: it shows the name and logs what its owner asks of it, so the tabs,
// the layout and the loading after a login already work.
#pragma once

#include <wx/panel.h>

#include <string>

class CDailyLog;

class CPlaceholderPanel final : public wxPanel {
public:
    CPlaceholderPanel(wxWindow *parent, std::string strName, CDailyLog &log);

    const std::string &Name() const { return m_strName; }
    // The page loads its first list page after a login.
    void InitData();

private:
    void OnPaint(wxPaintEvent &event);

    std::string m_strName;
    CDailyLog &m_log;
};
