// The language of the toolkit's own texts in the program's windows (the file
// and folder windows, the text boxes' menus, GTK's messages): Korean, as
// the program's own texts are, whatever the user's session is set to. One
// per program, made before its first window and kept for its whole run.
//
// It needs the locale ko_KR.UTF-8 on the machine (scripts/deps.sh generates
// it). Without it nothing changes: the toolkit's texts stay in the session's
// language, and the program runs as before.
//
// The locale is set by its name through the C library: wx's locale object
// would build its table of every language it knows (some 0.4 MB kept for
// the whole run) to look up the one name the program asks for, and it has
// no catalogue of its own texts in Korean to load.
//
// Numbers stay in the C form (LC_NUMERIC "C"), whatever the locale says.
#pragma once

#include <optional>
#include <string>

class CUiLocale {
public:
    static constexpr char kKoreanLocale[] = "ko_KR.UTF-8";

    // strLocale: a locale name; Korean for the programs, another for tests.
    explicit CUiLocale(const std::string &strLocale = kKoreanLocale);
    // Puts back the locale and the environment it found.
    ~CUiLocale();
    CUiLocale(const CUiLocale &) = delete;
    CUiLocale &operator=(const CUiLocale &) = delete;

    // Whether the locale was set (false: it is missing here).
    bool IsSet() const { return m_savedLocale.has_value(); }
    // The locale now in force for texts (LC_MESSAGES), for the log.
    std::string Name() const;

private:
    // Every category's locale as found, when this object replaced them.
    std::optional<std::string> m_savedLocale;
    // LANGUAGE as found, when this object replaced it.
    std::optional<std::string> m_savedLanguage;
};
