// The control methods the simulator answers: name, dispatch id, argument
// kinds and handler. Each area registers its own methods; the table checks
// the arguments' count and kinds before a handler runs, so handlers read them
// without further checks.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hvsim {

struct SimContext;

enum class ArgKind {
    Long,   // JSON integer within 32 bits
    Short,  // JSON integer within 16 bits
    Text,   // JSON string (64-bit record numbers come as decimal text)
    Object, // a result object handed back (its JSON object)
};

struct CallRequest {
    const std::string &clientId;
    const Json::Value &args; // an array matching the method's kinds

    std::string Text(unsigned index) const { return args[index].asString(); }
    int Long(unsigned index) const { return args[index].asInt(); }
};

struct CallResult {
    CallResult(Json::Value r = Json::Value(), int last = 200) : result(std::move(r)), lastResult(last) {}

    Json::Value result; // number, string, null, result object or list
    int lastResult;
    // A long list of result objects written as JSON text already, in place
    // of result (a whole book is written several times faster so), and how
    // many it holds.
    std::string writtenList;
    std::size_t writtenItems = 0;
};

using MethodHandler = std::function<CallResult(SimContext &, const CallRequest &)>;

struct MethodSpec {
    std::string name;
    int dispid = 0;
    std::vector<ArgKind> args;
    MethodHandler handler;
};

class MethodTable {
public:
    // Throws std::logic_error for a name registered twice (a programming slip).
    void Add(MethodSpec entry);
    const MethodSpec *Find(std::string_view name) const;
    const std::vector<MethodSpec> &All() const { return m_methods; }

private:
    std::vector<MethodSpec> m_methods;
};

// Throws SimError 400 naming the first argument that does not fit.
void CheckArgs(const MethodSpec &entry, const Json::Value &args);

} // namespace hvsim
