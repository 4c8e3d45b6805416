/*
 * Translates between the names of account states and their numeric login results, using one
 * constant table that both lookups scan from the top.
 */
#include "AccountStates.h"

#include "WireJson.h"

#include <array>

namespace hvsim {

namespace {
// Names and results must stay unique, since a lookup returns the first match. The size is written
// out: a new row needs 22, and a size larger than the list would add blank rows with result 0.
constexpr std::array<AccountState, 21> kStates{{
    {"active", 0, "logs in normally"},
    {"suspended", 403, "service suspended by the operator"},
    {"withdrawn", 404, "the member left the service"},
    {"unapproved", 405, "sign-up not approved yet"},
    {"ip-denied", 407, "logins from this address are not allowed"},
    {"dormant", 408, "dormant account"},
    {"unpaid", 409, "service stopped for an unpaid bill"},
    {"contract-ended", 410, "the contract has ended"},
    {"password-expired", 419, "the password expired"},
    {"password-reset", 420, "the operator reset the password"},
    {"locked", 423, "locked by the operator"},
    {"http-failure", 500, "the service's HTTP request failed"},
    {"no-environment", 700, "the service environment could not be read"},
    {"agreement-expired", 1502, "the agreement has expired"},
    {"key-expired", 1503, "the service key has expired"},
    {"key-wrong-type", 1505, "the service key is of the wrong type"},
    {"dev-server-commercial-key", 1506, "development server, commercial key"},
    {"commercial-server-dev-key", 1507, "commercial server, development key"},
    {"network-error", 1600, "network error (no internet)"},
    {"network-failure", 1601, "network request failed"},
    {"data-file-error", 1701, "the service's data files failed to load"},
}};
} // namespace

// The span points at the constant table, so it stays valid for the whole run.
std::span<const AccountState> AllAccountStates()
{
    return kStates;
}

std::optional<int> AccountStateResult(std::string_view nameOrResult)
{
    // "locked" and "423" both give 423, while "424" gives nullopt. "active" gives 0, so callers
    // must test whether there is a value, not whether it is nonzero.
    int code = -1;
    const bool numeric = ParseInt(nameOrResult, code);
    for (const AccountState &s : kStates)
        if (s.name == nameOrResult || (numeric && s.loginResult == code))
            return s.loginResult;
    return std::nullopt;
}

std::string_view AccountStateName(int loginResult)
{
    for (const AccountState &s : kStates)
        if (s.loginResult == loginResult)
            return s.name;
    return {};
}

} // namespace hvsim
