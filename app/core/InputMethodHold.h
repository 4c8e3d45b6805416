// Whether the toolkit's input method is held back while the login window is
// made and first drawn. Under a Korean locale GTK picks its X input method
// by the locale, and opening it reads the whole compose table of the locale
// (tens of milliseconds) the moment the first window is realised. Held back,
// the first window is realised with GTK's built-in method and takes the
// locale's own one as soon as it has been drawn, before anyone can type into
// it. A method the user or the desktop chose by name is never replaced.
#pragma once

// GTK's built-in method, which opens nothing.
inline constexpr char kHeldBackInputMethod[] = "gtk-im-context-simple";

// envModule: GTK_IM_MODULE (null when unset); settingModule: the toolkit's
// "gtk-im-module" setting (null when unset). Either one that names a module
// decides the method on its own: nothing is held back then.
bool HoldsInputMethodUntilShown(const char *envModule, const char *settingModule);
