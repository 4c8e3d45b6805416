// Encrypting and writing a 10 MB user-data file in pieces, against Botan's
// SEED/CBC over the same bytes in one call.
#include "CalderSettings.h"
#include "UserDataCryptFile.h"
#include "daily_log.h"
#include "ratio_reporter.h"

#include <botan/auto_rng.h>
#include <botan/cipher_mode.h>

#include <filesystem>
#include <fstream>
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
    std::string Enc() const { return (dir / "enc").string(); }

    std::filesystem::path dir;
    std::string plain;
};

Files &Shared()
{
    static Files files;
    return files;
}

void BM_UserDataFile_Encrypt(benchmark::State &state)
{
    Files &files = Shared();
    CDailyLog log("", "UserDataBench");
    const UserDataFileOwner owner{"demo01", 4294977297LL, {1, 2, 3, 4, 5, 6, 7, 8},
                                  std::string(kDefaultCipherIdentifier)};
    for (auto _ : state) {
        if (CryptFile_Enc(owner, files.Plain(), files.Enc(), log) != 0)
            state.SkipWithError("encryption failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_UserDataFile_Encrypt)->Unit(benchmark::kMillisecond);

void BM_UserDataFile_BotanOneCall(benchmark::State &state)
{
    Files &files = Shared();
    Botan::AutoSeeded_RNG rng;
    const auto key = rng.random_vec(16);
    const auto iv = rng.random_vec(16);
    for (auto _ : state) {
        auto mode = Botan::Cipher_Mode::create_or_throw("SEED/CBC/PKCS7", Botan::ENCRYPTION);
        mode->set_key(key);
        mode->start(iv);
        Botan::secure_vector<uint8_t> buffer(files.plain.begin(), files.plain.end());
        mode->finish(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_UserDataFile_BotanOneCall)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    reporter.AddRatio("10 MB user-data file, encrypt+write", "BM_UserDataFile_Encrypt",
                      "BM_UserDataFile_BotanOneCall", 1.3, "Botan SEED/CBC in one call");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
