// The Korean texts of what the control shows its user (ITellaneUi).
#pragma once

#include "ITellaneUi.h"

#include <cstdint>
#include <optional>
#include <string>

// The reason the control gives for a refused login, for the results after
// which the program itself shows nothing; nullopt for every other result.
std::optional<std::string> LoginRefusalText(int32_t result);

struct TellaneWindowText {
    std::string title;
    std::string heading;
    std::string body;
};
TellaneWindowText WindowText(ITellaneUi::Window window);

// The caption of the control's refusal box.
inline constexpr const char kLoginRefusalTitle[] = "누리벨 로그인 안내";
