#include "CUiLocale.h"

#include <clocale>
#include <cstdlib>

namespace {

constexpr char kLanguageVariable[] = "LANGUAGE";

// "ko_KR.UTF-8" -> "ko": what gettext takes in LANGUAGE.
std::string LanguageOf(const std::string &locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

} // namespace

CUiLocale::CUiLocale(const std::string &strLocale)
{
    // The composite name of every category, which setlocale takes back whole.
    const char *found = std::setlocale(LC_ALL, nullptr);
    const std::string saved = found ? found : "C";
    if (std::setlocale(LC_ALL, strLocale.c_str()) == nullptr) {
        // A failed call changes nothing; said again for a C library that
        // would leave some categories set.
        std::setlocale(LC_ALL, saved.c_str());
        return;
    }
    m_savedLocale = saved;
    // What the program parses and prints with the C library keeps the C
    // form of numbers.
    std::setlocale(LC_NUMERIC, "C");
    // gettext gives LANGUAGE precedence over the locale: a session that sets
    // it (many do) would keep GTK's texts in its own language.
    const char *current = std::getenv(kLanguageVariable);
    if (current != nullptr && current[0] != '\0') {
        m_savedLanguage = current;
        ::setenv(kLanguageVariable, LanguageOf(strLocale).c_str(), 1);
    }
}

CUiLocale::~CUiLocale()
{
    if (m_savedLanguage)
        ::setenv(kLanguageVariable, m_savedLanguage->c_str(), 1);
    if (m_savedLocale)
        std::setlocale(LC_ALL, m_savedLocale->c_str());
}

std::string CUiLocale::Name() const
{
    const char *name = std::setlocale(LC_MESSAGES, nullptr);
    return name ? name : "";
}
