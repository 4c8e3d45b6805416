#include "AutostartEntry.h"

namespace {

constexpr std::string_view kGroupHeader = "[Desktop Entry]";

bool NeedsQuotedEscape(char c)
{
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

// Escapes of the string value type; a leading space becomes "\s" because
// readers drop the spaces after '='.
std::string EscapeStringValue(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            out += "\\\\";
        else if (text[i] == ' ' && out.empty())
            out += "\\s";
        else
            out += text[i];
    }
    return out;
}

// Unknown escapes are kept as they stand, so a hand-written "\$" still reads
// as the quoting escape it was meant to be.
std::string UnescapeStringValue(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (const char next = text[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += next;
            break;
        }
    }
    return out;
}

// '%' starts a field code in Exec; a literal one is written "%%".
std::string DoublePercent(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

// Undoes DoublePercent; a lone field code written by hand is kept as it is.
std::string SinglePercent(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return out;
}

std::optional<std::string> ToExecValue(std::string_view runValue)
{
    std::string command;
    if (!runValue.empty() && runValue.front() == '"') {
        // A Windows path cannot hold '"', so the next quote closes it.
        const size_t close = runValue.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        command += '"';
        for (const char c : DoublePercent(runValue.substr(1, close - 1))) {
            if (NeedsQuotedEscape(c))
                command += '\\';
            command += c;
        }
        command += '"';
        runValue.remove_prefix(close + 1);
    }
    command += DoublePercent(runValue);
    return EscapeStringValue(command);
}

std::optional<std::string> FromExecValue(std::string_view execValue)
{
    const std::string command = UnescapeStringValue(execValue);
    if (command.empty() || command.front() != '"')
        return SinglePercent(command);
    std::string path;
    for (size_t i = 1; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '"')
            return "\"" + SinglePercent(path) + "\"" + SinglePercent(std::string_view(command).substr(i + 1));
        if (c == '\\' && i + 1 < command.size() && NeedsQuotedEscape(command[i + 1]))
            ++i;
        path += command[i];
    }
    return std::nullopt; // the quoted path never closes
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<std::string> FormatAutostartEntry(std::string_view runValue)
{
    for (const char c : runValue) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    const auto exec = ToExecValue(runValue);
    if (!exec)
        return std::nullopt;
    std::string file;
    file += kGroupHeader;
    file += "\nType=Application\nName=HV Halvick\nExec=";
    file += *exec;
    file += "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    return file;
}

std::optional<std::string> ParseAutostartRunValue(std::string_view fileText)
{
    bool inEntryGroup = false;
    while (!fileText.empty()) {
        const size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            inEntryGroup = line == kGroupHeader;
            continue;
        }
        const size_t eq = line.find('=');
        if (!inEntryGroup || eq == std::string_view::npos || TrimSpaces(line.substr(0, eq)) != "Exec")
            continue;
        // Spaces after '=' are not part of the value; a wanted leading space is "\s".
        std::string_view value = line.substr(eq + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        return FromExecValue(value);
    }
    return std::nullopt;
}
