// The input method held back while the login window is first drawn: the
// toolkit's setting it takes and gives back, and the method a shown window's
// text input gets before and after.
#include "CInputMethodHold.h"
#include "EventPump.h"
#include "ScopedEnv.h"
#include "gtk_symbols.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using gtk_symbols::Lookup;

void *Settings()
{
    return Lookup<void *(*)()>("gtk_settings_get_default")();
}

std::optional<std::string> ModuleSetting()
{
    char *value = nullptr;
    Lookup<void (*)(void *, const char *, ...)>("g_object_get")(Settings(), "gtk-im-module", &value, nullptr);
    if (value == nullptr)
        return std::nullopt;
    std::string text = value;
    Lookup<void (*)(void *)>("g_free")(value);
    return text;
}

void SetModuleSetting(const char *value)
{
    Lookup<void (*)(void *, const char *, ...)>("g_object_set")(Settings(), "gtk-im-module", value, nullptr);
}

void ResetModuleSetting()
{
    Lookup<void (*)(void *, const char *)>("gtk_settings_reset_property")(Settings(), "gtk-im-module");
}

// The method an input context uses now: asking it to take the focus makes
// it pick one, as the first focus of a text box does.
std::string MethodOf(void *imContext)
{
    Lookup<void (*)(void *)>("gtk_im_context_focus_in")(imContext);
    const char *id = Lookup<const char *(*)(void *)>("gtk_im_multicontext_get_context_id")(imContext);
    return id ? id : "";
}

// The method GTK picks by itself for a new input context of a window.
std::string DefaultMethodFor(wxWindow &window)
{
    void *context = Lookup<void *(*)()>("gtk_im_multicontext_new")();
    Lookup<void (*)(void *, void *)>("gtk_im_context_set_client_window")(context, window.GTKGetDrawingWindow());
    const std::string method = MethodOf(context);
    Lookup<void (*)(void *, void *)>("gtk_im_context_set_client_window")(context, nullptr);
    Lookup<void (*)(void *)>("g_object_unref")(context);
    return method;
}

// GTK picks the method by the character type's locale.
class ScopedCharacterLocale {
public:
    explicit ScopedCharacterLocale(const char *name) : m_old(std::setlocale(LC_CTYPE, nullptr))
    {
        m_bSet = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~ScopedCharacterLocale() { std::setlocale(LC_CTYPE, m_old.c_str()); }
    bool IsSet() const { return m_bSet; }

private:
    std::string m_old;
    bool m_bSet = false;
};

TEST(InputMethodHold, TakesTheSettingOnlyWhenNothingNamesAMethodAndGivesItBack)
{
    struct Case {
        const char *env;
        const char *setting;
        bool held;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},
        {"", nullptr, true},
        {"xim", nullptr, false},
        {nullptr, "xim", false},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.env ? c.env : "(unset)") + " / " + (c.setting ? c.setting : "(unset)");
        ScopedEnv env("GTK_IM_MODULE", c.env);
        if (c.setting)
            SetModuleSetting(c.setting);
        const std::optional<std::string> before = ModuleSetting();
        {
            CInputMethodHold hold;
            EXPECT_EQ(hold.IsHolding(), c.held) << what;
            EXPECT_EQ(ModuleSetting(), c.held ? std::optional<std::string>("gtk-im-context-simple") : before) << what;
            hold.Release();
            EXPECT_FALSE(hold.IsHolding()) << what;
            EXPECT_EQ(ModuleSetting(), before) << what;
        }
        // Gone without a release, it gives the setting back all the same.
        {
            CInputMethodHold hold;
        }
        EXPECT_EQ(ModuleSetting(), before) << what;
        ResetModuleSetting();
    }
}

TEST(InputMethodHold, AWindowShownMeanwhileTakesTheLocalesMethodOnceLetGo)
{
    ScopedEnv env("GTK_IM_MODULE", nullptr);
    ScopedCharacterLocale korean("ko_KR.UTF-8");
    if (!korean.IsSet())
        GTEST_SKIP() << "no ko_KR.UTF-8 locale on this machine";

    CInputMethodHold hold;
    ASSERT_TRUE(hold.IsHolding());
    auto *dialog = new wxDialog(nullptr, wxID_ANY, "hold", wxDefaultPosition, wxSize(328, 260), wxBORDER_NONE);
    new wxTextCtrl(dialog, wxID_ANY, "", wxPoint(53, 112), wxSize(147, 20));
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog->IsShownOnScreen() && dialog->m_imContext != nullptr; }));

    EXPECT_EQ(MethodOf(dialog->m_imContext), "gtk-im-context-simple");

    hold.Release();
    const std::string localesMethod = DefaultMethodFor(*dialog);
    // Under the Korean locale GTK's own choice is not the built-in method:
    // the hold really held something back.
    EXPECT_NE(localesMethod, "gtk-im-context-simple");
    EXPECT_EQ(MethodOf(dialog->m_imContext), localesMethod);
    wxWeakRef<wxDialog> gone(dialog);
    dialog->Destroy();
    PumpUntil([&] { return !gone; });
}

} // namespace
