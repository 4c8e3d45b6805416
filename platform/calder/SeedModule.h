// What the SEED module (libHalvickSeed.so) offers the program: the SEED
// functions and the one digest the program takes from the cipher library,
// as a table the module hands out through its one entry. The cipher library
// (Botan, several megabytes and its own dependencies) is loaded with the
// module, so the program loads it only when it first enciphers something,
// not at every start. SeedOnFirstUse.h is the program's side.
#pragma once

#include "SeedByIdentifier.h"
#include "SeedKey.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kSeedModuleFileName[] = "libHalvickSeed.so";
inline constexpr char kSeedModuleEntryName[] = "HalvickSeedFunctions";

inline constexpr std::size_t kSeedModuleSha1Bytes = 20;

// Each returns a CalderResult code, as the calder function it stands for.
struct SeedModuleFunctions {
    int (*loadOrCreateInstallKey)(const std::string &path, SeedKey &out);
    int (*encryptStr)(const SeedKey &key, std::string_view plain, std::string &encoded);
    int (*decryptStr)(const SeedKey &key, std::string_view encoded, std::string &plain);
    int (*decryptByIdentifier)(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                               std::span<const uint8_t> in, std::vector<uint8_t> &out);
    // A SeedPieceEncryptor made, used and deleted inside the module.
    SeedPieceEncryptor *(*newPieceEncryptor)(std::string_view identifier,
                                             std::span<const uint8_t, kIdentifierKeyBytes> key);
    int (*encryptPiece)(SeedPieceEncryptor &encryptor, std::span<const uint8_t> in, std::vector<uint8_t> &out);
    void (*deletePieceEncryptor)(SeedPieceEncryptor *encryptor);
    int (*sha1)(std::span<const uint8_t> in, std::array<uint8_t, kSeedModuleSha1Bytes> &digest);
};

using SeedModuleEntryFn = const SeedModuleFunctions *(*)();
