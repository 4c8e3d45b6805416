// The choices of the call-extension window and the forced-end window, and
// the messages of their results.
#pragma once

#include <string>
#include <vector>

enum class CallExtendRequest { None, Extend, Cancel };

struct CallExtendChoice {
    const char *text;
    CallExtendRequest request;
    int seconds; // for Extend
};

// In list order; the first is preselected.
const std::vector<CallExtendChoice> &CallExtendChoices();

inline constexpr const char *kCallEndDefaultMent =
    "[기본] 민원처리법에 따라 통화가 종료되오니 양해하여 주시기 바랍니다.";

// "통화 연장" or "통화 강제 종료" failed with the control's result (not 200).
// bKnown: the result is one of the listed ones (the others are logged too).
std::string CallExtendFailureText(int nRet, bool *pbKnown = nullptr);
std::string CallForceEndFailureText(int nRet, bool *pbKnown = nullptr);

// The announcement identifier of forced-end list entry `index` (0: the
// service's default, ""); false when the entry has none.
bool CallForceEndMentId(int index, const std::vector<std::string> &mentIds, std::string &mentId);
