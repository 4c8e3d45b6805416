#include "UserDataCryptFile.h"

#include "SeedOnFirstUse.h"
#include "cp949.h"
#include "daily_log.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[8] = {'Z', 'R', 'E', 'N', '0', '1', '0', '1'};
constexpr size_t kIdOffset = 0;
constexpr size_t kSeqOffset = 56;
constexpr size_t kSizeOffset = 64;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Created (or emptied) 0600: the files hold the user's data. An empty file
// (the temporary file made for it) is not truncated: ext4 takes a truncated
// file for one being replaced and starts writing it to disk at its close,
// which a temporary file deleted after its upload never needs.
UniqueFile CreatePrivate(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_size > 0 && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE *file = ::fdopen(fd, "wb");
    if (!file)
        ::close(fd);
    return UniqueFile(file);
}

void PutLe(uint8_t *at, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLe(const uint8_t *at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

bool WriteLength(std::FILE *file, uint32_t length)
{
    uint8_t bytes[4];
    PutLe(bytes, length, 4);
    return std::fwrite(bytes, 1, 4, file) == 4;
}

std::span<const uint8_t, kIdentifierKeyBytes> KeyOf(const UserDataFileOwner &owner)
{
    return std::span<const uint8_t, kIdentifierKeyBytes>(owner.key.data(), kIdentifierKeyBytes);
}

int64_t SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
}

// Reads exactly n bytes; the count read otherwise.
size_t ReadFull(std::FILE *file, void *into, size_t n)
{
    return std::fread(into, 1, n, file);
}

// The bytes the file holds after the read position (0 when unknown).
uint64_t BytesLeft(std::FILE *file)
{
    struct stat st {};
    const off_t at = ::ftello(file);
    if (at < 0 || ::fstat(::fileno(file), &st) != 0 || st.st_size < at)
        return 0;
    return static_cast<uint64_t>(st.st_size - at);
}

// A length field that no enciphered piece can have is decided without
// reading or allocating what it claims: a file holding fewer bytes is short
// (-406); otherwise the bytes are there and the cipher refuses them, as it
// refuses nothing at all (-407). 0 for a length to read and decipher.
int RefuseCipherLength(std::FILE *file, uint32_t length, uint64_t &nLeft)
{
    nLeft = 0;
    if (length == 0)
        return -407;
    if (length <= kUserDataMaxCipherBytes)
        return 0;
    nLeft = BytesLeft(file);
    return nLeft < length ? -406 : -407;
}

} // namespace

int CryptFile_Enc(const UserDataFileOwner &owner, const std::string &plainPath, const std::string &encPath,
                  CDailyLog &log)
{
    UniqueFile plain(std::fopen(plainPath.c_str(), "rb"));
    if (!plain)
        return -301;
    UniqueFile enc = CreatePrivate(encPath);
    if (!enc)
        return -302;
    const auto start = std::chrono::steady_clock::now();

    const std::string id = Utf8ToCp949(owner.strUserId);
    if (id.empty() || id.size() > kUserDataMaxUserIdBytes || id.find('\0') != std::string::npos) {
        log.WriteF("CUserDataServerManager::CryptFile_Enc() ERROR. 사용자ID 길이=%zu (1~%zu바이트)", id.size(),
                   kUserDataMaxUserIdBytes);
        return -303;
    }
    if (std::fseek(plain.get(), 0, SEEK_END) != 0)
        return -301;
    const long plainSize = std::ftell(plain.get());
    if (plainSize < 0 || std::fseek(plain.get(), 0, SEEK_SET) != 0)
        return -301;

    uint8_t header[kUserDataHeaderBytes] = {};
    std::memcpy(header + kIdOffset, id.data(), id.size());
    PutLe(header + kSeqOffset, static_cast<uint64_t>(owner.llMiSeqNo), 8);
    PutLe(header + kSizeOffset, static_cast<uint64_t>(plainSize) & 0xFFFFFFFFu, 4);

    std::vector<uint8_t> cipher;
    if (std::fwrite(kMagic, 1, sizeof kMagic, enc.get()) != sizeof kMagic)
        return -302;
    // A 10 MB file has some 2,500 pieces: the key is made once for them all.
    seed_module::PieceEncryptor encryptor(owner.strCipherIdentifier, KeyOf(owner));
    int nRet = encryptor.Encrypt(std::span<const uint8_t>(header, sizeof header), cipher);
    if (nRet != 0)
        return -303;
    if (!WriteLength(enc.get(), static_cast<uint32_t>(cipher.size())) ||
        std::fwrite(cipher.data(), 1, cipher.size(), enc.get()) != cipher.size())
        return -302;

    uint8_t piece[kUserDataPieceBytes];
    for (;;) {
        const size_t n = std::fread(piece, 1, sizeof piece, plain.get());
        if (n == 0)
            break;
        nRet = encryptor.Encrypt(std::span<const uint8_t>(piece, n), cipher);
        if (nRet != 0) {
            log.WriteF("CUserDataServerManager::CryptFile_Enc() ERROR. SeedEncrypt_byIdentifier() error. nRet=%d",
                       nRet);
            return -303;
        }
        if (!WriteLength(enc.get(), static_cast<uint32_t>(cipher.size())) ||
            std::fwrite(cipher.data(), 1, cipher.size(), enc.get()) != cipher.size())
            return -302;
    }
    if (std::ferror(plain.get()))
        return -301;
    if (std::fclose(enc.release()) != 0)
        return -302;
    log.WriteF("CUserDataServerManager::CryptFile_Enc() 파일암호화 끝. 경과시간(초)=%lld",
               static_cast<long long>(SecondsSince(start)));
    return 0;
}

