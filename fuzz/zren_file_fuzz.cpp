// The decryption of an encrypted user-data file "ZREN0101"
// (userdata/UserDataCryptFile): raw files, and files the writer made that
// were damaged afterwards or built piece by piece (ZrenBuilder.h). A file
// the writer made whole must decrypt to what it was made from; a refused
// one must leave nothing behind.
#include "CalderSettings.h"
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "UserDataCryptFile.h"
#include "ZrenBuilder.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    UserDataFileOwner owner;
    owner.strUserId = "fuzz01";
    owner.llMiSeqNo = 1234567;
    owner.key = {1, 2, 3, 4, 5, 6, 7, 8};
    owner.strCipherIdentifier = std::string(kDefaultCipherIdentifier);

    fuzz::InputReader input(data, size);
    CDailyLog &log = fuzz::Scratch().Log();
    const fuzz::BuiltZren built = fuzz::BuildZrenFile(input, owner, log);
    const std::string encPath = fuzz::Scratch().WriteFile("zren-in", built.file);
    const std::string plainPath = fuzz::Scratch().PathOf("zren-out");
    const int result = CryptFile_Dec(owner, encPath, plainPath, log);
    const std::string plain = fuzz::zren_detail::ReadWhole(plainPath);
    if (built.plain) {
        fuzz::Require(result == 0, "a file the writer made is refused");
        fuzz::Require(plain == *built.plain, "a file the writer made decrypts to something else");
    }
    if (result != 0)
        fuzz::Require(plain.empty(), "a refused file left plain text behind");
    return 0;
}
