// The SEED module's entry (see SeedModule.h). The module exports nothing
// else (seed_module.map): calder's functions inside it bind to each other,
// never to the program's names.
#include "Calder.h"
#include "SeedModule.h"

#include <botan/hash.h>

#include <algorithm>
#include <exception>

namespace {

int Sha1(std::span<const uint8_t> in, std::array<uint8_t, kSeedModuleSha1Bytes> &digest)
{
    try {
        auto sha1 = Botan::HashFunction::create_or_throw("SHA-1");
        sha1->update(in.data(), in.size());
        const Botan::secure_vector<uint8_t> result = sha1->final();
        // digest has room for exactly 20 bytes, so a longer result must not reach the copy.
        if (result.size() != digest.size())
            return kCalderErrInternal;
        std::copy(result.begin(), result.end(), digest.begin());
        return kCalderOk;
    } catch (const std::exception &) {
        return kCalderErrInternal;
    }
}

SeedPieceEncryptor *NewPieceEncryptor(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key)
{
    try {
        // A failed allocation becomes null for the caller. A bad identifier does not throw: the
        // object is made and its Encrypt returns the code.
        return new SeedPieceEncryptor(identifier, key);
    } catch (const std::exception &) {
        return nullptr;
    }
}

int EncryptPiece(SeedPieceEncryptor &encryptor, std::span<const uint8_t> in, std::vector<uint8_t> &out)
{
    return encryptor.Encrypt(in, out);
}

void DeletePieceEncryptor(SeedPieceEncryptor *encryptor)
{
    // Deleting inside the module pairs this with the new above.
    delete encryptor;
}

int EncryptStr(const SeedKey &key, std::string_view plain, std::string &encoded)
{
    // Picks the overload that draws its IV from the system RNG.
    return SeedEncryptStr(key, plain, encoded);
}

} // namespace

// C linkage keeps the symbol's name plain, so it can be looked up as kSeedModuleEntryName; the two
// spellings must stay equal.
extern "C" __attribute__((visibility("default"))) const SeedModuleFunctions *HalvickSeedFunctions()
{
    // The order must follow the fields of SeedModuleFunctions. encryptStr and decryptStr have the
    // same type, so swapping those two would still compile.
    static const SeedModuleFunctions functions{
        &LoadOrCreateInstallKey, &EncryptStr,   &SeedDecryptStr,       &SeedDecrypt_byIdentifier,
        &NewPieceEncryptor,      &EncryptPiece, &DeletePieceEncryptor, &Sha1,
    };
    return &functions;
}
