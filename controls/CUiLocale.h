// The language of the toolkit's own texts in the program's windows (the file
// and folder windows, the text boxes' menus, GTK's messages): Korean, as
// the program's own texts are, whatever the user's session is set to. One
// per program, made before its first window and kept for its whole run.
//
// It needs the locale ko_KR.UTF-8 on the machine (scripts/deps.sh generates
// it). Without it nothing changes: the toolkit's texts stay in the session's
// language, and the program runs as before.
//
// Numbers stay in the C form (LC_NUMERIC "C"), whatever the locale says.
#pragma once

#include <wx/intl.h>

#include <memory>
#include <optional>
#include <string>

class CUiLocale {
public:
    // language: a wxLanguage; Korean for the programs, another for tests.
    explicit CUiLocale(int language = wxLANGUAGE_KOREAN);
    // Puts back the locale and the environment it found.
    ~CUiLocale();
    CUiLocale(const CUiLocale &) = delete;
    CUiLocale &operator=(const CUiLocale &) = delete;

    // Whether the language was set (false: its locale is missing here).
    bool IsSet() const { return m_locale != nullptr; }
    // The locale now in force for texts (LC_MESSAGES), for the log.
    std::string Name() const;

private:
    std::unique_ptr<wxLocale> m_locale;
    // LANGUAGE as found, when this object replaced it.
    std::optional<std::string> m_savedLanguage;
};
