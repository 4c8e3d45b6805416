#include "CUiLocale.h"

#include "toolkit_texts_ko.h"

#include <wx/arrstr.h>
#include <wx/crt.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>

namespace {

constexpr char kLanguageVariable[] = "LANGUAGE";

// "ko" of "ko_KR.UTF-8": the language gettext looks its catalogues up by.
std::string LanguageOf(const std::string &locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

// wx's catalogue of its own texts, for Korean only: built from the
// program's table instead of read from disk.
class CToolkitTextsLoader final : public wxTranslationsLoader {
public:
    wxMsgCatalog *LoadCatalog(const wxString &domain, const wxString &lang) override
    {
        if (!IsToolkitDomain(domain) || lang != kKorean)
            return nullptr;
        const std::string bytes = MessageCatalogue(KoreanToolkitTexts());
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(bytes.data(), bytes.size()), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString &domain) const override
    {
        wxArrayString languages;
        if (IsToolkitDomain(domain))
            languages.push_back(kKorean);
        return languages;
    }

private:
    static constexpr char kKorean[] = "ko";
    static bool IsToolkitDomain(const wxString &domain) { return domain.StartsWith("wxstd"); }
};

} // namespace

CUiLocale::CUiLocale(const std::string &locale)
{
    m_language = LanguageOf(locale);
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
    if (m_bToolkitTexts)
        wxTranslations::Set(nullptr);
    if (m_savedLanguage)
        ::setenv(kLanguageVariable, m_savedLanguage->c_str(), 1);
    if (m_bSet)
        wxSetlocale(LC_ALL, m_savedLocale.c_str());
}

void CUiLocale::LoadToolkitTexts()
{
    // Whether or not the C library has the locale: the table is the
    // program's own.
    if (m_language != "ko" || m_bToolkitTexts || wxTranslations::Get() != nullptr)
        return;
    auto *translations = new wxTranslations;
    translations->SetLoader(new CToolkitTextsLoader);
    translations->SetLanguage(wxString::FromUTF8(m_language));
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
    m_bToolkitTexts = true;
}

std::string CUiLocale::Name() const
{
    const char *name = std::setlocale(LC_MESSAGES, nullptr);
    return name ? name : "";
}