namespace {

int DecryptInto(const UserDataFileOwner &owner, std::FILE *enc, std::FILE *plain, CDailyLog &log)
{
    char magic[8];
    const size_t got = ReadFull(enc, magic, sizeof magic);
    if (got == 0)
        return -403;
    if (got != sizeof magic || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return -404;
    uint8_t lengthBytes[4];
    if (ReadFull(enc, lengthBytes, 4) != 4)
        return -405;
    const uint32_t headerLength = static_cast<uint32_t>(GetLe(lengthBytes, 4));
    uint64_t nLeft = 0;
    if (const int nRefused = RefuseCipherLength(enc, headerLength, nLeft); nRefused != 0)
        return nRefused;
    std::vector<uint8_t> cipher(kUserDataMaxCipherBytes);
    if (ReadFull(enc, cipher.data(), headerLength) != headerLength)
        return -406;
    std::vector<uint8_t> clear;
    if (seed_module::Decrypt_byIdentifier(owner.strCipherIdentifier, KeyOf(owner),
                                          std::span<const uint8_t>(cipher.data(), headerLength), clear) != 0 ||
        clear.size() != kUserDataHeaderBytes)
        return -407;

    const char *idField = reinterpret_cast<const char *>(clear.data() + kIdOffset);
    const std::string fileId(idField, strnlen(idField, kUserDataMaxUserIdBytes + 1));
    const int64_t fileSeq = static_cast<int64_t>(GetLe(clear.data() + kSeqOffset, 8));
    const uint32_t fileSize = static_cast<uint32_t>(GetLe(clear.data() + kSizeOffset, 4));
    // Identifiers masked; the member number is key material and stays out.
    log.WriteF("CUserDataServerManager::CryptFile_Dec() 로컬 사용자=%s, 파일 사용자=%s, 파일크기=%u",
               LogMask(owner.strUserId).c_str(), LogMask(Cp949ToUtf8(fileId).value_or("?")).c_str(), fileSize);
    if (fileId.size() > kUserDataMaxUserIdBytes || fileId != Utf8ToCp949(owner.strUserId) ||
        fileSeq != owner.llMiSeqNo) {
        log.Write("CUserDataServerManager::CryptFile_Dec() ERROR. File info not match.");
        return -408;
    }

    uint64_t written = 0;
    for (;;) {
        // The blocks go on while a whole length field follows; one to three
        // bytes after the last block (a line end a server or proxy added)
        // end the file like its end does.
        if (ReadFull(enc, lengthBytes, 4) != 4)
            break;
        const uint32_t length = static_cast<uint32_t>(GetLe(lengthBytes, 4));
        if (const int nRefused = RefuseCipherLength(enc, length, nLeft); nRefused != 0) {
            if (nRefused == -406)
                log.WriteF("CUserDataServerManager::CryptFile_Dec() ERROR. fileRead.Read(Cipher data) error. "
                           "nReadedSize=%llu",
                           static_cast<unsigned long long>(nLeft));
            return nRefused;
        }
        const size_t n = ReadFull(enc, cipher.data(), length);
        if (n != length) {
            log.WriteF("CUserDataServerManager::CryptFile_Dec() ERROR. fileRead.Read(Cipher data) error. "
                       "nReadedSize=%zu",
                       n);
            return -406;
        }
        if (seed_module::Decrypt_byIdentifier(owner.strCipherIdentifier, KeyOf(owner),
                                              std::span<const uint8_t>(cipher.data(), length), clear) != 0 ||
            clear.size() > kUserDataPieceBytes)
            return -407;
        uint64_t take = clear.size();
        if (written + take > fileSize) {
            take = fileSize - written;
            log.WriteF("CUserDataServerManager::CryptFile_Dec() 마지막 블록 크기 조정. %zu -> %llu", clear.size(),
                       static_cast<unsigned long long>(take));
        }
        if (take > 0 && std::fwrite(clear.data(), 1, take, plain) != take)
            return -402;
        written += take;
    }
    if (written != fileSize)
        return -406;
    return 0;
}

} // namespace

int CryptFile_Dec(const UserDataFileOwner &owner, const std::string &encPath, const std::string &plainPath,
                  CDailyLog &log)
{
    UniqueFile enc(std::fopen(encPath.c_str(), "rb"));
    if (!enc)
        return -401;
    UniqueFile plain = CreatePrivate(plainPath);
    if (!plain)
        return -402;
    const auto start = std::chrono::steady_clock::now();
    int nRet = DecryptInto(owner, enc.get(), plain.get(), log);
    if (std::fclose(plain.release()) != 0 && nRet == 0)
        nRet = -402;
    if (nRet != 0) {
        // Nothing of a refused or broken file may be read as the user's data.
        if (UniqueFile empty = CreatePrivate(plainPath); !empty)
            log.Write("CUserDataServerManager::CryptFile_Dec() ERROR. 복호화 실패 파일을 비우지 못함.");
        return nRet;
    }
    log.WriteF("CUserDataServerManager::CryptFile_Dec() 파일복호화 끝. 경과시간(초)=%lld",
               static_cast<long long>(SecondsSince(start)));
    return 0;
}
