// What an operator or a test injects into the running service:
// POST /admin/<command> with a JSON object body, or `hvsim <command> --port P
// --param value ...` (each parameter name becomes a flag: memberNo is
// --member-no). One table serves both, so the CLI and the server agree on
// names and kinds.
#pragma once

#include "HttpAnswer.h"

#include <json/json.h>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace hvsim {

struct SimContext;

enum class ParamKind {
    Text,
    Int,   // 32-bit integer
    Int64, // 64-bit integer, also as decimal text
    Bool,
    Json, // an array or object (from the CLI: JSON text)
};

struct AdminParam {
    const char *name;
    ParamKind kind;
    bool required;
    const char *help;
};

using AdminHandler = std::function<HttpAnswer(SimContext &, const Json::Value &body)>;

struct AdminCommand {
    std::string_view name;
    std::vector<AdminParam> params;
    std::string_view help;
    AdminHandler handler;
};

std::span<const AdminCommand> AdminCommands();
const AdminCommand *FindAdminCommand(std::string_view name);

// Throws SimError 400 for a body that is not an object, an unknown or missing
// parameter, or one of the wrong kind.
void CheckAdminBody(const AdminCommand &command, const Json::Value &body);

// "memberNo" -> "member-no".
std::string FlagName(std::string_view paramName);

} // namespace hvsim
