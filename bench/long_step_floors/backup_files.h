// The user-data backups as cheaply as their libraries read them: a file
// moved by libcurl into memory, deciphered by Botan with the key made and
// scheduled once for all its pieces (the "ZREN0101" layout of
// userdata/UserDataCryptFile.h), and its code page 949 text turned into
// UTF-8 by iconv at once and split into its CSV records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace long_step_floors {

// The 16 bytes of the SEED key of a member's backups: SHA-256 over the
// cipher identifier and the first 8 bytes of SHA-1 over the member number
// written in decimal, its first 16 bytes.
std::vector<uint8_t> BackupKey(std::string_view cipherIdentifier, int64_t llMiSeqNo);

// The plain file of an enciphered backup; throws on a file that does not
// decipher whole.
std::string DecryptBackup(const std::string &enciphered, const std::vector<uint8_t> &key);

// The records of a CSV file of code page 949 text (quoted fields may hold
// line ends and doubled quotes), their fields in UTF-8.
std::vector<std::vector<std::string>> DecodeCsvCp949(const std::string &text);

} // namespace long_step_floors
