// What the HTTP module (libHalvickTellaneHttp.so) offers the program: an
// exchange with the simulator made over the HTTP library. The library and the
// TLS libraries it brings (several megabytes, set up as they load) are loaded
// with the module, by the control's first exchange, not at every start.
// TellaneHttp.h is the program's side.
#pragma once

#include "TellaneHttp.h"

#include <string>

inline constexpr char kTellaneHttpModuleFileName[] = "libHalvickTellaneHttp.so";
inline constexpr char kTellaneHttpModuleEntryName[] = "HalvickTellaneHttpOpen";

// One connection target's exchanges, made and deleted inside the module.
class ITellaneHttpExchange {
public:
    virtual ~ITellaneHttpExchange() = default;
    virtual TellaneHttpOutcome Exchange(const std::string &method, const std::string &path,
                                        const std::string &body) = 0;
    virtual void Abort() = 0;
};

// The module's entry: a new exchange for the target, owned by the caller.
using TellaneHttpModuleEntryFn = ITellaneHttpExchange *(*)(const TellaneHttpTarget &target);
