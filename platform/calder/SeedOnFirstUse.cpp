/*
 * Passes each SEED call on through the table of function pointers that the SEED module hands out.
 * Module() gets that table on first need and keeps it; the functions below turn a null table into
 * kCalderErrInternal. PieceEncryptor holds an object made inside the module and goes back through
 * the table to use and delete it.
 */
#include "SeedOnFirstUse.h"

#include "CalderResult.h"
#include "module_entry.h"

#include <mutex>

namespace seed_module {

namespace {

const SeedModuleFunctions *OpenModule()
{
    // Nothing checks this cast at run time: the entry must really have the signature of
    // SeedModuleEntryFn.
    auto entry = reinterpret_cast<SeedModuleEntryFn>(
        FindModuleEntry(kSeedModuleEntryName, kSeedModuleFileName, "SEED module"));
    return entry != nullptr ? entry() : nullptr;
}

// Called from the main thread and from the backup's workers alike.
const SeedModuleFunctions *Module()
{
    static std::mutex mutex;
    static const SeedModuleFunctions *functions = nullptr;
    const std::lock_guard lock(mutex);
    // The lock is held while the module opens, so workers arriving together share one table. Null
    // also means "not opened yet", which is what makes a later call try again.
    if (functions == nullptr)
        functions = OpenModule();
    return functions;
}

} // namespace

int LoadOrCreateInstallKey(const std::string &path, SeedKey &out)
{
    const SeedModuleFunctions *module = Module();
    return module != nullptr ? module->loadOrCreateInstallKey(path, out) : kCalderErrInternal;
}

int EncryptStr(const SeedKey &key, std::string_view plain, std::string &encoded)
{
    // Emptied here as well, since without a module no other code would do it.
    encoded.clear();
    const SeedModuleFunctions *module = Module();
    return module != nullptr ? module->encryptStr(key, plain, encoded) : kCalderErrInternal;
}

int DecryptStr(const SeedKey &key, std::string_view encoded, std::string &plain)
{
    plain.clear();
    const SeedModuleFunctions *module = Module();
    return module != nullptr ? module->decryptStr(key, encoded, plain) : kCalderErrInternal;
}

int Decrypt_byIdentifier(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key,
                         std::span<const uint8_t> in, std::vector<uint8_t> &out)
{
    out.clear();
    const SeedModuleFunctions *module = Module();
    return module != nullptr ? module->decryptByIdentifier(identifier, key, in, out) : kCalderErrInternal;
}

int Sha1(std::span<const uint8_t> in, std::array<uint8_t, kSeedModuleSha1Bytes> &digest)
{
    // digest is written only on success, so test the code before using it.
    const SeedModuleFunctions *module = Module();
    return module != nullptr ? module->sha1(in, digest) : kCalderErrInternal;
}

PieceEncryptor::PieceEncryptor(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key)
{
    // The constructor reports nothing: a null m_encryptor is what makes Encrypt return the error.
    if (const SeedModuleFunctions *module = Module())
        m_encryptor = module->newPieceEncryptor(identifier, key);
}

PieceEncryptor::~PieceEncryptor()
{
    // A non-null m_encryptor means the table was loaded, and it is never unset, so Module() cannot
    // give null here.
    if (m_encryptor != nullptr)
        Module()->deletePieceEncryptor(m_encryptor);
}

int PieceEncryptor::Encrypt(std::span<const uint8_t> in, std::vector<uint8_t> &out)
{
    out.clear();
    if (m_encryptor == nullptr)
        return kCalderErrInternal;
    return Module()->encryptPiece(*m_encryptor, in, out);
}

} // namespace seed_module
