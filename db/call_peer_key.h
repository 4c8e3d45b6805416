// The key that serves "the other party's number ends with ..." from an
// index. The other party's number of a call is the callee of an outgoing
// call (direction 1) and the caller of an incoming one (direction 2); no
// other direction has one. Its last characters reversed make a key in which
// a number's ending is a beginning, and a beginning is a range of the index.
// ASCII letters are lowered because LIKE, which decides the match, compares
// them without regard to case.
//
// The index and the queries spell the key with the same expression text,
// which is what lets SQLite use the index; every writer of CallLog keeps it
// without knowing of it, since SQLite computes it.
#pragma once

#include <string>

namespace CallPeerKey {

// Characters of the number the key holds: more than any telephone number
// has. An ending longer than that is narrowed by its last characters and
// then matched whole.
inline constexpr int kChars = 16;

// The key over a CallLog row, as the index declares it.
std::string OfRow();

// The index on (user, key, time, number): the calls of one number lie
// together, newest last.
std::string CreateIndexStatement();

// With the ending bound as placeholder (for example "?3"), the two parts of
// the range of keys that begin with the ending's key: the calls whose number
// is the ending itself (or, for an ending longer than the key, ends with
// its last kChars characters), read newest first from the index however
// many there are; and the calls whose number is longer and ends with it.
// Every call whose number ends with the ending is in one of them, and few
// others are: the caller keeps the exact match.
std::string SameKeyCondition(const std::string &placeholder);
std::string LongerKeyCondition(const std::string &placeholder);

} // namespace CallPeerKey
