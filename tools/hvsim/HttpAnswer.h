// An HTTP status with its JSON body, as the simulator's core answers the
// server layer.
#pragma once

#include <json/json.h>

namespace hvsim {

struct HttpAnswer {
    int status = 200;
    Json::Value body;
};

} // namespace hvsim
