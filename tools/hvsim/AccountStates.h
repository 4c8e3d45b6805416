// Account states that make the service refuse a login with a fixed result.
// An account holds one of them ("active" refuses nothing); tests and operators
// set it with the admin command set-account-state or with add-account.
// Results with a cause of their own (wrong password, unknown identifier,
// another client, the key, the server type) are not states: see ResultCodes.h.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace hvsim {

struct AccountState {
    std::string_view name;
    int loginResult; // 0 for "active"
    std::string_view meaning;
};

std::span<const AccountState> AllAccountStates();
// By name, or by the decimal login result of a state.
std::optional<int> AccountStateResult(std::string_view nameOrResult);
// "" when no state has that result.
std::string_view AccountStateName(int loginResult);

} // namespace hvsim
