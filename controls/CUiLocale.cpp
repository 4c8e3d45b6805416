#include "CUiLocale.h"

#include <wx/crt.h>

#include <clocale>
#include <cstdlib>

namespace {

constexpr char kLanguageVariable[] = "LANGUAGE";

// "ko" of "ko_KR.UTF-8": the language gettext looks its catalogues up by.
std::string LanguageOf(const std::string &locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

} // namespace

CUiLocale::CUiLocale(const std::string &locale)
{
    const char *found = std::setlocale(LC_ALL, nullptr);
    const std::string saved = found ? found : "C";
    // Through wx, which keeps track of whether the locale's text is UTF-8.
    // A locale that is not there leaves the one in force as it was.
    if (wxSetlocale(LC_ALL, locale.c_str()) == nullptr)
        return;
    m_bSet = true;
    m_savedLocale = saved;
    // What the program parses and prints with the C library keeps the C
    // form of numbers.
    std::setlocale(LC_NUMERIC, "C");
    // gettext gives LANGUAGE precedence over the locale: a session that sets
    // it (many do) would keep GTK's texts in its own language.
    const char *current = std::getenv(kLanguageVariable);
    if (current != nullptr && current[0] != '\0') {
        m_savedLanguage = current;
        ::setenv(kLanguageVariable, LanguageOf(locale).c_str(), 1);
    }
}

CUiLocale::~CUiLocale()
{
    if (m_savedLanguage)
        ::setenv(kLanguageVariable, m_savedLanguage->c_str(), 1);
    if (m_bSet)
        wxSetlocale(LC_ALL, m_savedLocale.c_str());
}

std::string CUiLocale::Name() const
{
    const char *name = std::setlocale(LC_MESSAGES, nullptr);
    return name ? name : "";
}
