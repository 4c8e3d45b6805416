// The SEED functions as the program calls them. They open the SEED module
// (SeedModule.h) the first time one is called: the module already in the
// process (a test or benchmark that links it), else the one beside the
// program, which stays open for the rest of the run. When it cannot be had,
// each returns kCalderErrInternal (the reason goes to stderr) and a later
// call tries again.
#pragma once

#include "SeedModule.h"


namespace seed_module {

// As calder's LoadOrCreateInstallKey, SeedEncryptStr, SeedDecryptStr and
// SeedDecrypt_byIdentifier.
int LoadOrCreateInstallKey(const std::string &path, SeedKey &out);
int EncryptStr(const SeedKey &key, std::string_view plain, std::string &encoded);
int DecryptStr(const SeedKey &key, std::string_view encoded, std::string &plain);
int Decrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                         std::span<const uint8_t> in, std::vector<uint8_t> &out);

// The SHA-1 digest of in; a CalderResult code.
int Sha1(std::span<const uint8_t> in, std::array<uint8_t, kSeedModuleSha1Bytes> &digest);

// As calder's SeedPieceEncryptor: the key derived and scheduled once for
// the pieces of one file.
class PieceEncryptor {
public:
    PieceEncryptor(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key);
    ~PieceEncryptor();
    PieceEncryptor(const PieceEncryptor &) = delete;
    PieceEncryptor &operator=(const PieceEncryptor &) = delete;

    // 0 and out set, or a CalderResult code and out empty.
    int Encrypt(std::span<const uint8_t> in, std::vector<uint8_t> &out);

private:
    SeedPieceEncryptor *m_encryptor = nullptr;
};

} // namespace seed_module
