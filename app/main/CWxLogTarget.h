// Where wx's own log messages go: stderr and, while logging is on, the daily
// log; never a message box, which would stop a run that nobody watches.
#pragma once

#include <wx/log.h>

class CDailyLog;

class CWxLogTarget : public wxLog {
public:
    // log outlives this target (the application object owns both).
    explicit CWxLogTarget(CDailyLog &log) : m_log(log) {}

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString &msg) override;

private:
    CDailyLog &m_log;
};
