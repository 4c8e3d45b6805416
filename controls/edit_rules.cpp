/*
 * Filters text on its way into an edit box and packs its selection for a notice. Insertions and
 * whole texts share one path, FitInsertion, a whole text being an insertion into an empty box.
 */
#include "edit_rules.h"

#include "cp949.h"

namespace {

std::string KeepDigits(std::string_view text)
{
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    return digits;
}

} // namespace

bool HasEditRules(const EditRules &rules)
{
    return rules.maxBytes > 0 || rules.digitsOnly;
}

std::string FitInsertion(size_t keptBytes, std::string_view insert, const EditRules &rules)
{
    // Digits are picked before the cut, so dropped characters use up no room: "a1b2" with 2 bytes
    // left gives "12".
    std::string text = rules.digitsOnly ? KeepDigits(insert) : std::string(insert);
    if (rules.maxBytes == 0)
        return text;
    // The sizes are unsigned, so without this test the subtraction below would wrap to a huge
    // limit.
    if (keptBytes >= rules.maxBytes)
        return {};
    return Cp949Cut(text, rules.maxBytes - keptBytes);
}

std::string EnforceEditRules(std::string_view text, const EditRules &rules)
{
    return FitInsertion(0, text, rules);
}

bool HasVisibleText(std::string_view text)
{
    return text.find_first_not_of("\r\n") != std::string_view::npos;
}

std::string RemoveCarriageReturns(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r')
            out.push_back(c);
    }
    return out;
}

intptr_t MakeSelectionParam(long start, long end)
{
    // Each end keeps its low 16 bits only: 2 and 5 give 0x00050002, and -1 becomes 0xFFFF.
    const auto low = static_cast<uintptr_t>(start) & 0xFFFFu;
    const auto high = static_cast<uintptr_t>(end) & 0xFFFFu;
    return static_cast<intptr_t>(low | (high << 16));
}
