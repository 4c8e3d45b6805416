// The demo account that `hvsim serve --seed` (or an empty database) creates,
// and the service key the program logs in with by default.
#pragma once

namespace hvsim {

struct SimContext;

// The program's built-in default service key (40 hexadecimal digits). The
// program keeps the same value as its default setting; accounts made without
// a key of their own accept this one.
inline constexpr const char *kDefaultServiceKey = "A3F19C0B7E2D4856B1C9E07F3A6D2B8C5E4F1A09";

inline constexpr const char *kDemoUser = "demo01";
inline constexpr const char *kDemoPassword = "demo1234!";

// Creates the demo account with its lines, environment values, templates
// and call-termination announcements, in one transaction, when the state has
// no demo account; true when it did. An existing demo account stays as it is:
// deleting it would take its calls, messages, memos and books with it.
bool SeedDemoAccount(SimContext &ctx);

// Deletes every account and its data, then seeds the demo account, in one
// transaction. Sessions are the caller's business.
void ResetToDemo(SimContext &ctx);

} // namespace hvsim
