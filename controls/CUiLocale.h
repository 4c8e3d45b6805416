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
// GTK reads the C library's locale. wx's own texts (a file window's error
// box, its stock buttons) come from wx's catalogue, which no distribution
// ships in Korean: the programs give it from a table of their own
// (toolkit_texts_ko.h), loaded apart from the locale: wx finds the
// catalogue's language in its table of every language, which costs the
// start some milliseconds, so the programs load it once their first window
// is up. None of the program's windows formats with wx's locale, so no
// wxLocale is made.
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

    // Gives wx the catalogue of its own texts in the locale's language
    // (Korean only); once, and never over a catalogue set already. Taken
    // back with this object.
    void LoadToolkitTexts();

    // Whether the locale was set (false: it is missing here).
    bool IsSet() const { return m_bSet; }
    // The locale now in force for texts (LC_MESSAGES), for the log.
    std::string Name() const;

private:
    bool m_bSet = false;
    // "ko" of "ko_KR.UTF-8".
    std::string m_language;
    // Whether this object gave wx its catalogue of its own texts.
    bool m_bToolkitTexts = false;
    // The whole locale as found, every category.
    std::string m_savedLocale;
    // LANGUAGE as found, when this object replaced it.
    std::optional<std::string> m_savedLanguage;
};
