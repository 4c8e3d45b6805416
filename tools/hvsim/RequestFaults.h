// Failures an operator arms for an account's next requests of one kind (its
// sends and click-to-calls, one reservation method, or an HTTP error for any
// method of the control): after `after`
// requests that go through, the next `count` answer `result`. Kept in the
// simulator's file, so a restarted simulator still fails them.
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <optional>
#include <string>

namespace hvsim {

// The fault name of an HTTP error armed for a method of the control.
inline std::string CallFaultName(const std::string &method)
{
    return "http " + method;
}

class RequestFaults {
public:
    explicit RequestFaults(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    void Arm(const std::string &account, const std::string &what, int result, int count, int after);
    // The failure of this request, if one is armed (and uses it up).
    std::optional<int> Take(const std::string &account, const std::string &what);
    // Arms from an admin command's "result" (default defaultResult), "count"
    // (default 1) and "after" (default 0); a negative count or after is a
    // bad request.
    void ArmFromBody(const std::string &account, const std::string &what, const Json::Value &body, int defaultResult);

private:
    CppSQLite3DB &m_db;
};

} // namespace hvsim
