#include "SeedOnFirstUse.h"

#include "CalderResult.h"
#include "module_folder.h"

#include <dlfcn.h>

#include <iostream>
#include <mutex>

namespace seed_module {

namespace {

std::string LastLoadError()
{
    const char *text = ::dlerror();
    return text != nullptr ? text : "";
}

const SeedModuleFunctions *OpenModule()
{
    ::dlerror();
    auto entry = reinterpret_cast<SeedModuleEntryFn>(::dlsym(RTLD_DEFAULT, kSeedModuleEntryName));
    if (entry == nullptr) {
        // An absolute path: the module beside the program, never one found
        // through the loader's search path. Never closed: the functions
        // handed out stay in use.
        const std::string path = GetModuleFolder() + kSeedModuleFileName;
        void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            std::cerr << "SEED module not opened: " << LastLoadError() << '\n';
            return nullptr;
        }
        entry = reinterpret_cast<SeedModuleEntryFn>(::dlsym(module, kSeedModuleEntryName));
        if (entry == nullptr) {
            std::cerr << "SEED module without its entry: " << LastLoadError() << '\n';
            return nullptr;
        }
    }
    return entry();
}

// Called from the main thread and from the backup's workers alike.
const SeedModuleFunctions *Module()
{
    static std::mutex mutex;
    static const SeedModuleFunctions *functions = nullptr;
    const std::lock_guard lock(mutex);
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
    const SeedModuleFunctions *module = Module();
    return module != nullptr ? module->sha1(in, digest) : kCalderErrInternal;
}

PieceEncryptor::PieceEncryptor(std::string_view identifier, std::span<const uint8_t, kIdentifierKeyBytes> key)
{
    if (const SeedModuleFunctions *module = Module())
        m_encryptor = module->newPieceEncryptor(identifier, key);
}

PieceEncryptor::~PieceEncryptor()
{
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
