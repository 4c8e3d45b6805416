// The commands of the line-state menu: each id carries a line's index in
// the user's list and the state to set.
#pragma once

#include <cstddef>
#include <optional>

inline constexpr unsigned kLineStateCommandFirst = 32816;
inline constexpr unsigned kLineStateCommandLast = 33000;

struct LineStateCommand {
    int nLineIndex;
    // 0 normal, 1 forwarding, 2 forwarding when unanswered, 3 absence
    // announcement.
    int nState;
};

// index = (id - 32816) / 4, state = (id - 32816) mod 4; nullopt outside
// the menu's range.
std::optional<LineStateCommand> DecodeLineStateCommand(unsigned id);

// The forwarding states need a forwarding number of at least 8 characters.
bool LineStateNeedsForwardNumber(int nState);
inline constexpr std::size_t kForwardPhoneMinLength = 8;

#include <string>

// The texts of the line-state request, the line named in display form.
// Forwarding number missing (empty) or too short.
std::string LineStateForwardNumberText(const std::string &strLineDisplay, const std::string &strForwardPhone);
// The request refused: the return value, the control's detail and, for a
// known detail, its meaning.
std::string LineStateFailureText(const std::string &strLineDisplay, int nRet, int nDetail);
// Accepted, but the lines read again show another state.
std::string LineStateMismatchText(const std::string &strLineDisplay, int nState);
