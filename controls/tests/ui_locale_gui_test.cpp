// The toolkit's texts in Korean whatever the session's language: a file
// window's buttons and labels as GTK builds them, read from its widgets,
// before and after the programs' locale set-up under a session forced to
// LANG=C (with a LANGUAGE that would otherwise win); numbers keep their C
// form; a language whose locale is missing changes nothing. The file
// window's start folder and title.
#include "CUiLocale.h"
#include "FileDialogs.h"
#include "ScreenCapture.h"
#include "documents_folder.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stockitem.h>
#include <wx/timer.h>
#include <wx/translation.h>

#include <dlfcn.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The few GTK calls that read a widget tree, looked up in the GTK that wx
// has loaded (the build has no GTK headers of its own).
class GtkTreeReader {
public:
    GtkTreeReader()
    {
        m_isA = Find<int (*)(void *, unsigned long)>("g_type_check_instance_is_a");
        m_labelType = Find<unsigned long (*)()>("gtk_label_get_type");
        m_containerType = Find<unsigned long (*)()>("gtk_container_get_type");
        m_labelText = Find<const char *(*)(void *)>("gtk_label_get_text");
        m_forall = Find<void (*)(void *, void (*)(void *, void *), void *)>("gtk_container_forall");
        m_windowTitle = Find<const char *(*)(void *)>("gtk_window_get_title");
    }
    bool Ready() const
    {
        return m_isA && m_labelType && m_containerType && m_labelText && m_forall && m_windowTitle;
    }
    // The title the window manager shows.
    std::string Title(void *window) const
    {
        const char *title = m_windowTitle(window);
        return title ? title : "";
    }
    // Every label's text under widget, internal children included.
    std::vector<std::string> Labels(void *widget) const
    {
        std::vector<std::string> texts;
        Collect(widget, texts);
        return texts;
    }

private:
    template <class F> static F Find(const char *name) { return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name)); }

    struct Walk {
        const GtkTreeReader *self;
        std::vector<std::string> *texts;
    };
    static void Visit(void *child, void *data)
    {
        auto *walk = static_cast<Walk *>(data);
        walk->self->Collect(child, *walk->texts);
    }
    void Collect(void *widget, std::vector<std::string> &texts) const
    {
        if (m_isA(widget, m_labelType())) {
            if (const char *text = m_labelText(widget); text && *text)
                texts.emplace_back(text);
            return;
        }
        if (!m_isA(widget, m_containerType()))
            return;
        Walk walk{this, &texts};
        m_forall(widget, &GtkTreeReader::Visit, &walk);
    }

    int (*m_isA)(void *, unsigned long) = nullptr;
    unsigned long (*m_labelType)() = nullptr;
    unsigned long (*m_containerType)() = nullptr;
    const char *(*m_labelText)(void *) = nullptr;
    void (*m_forall)(void *, void (*)(void *, void *), void *) = nullptr;
    const char *(*m_windowTitle)(void *) = nullptr;
};

bool Contains(const std::vector<std::string> &texts, const std::string &text)
{
    for (const std::string &t : texts)
        if (t == text)
            return true;
    return false;
}

std::string Joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &t : texts)
        all += "[" + t + "] ";
    return all;
}

// The session as ./run leaves it: the C locale, and a LANGUAGE that gettext
// would prefer to the locale. Puts the environment and the locale back.
class CLocaleSession {
public:
    CLocaleSession()
    {
        for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
            const char *value = std::getenv(name);
            m_saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        m_savedLocale = std::setlocale(LC_ALL, nullptr);
        ::setenv("LANG", "C", 1);
        ::setenv("LC_ALL", "C", 1);
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANGUAGE", "en_US:en", 1);
        std::setlocale(LC_ALL, "");
    }
    ~CLocaleSession()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::setlocale(LC_ALL, m_savedLocale.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    std::string m_savedLocale;
};

// The texts of a save window as GTK built them.
std::vector<std::string> SaveWindowTexts(wxWindow *parent, const GtkTreeReader &reader)
{
    const long style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    wxFileDialog dialog(parent, FileDialogTitle({}, style), FileDialogFolder(), "a.xlsx", "xlsx (*.xlsx)|*.xlsx",
                        style);
    return reader.Labels(dialog.m_widget);
}

} // namespace

