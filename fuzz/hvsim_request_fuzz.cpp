// Requests to the service simulator (tools/hvsim): httplib's reading of the
// request, the server's checks on bodies, each route's JSON body and its
// handling, through HvSimServer::ServeRequestBytes. The input is one or
// more requests parted by kRequestSeparator, served in order by one
// simulator made afresh for the input (its database in memory, its clock
// fixed), so a request may use what an earlier one did (a login).
#include "FuzzInput.h"
#include "HttpServer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kRequestSeparator = "\n#NEXT-REQUEST#\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    hvsim::SimulatorOptions options;
    options.dbPath = ":memory:";
    options.clockMs = [] { return int64_t(1700000000000); };
    hvsim::HvSimServer server(options, false);
    // Stopped before it ever served: long polls and delayed answers return at once.
    server.Stop();
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const std::string_view request : fuzz::SplitPieces(text, kRequestSeparator)) {
        const std::string answer = server.ServeRequestBytes(request);
        // Whatever the request, the simulator answers it without falling
        // over: a failure of its own would be a 500 "internal error".
        fuzz::Require(answer.find("\"internal error") == std::string::npos, "the simulator failed on a request");
    }
    return 0;
}
