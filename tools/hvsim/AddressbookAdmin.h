// Admin commands of the address books: what another client, an operator or a
// test makes the service do (see AdminCommands for the table).
#pragma once

#include "HttpAnswer.h"

#include <json/json.h>

namespace hvsim {

struct SimContext;

// N generated entries in a group of a book, optionally reported as events.
HttpAnswer SeedAddresses(SimContext &ctx, const Json::Value &body);
// One entry added, changed or deleted as another client of the company would:
// every logged-in client of the book gets the event.
HttpAnswer ChangeAddress(SimContext &ctx, const Json::Value &body);
// The same for a group.
HttpAnswer ChangeAddressGroup(SimContext &ctx, const Json::Value &body);
// The next N change requests of the book's clients answer a transient failure.
HttpAnswer RefuseAddressRequests(SimContext &ctx, const Json::Value &body);
HttpAnswer SetAddressbookAuth(SimContext &ctx, const Json::Value &body);
// The account's department in the company book (AUTH/CG_SEQNO and AUTH/TEAM),
// as an administrator moves a user to another team; the control's data file
// takes it at the account's next login.
HttpAnswer SetTeam(SimContext &ctx, const Json::Value &body);
// Stores a document as the account's backup copy exactly as given, unread
// (the service reads it at the restore).
HttpAnswer SetAddressBackup(SimContext &ctx, const Json::Value &body);

} // namespace hvsim
