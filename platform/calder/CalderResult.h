// Results of the SEED functions. Callers of the system only test for zero;
// the distinct codes are there for logs and tests.
#pragma once

inline constexpr int kCalderOk = 0;
// The plain text is longer than the function accepts.
inline constexpr int kCalderErrTooLong = 1;
// The enciphered input is not Base64, or its length cannot be IV + whole blocks.
inline constexpr int kCalderErrBadInput = 2;
// The padding did not check out: a wrong key, or damaged input.
inline constexpr int kCalderErrDecipher = 3;
// The identifier is not 26 printable ASCII characters.
inline constexpr int kCalderErrBadIdentifier = 4;
// The install key file exists but does not hold exactly one key.
inline constexpr int kCalderErrKeyFileSize = 5;
// The install key file or its folder could not be read or written.
inline constexpr int kCalderErrKeyFileIo = 6;
// The cipher library or the random source failed.
inline constexpr int kCalderErrInternal = 7;
