// A program that opens the SEED module on first use (as Halvick does) starts
// without it and without the cipher library, and has both once it first
// enciphers something. The module lies beside this test, as it lies beside
// the program in the program folder.
#include "LoadedModules.h"
#include "SeedOnFirstUse.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

TEST(SeedModuleOnFirstUse, LoadsTheCipherLibraryOnlyWhenFirstCalled)
{
    EXPECT_FALSE(IsLoaded(kSeedModuleFileName));
    EXPECT_FALSE(IsLoaded("libbotan"));

    std::array<uint8_t, kSeedModuleSha1Bytes> digest{};
    const std::string abc = "abc";
    ASSERT_EQ(seed_module::Sha1(std::span(reinterpret_cast<const uint8_t *>(abc.data()), abc.size()), digest), 0);
    EXPECT_EQ(digest[0], 0xa9);
    EXPECT_EQ(digest[19], 0x9d);

    EXPECT_TRUE(IsLoaded(kSeedModuleFileName));
    EXPECT_TRUE(IsLoaded("libbotan"));
}

} // namespace
