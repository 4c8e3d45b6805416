// A 128-bit SEED key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kSeedKeyBytes = 16;
// The CBC IV has this length too, as it stands for one block.
inline constexpr std::size_t kSeedBlockBytes = 16;

struct SeedKey {
    std::array<uint8_t, kSeedKeyBytes> bytes{};
};
