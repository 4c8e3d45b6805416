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
//
// The C library's locale is all the toolkit reads: wx has no catalogue of
// its own texts in Korean, and none of the program's windows formats with
// wx's locale, so no wxLocale is made (its table of every language costs
// the start some milliseconds).
#pragma once

#include <optional>
#include <string>

inline constexpr char kKoreanLocale[] = "ko_KR.UTF-8";

class CUiLocale {
public:
    // locale: the C library's name of a locale; Korean for the programs,
    // another for tests.
    explicit CUiLocale(const std::string &locale = kKoreanLocale);
    // Puts back the locale and the environment it found.
    ~CUiLocale();
    CUiLocale(const CUiLocale &) = delete;
    CUiLocale &operator=(const CUiLocale &) = delete;

    // Whether the locale was set (false: it is missing here).
    bool IsSet() const { return m_bSet; }
    // The locale now in force for texts (LC_MESSAGES), for the log.
    std::string Name() const;

private:
    bool m_bSet = false;
    // The whole locale as found, every category.
    std::string m_savedLocale;
    // LANGUAGE as found, when this object replaced it.
    std::optional<std::string> m_savedLanguage;
};
