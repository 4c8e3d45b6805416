// What the service accepts of the user's own information: the thank-you
// templates and the lines' forwarding numbers. The control's own window
// checks a change with these before it sends it, and the service (the
// simulator) checks it again with the same rules, so both agree on every
// answer. No wx here.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// An account keeps at most three thank-you templates: the list rows' menu
// offers three, and the thank-you send addresses positions 0 to 2.
inline constexpr std::size_t kTellaneThankSlots = 3;
// Bytes as code page 949 counts them (a Korean syllable counts two). The
// subject is what the menu shows; the body is sent as a short or long
// message, so it may be as long as the longest long message.
inline constexpr std::size_t kTellaneThankSubjectMaxBytes = 40;
inline constexpr std::size_t kTellaneThankBodyMaxBytes = 2000;
// A forwarding number, digits only.
inline constexpr std::size_t kTellaneForwardPhoneMinDigits = 9;
inline constexpr std::size_t kTellaneForwardPhoneMaxDigits = 11;

struct TellaneThankTemplate {
    std::string subject;
    std::string body;
    bool operator==(const TellaneThankTemplate &) const = default;
};
// Slot by slot; a slot whose subject and body are both blank holds none.
using TellaneThankTemplates = std::array<TellaneThankTemplate, kTellaneThankSlots>;

enum class ThankTemplateCheck {
    Ok,
    Unused, // subject and body both blank: the slot holds no template
    SubjectMissing,
    BodyMissing,
    SubjectTooLong,
    BodyTooLong,
};

// Blank: empty or white space only.
bool IsBlankText(std::string_view text);
ThankTemplateCheck CheckThankTemplate(const TellaneThankTemplate &t);

// Empty (the line forwards nowhere) or 9 to 11 digits and nothing else.
bool IsForwardPhoneAcceptable(std::string_view number);
// A line in one of these states forwards its calls and needs a number.
bool LineStateForwards(int state);
