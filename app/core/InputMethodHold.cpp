#include "InputMethodHold.h"

namespace {

bool NamesModule(const char *value)
{
    // GTK splits the value at ':' and takes the first known name; a value of
    // separators alone names nothing, as an empty one does.
    if (value == nullptr)
        return false;
    for (const char *c = value; *c != '\0'; ++c) {
        if (*c != ':')
            return true;
    }
    return false;
}

} // namespace

bool HoldsInputMethodUntilShown(const char *envModule, const char *settingModule)
{
    return !NamesModule(envModule) && !NamesModule(settingModule);
}