TEST(UiLocale, FileWindowsSpeakKoreanUnderTheCLocale)
{
    const GtkTreeReader reader;
    ASSERT_TRUE(reader.Ready());
    FramePtr<wxFrame> owner(new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(200, 100)));
    CLocaleSession session;
    ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");

    // The session's language, as before the set-up.
    const std::vector<std::string> before = SaveWindowTexts(owner.get(), reader);
    EXPECT_TRUE(Contains(before, "Cancel")) << Joined(before);

    {
        CUiLocale locale;
        ASSERT_TRUE(locale.IsSet()) << "ko_KR.UTF-8 is missing: scripts/deps.sh generates it";
        EXPECT_NE(locale.Name().find("ko_KR"), std::string::npos) << locale.Name();
        const std::vector<std::string> texts = SaveWindowTexts(owner.get(), reader);
        for (const char *korean : {"취소(C)", "저장(S)", "이름(N):", "다른 위치"})
            EXPECT_TRUE(Contains(texts, korean)) << korean << " in " << Joined(texts);
        for (const char *english : {"Cancel", "Save", "Name:", "Other Locations"})
            EXPECT_FALSE(Contains(texts, english)) << english << " in " << Joined(texts);

        // The number form the C library reads and writes stays C.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
        EXPECT_DOUBLE_EQ(std::strtod("1234.5", nullptr), 1234.5);
        char printed[32];
        std::snprintf(printed, sizeof printed, "%.1f", 0.5);
        EXPECT_STREQ(printed, "0.5");

        // What the user sees of it, for a person to look at.
        const long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
        wxFileDialog shown(owner.get(), FileDialogTitle({}, style), FileDialogFolder(), "*.xls;*.xlsx;*.csv",
                           wxString::FromUTF8("Excel Files( *.xls , *.csv,*.xlsx)|*.xls;*.csv;*.xlsx"), style);
        EXPECT_EQ(reader.Title(shown.m_widget), "열기");
        shown.Show();
        PumpUntil([&] { return shown.IsShownOnScreen(); }, 10s);
        PumpFor(500ms);
        EXPECT_TRUE(SaveWindowScreenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
                                         TestOutputFolder() + "/file_dialog_korean.png"));
        shown.Hide();
    }
    // The set-up's end puts back what it found.
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
    ASSERT_NE(std::getenv("LANGUAGE"), nullptr);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "en_US:en");
}

// wx's own texts: what its file window says of a file that is not there
// (and the title of the box it says it in), its stock buttons, read as wx
// reads them and from the box it shows.
TEST(UiLocale, WxsOwnTextsAreKoreanUnderTheCLocale)
{
    CLocaleSession session;
    ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
    const wxString missing = "Please choose an existing file.";
    EXPECT_EQ(wxGetTranslation(missing), missing);

    const GtkTreeReader reader;
    ASSERT_TRUE(reader.Ready());
    FramePtr<wxFrame> owner(new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(200, 100)));
    {
        CUiLocale locale;
        EXPECT_EQ(wxGetTranslation(missing), missing) << "loaded once the first window is up";
        locale.LoadToolkitTexts();
        // As wx gives them to its windows.
        struct Case {
            wxString shown;
            const char *korean;
        };
        const Case cases[] = {
            {wxGetTranslation(missing), "있는 파일을 선택하십시오."},
            {wxGetTranslation("Error"), "오류"},
            {wxGetStockLabel(wxID_CANCEL), "취소(&C)"},
            {wxGetStockLabel(wxID_OK), "확인(&O)"},
            {wxGetStockLabel(wxID_OPEN, wxSTOCK_FOR_BUTTON), "열기(&O)"},
            {wxGetStockLabel(wxID_SAVE), "저장(&S)"},
            {wxGetStockLabel(wxID_NO), "아니오(&N)"},
        };
        for (const Case &c : cases)
            EXPECT_EQ(c.shown.utf8_string(), c.korean);
        // The box wx's file window shows, as it makes it: read while it
        // runs, then answered.
        wxMessageDialog box(owner.get(), _("Please choose an existing file."), _("Error"), wxOK | wxICON_ERROR);
        const auto respond = reinterpret_cast<void (*)(void *, int)>(::dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        ASSERT_NE(respond, nullptr);
        std::vector<std::string> texts;
        std::string title;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            if (box.m_widget == nullptr || reader.Labels(box.m_widget).empty())
                return;
            watch.Stop();
            PumpFor(300ms);
            texts = reader.Labels(box.m_widget);
            title = reader.Title(box.m_widget);
            SaveWindowScreenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
                                 TestOutputFolder() + "/file_dialog_missing_file.png");
            respond(box.m_widget, -5); // GTK_RESPONSE_OK
        });
        watch.Start(50);
        box.ShowModal();
        watch.Stop();
        EXPECT_TRUE(Contains(texts, "있는 파일을 선택하십시오.")) << Joined(texts);
        EXPECT_EQ(title, "오류");
    }
    // Gone with the set-up.
    EXPECT_EQ(wxGetTranslation(missing), missing);
}

TEST(UiLocale, AMissingLocaleChangesNothing)
{
    CLocaleSession session;
    // A language no test machine generates a locale for.
    CUiLocale locale("zu_ZA.UTF-8");
    EXPECT_FALSE(locale.IsSet());
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
    EXPECT_STREQ(std::getenv("LANGUAGE"), "en_US:en");
}

TEST(FileDialogs, TitleAndStartFolder)
{
    EXPECT_EQ(FileDialogTitle({}, wxFD_SAVE | wxFD_OVERWRITE_PROMPT).utf8_string(), "다른 이름으로 저장");
    EXPECT_EQ(FileDialogTitle({}, wxFD_OPEN | wxFD_MULTIPLE).utf8_string(), "열기");
    EXPECT_EQ(FileDialogTitle("그림첨부", wxFD_OPEN).utf8_string(), "그림첨부");

    const fs::path existing = fs::path(TestOutputFolder());
    EXPECT_EQ(FileDialogFolder(existing.string()).utf8_string(), existing.string());
    const std::string documents = UserDocumentsFolder();
    EXPECT_EQ(FileDialogFolder((existing / "no such folder").string()).utf8_string(), documents);
    EXPECT_EQ(FileDialogFolder().utf8_string(), documents);
    EXPECT_NE(documents, fs::current_path().string() + "/");
}
