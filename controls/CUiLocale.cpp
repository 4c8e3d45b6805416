#include "CUiLocale.h"

#include <wx/log.h>

#include <clocale>
#include <cstdlib>

namespace {

constexpr char kLanguageVariable[] = "LANGUAGE";

} // namespace

CUiLocale::CUiLocale(int language)
{
    // IsAvailable tries the locale and puts the old one back: without it,
    // Init would complain through wx's log about a locale that is not there.
    if (!wxLocale::IsAvailable(language))
        return;
    auto locale = std::make_unique<wxLocale>();
    {
        // wx's own catalogue may be missing for the language (Debian ships
        // none for Korean); the texts then stay wx's, which is no error.
        wxLogNull quiet;
        if (!locale->Init(language, wxLOCALE_LOAD_DEFAULT))
            return;
    }
    m_locale = std::move(locale);
    // What the program parses and prints with the C library keeps the C
    // form of numbers.
    std::setlocale(LC_NUMERIC, "C");
    // gettext gives LANGUAGE precedence over the locale: a session that sets
    // it (many do) would keep GTK's texts in its own language.
    const char *current = std::getenv(kLanguageVariable);
    if (current != nullptr && current[0] != '\0') {
        const wxString name = wxLocale::GetLanguageCanonicalName(language);
        m_savedLanguage = current;
        ::setenv(kLanguageVariable, name.BeforeFirst('_').utf8_string().c_str(), 1);
    }
}

CUiLocale::~CUiLocale()
{
    if (m_savedLanguage)
        ::setenv(kLanguageVariable, m_savedLanguage->c_str(), 1);
    // wxLocale's destructor restores the locale it found.
    m_locale.reset();
}

std::string CUiLocale::Name() const
{
    const char *name = std::setlocale(LC_MESSAGES, nullptr);
    return name ? name : "";
}
