// A panel that stands in for a page or input panel until that window is
// built: it shows the name and logs what its owner asks of it, so the tabs,
// the layout and the loading after a login already work.
#pragma once

#include "CMainAreaPage.h"

#include <string>

class CDailyLog;

class CPlaceholderPanel final : public CMainAreaPage {
public:
    CPlaceholderPanel(wxWindow *parent, std::string strName, CDailyLog &log);

    void InitData() override;

private:
    void OnPaint(wxPaintEvent &event);

    CDailyLog &m_log;
};
