// Encrypting and writing a 10 MB user-data file in pieces, against Botan's
// SEED/CBC over the same bytes in one call, the two taken in turns.
#include "CalderSettings.h"
#include "UserDataCryptFile.h"
#include "daily_log.h"
#include "paired_timing.h"

#include <botan/auto_rng.h>
#include <botan/cipher_mode.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr size_t kBytes = 10 * 1024 * 1024;

struct Files {
    Files()
    {
        dir = std::filesystem::temp_directory_path() / ("userdata_encrypt_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        plain.resize(kBytes);
        for (size_t i = 0; i < kBytes; ++i)
            plain[i] = static_cast<char>((i * 131) ^ (i >> 9));
        std::ofstream(Plain(), std::ios::binary).write(plain.data(), static_cast<std::streamsize>(plain.size()));
    }
    ~Files() { std::filesystem::remove_all(dir); }
    std::string Plain() const { return (dir / "plain").string(); }
    // As the backup does: each file is encrypted into an empty temporary
    // file made for it, never over the previous run's 10 MB.
    std::string NewEnc()
    {
        std::filesystem::remove(enc);
        enc = (dir / "XXXXXX.enc.dat").string();
        const int fd = ::mkstemps(enc.data(), 8);
        if (fd >= 0)
            ::close(fd);
        return enc;
    }

    std::filesystem::path dir;
    std::string plain;
    std::string enc;
};

Files &Shared()
{
    static Files files;
    return files;
}

// The file's encryption and Botan's one call take turns: as two benchmarks
// one after the other, each met another load on the shared machine and
// their ratio wandered between 0.6 and 3.1 from run to run.
void BM_UserDataFile_EncryptAndBotan(benchmark::State &state)
{
    Files &files = Shared();
    CDailyLog log("", "UserDataBench");
    const UserDataFileOwner owner{"demo01", 4294977297LL, {1, 2, 3, 4, 5, 6, 7, 8},
                                  std::string(kDefaultCipherIdentifier)};
    Botan::AutoSeeded_RNG rng;
    const auto key = rng.random_vec(16);
    const auto iv = rng.random_vec(16);
    bool encrypted = true;
    std::string enc;
    TimeSidesInTurns(
        state,
        {"file", [&] { encrypted = CryptFile_Enc(owner, files.Plain(), enc, log) == 0 && encrypted; },
         [&] { enc = files.NewEnc(); }},
        {"botan", [&] {
             auto mode = Botan::Cipher_Mode::create_or_throw("SEED/CBC/PKCS7", Botan::ENCRYPTION);
             mode->set_key(key);
             mode->start(iv);
             Botan::secure_vector<uint8_t> buffer(files.plain.begin(), files.plain.end());
             mode->finish(buffer);
             benchmark::DoNotOptimize(buffer.data());
         }});
    if (!encrypted)
        state.SkipWithError("encryption failed");
}
BENCHMARK(BM_UserDataFile_EncryptAndBotan)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10 MB user-data file, encrypt+write", "BM_UserDataFile_EncryptAndBotan",
                        "Botan SEED/CBC in one call", 1.3);
    benchmark::Shutdown();
    return 0;
}
