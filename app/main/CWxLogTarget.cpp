/*
 * Writes each wx message it receives to stderr, and passes warnings and worse to the daily log
 * too.
 */
#include "CWxLogTarget.h"

#include "daily_log.h"

#include <cstdio>

void CWxLogTarget::DoLogTextAtLevel(wxLogLevel level, const wxString &msg)
{
    const std::string text = msg.utf8_string();
    std::fprintf(stderr, "Halvick: %s\n", text.c_str());
    // In wx a lower level is more severe, so errors and fatal errors pass as well.
    if (level <= wxLOG_Warning)
        m_log.WriteF("wxLog %s. %s", level == wxLOG_Warning ? "WARN" : "ERROR", text.c_str());
}
