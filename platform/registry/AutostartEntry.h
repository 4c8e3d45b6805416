// The "Run" value "HV Halvick" as an XDG autostart desktop entry.
//
// The Run value is a command line: the launcher path in double quotes, then
// arguments ("/opt/hv/Ostrand" [AutoRun=Y]). It becomes the Exec= line with
// the escapes the desktop-entry format asks for: '%' is doubled (it starts a
// field code); inside the quoted path '"', '`', '$' and '\' take a backslash;
// then, as for any string value, every backslash is doubled. So a '$' in the
// path is written "\\$". Reading undoes all three, so the value read back is
// the value written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The whole desktop file, or nothing when the value cannot be a command line
// (an opening quote without its closing one, a control character).
std::optional<std::string> FormatAutostartEntry(std::string_view runValue);

// The Run value from a desktop file's Exec= line in [Desktop Entry]; nothing
// when there is none or it cannot be read.
std::optional<std::string> ParseAutostartRunValue(std::string_view fileText);
