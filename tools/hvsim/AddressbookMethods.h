// The address-book methods of the service: lists (24, 25), entry and group
// changes (26-28, 30-32), the resend of a book (101) and the personal backup
// copy (132-135). Every change of a shared or company book is reported as a
// synchronisation event to every logged-in client of the company, the
// changing client included.
#pragma once

#include "SimTime.h"

#include "AddressBooks.h"

#include <optional>
#include <string>

namespace hvsim {

class MethodTable;
struct SimContext;

void RegisterAddressbookMethods(MethodTable &table);

// Whose book a kind is for an account: the account's own (1, 6) or its
// company's (2, 3, by service key). Nullopt for an unknown account.
std::optional<std::string> AddressBookOwner(SimContext &ctx, const std::string &account, int kind);

// Change modes of the synchronisation events.
inline constexpr int kSyncAdd = 0;
inline constexpr int kSyncModify = 1;
inline constexpr int kSyncDelete = 2;

// Sends one change to every logged-in client of the owner (all of them when
// `onlyClient` is empty).
void RaiseSyncGroup(SimContext &ctx, const std::string &owner, int kind, int mode, const SimAddressGroup &group,
                    const std::string &onlyClient = {});
void RaiseSyncEntry(SimContext &ctx, const std::string &owner, int kind, int mode, const SimAddressEntry &entry,
                    const std::string &onlyClient = {});


} // namespace hvsim
