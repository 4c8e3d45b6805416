// Encrypted user-data files ("ZREN0101") made from a fuzz input, so that
// the fuzzer reaches past the cipher into the structure behind it. The
// first byte picks how the file is made:
//   0 the input is the file itself;
//   1 the program's own writer enciphers the input, and the file is then
//     damaged as two more bytes and a number of the input say (cut short,
//     grown by CR LF or other bytes, one byte changed);
//   2 the input is pieces parted by kZrenPieceSeparator: the first is the
//     header's plain text, every other one a block enciphered on its own;
//     a piece starting with '!' goes in as it is behind its length, one
//     starting with '?' as it is with no length (bytes after the blocks).
// For 1 and 2 the header names `owner` unless the input says otherwise.
#pragma once

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "SeedByIdentifier.h"
#include "UserDataCryptFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr std::string_view kZrenPieceSeparator = "\n==ZREN==\n";

struct BuiltZren {
    std::string file;
    // The plain text the file must decrypt to, when the input made a whole
    // file of the writer's (nothing damaged).
    std::optional<std::string> plain;
};

namespace zren_detail {

inline void PutLe32(std::string &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void PutLe(uint8_t *at, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline std::string Encipher(const UserDataFileOwner &owner, std::string_view plain)
{
    std::vector<uint8_t> cipher;
    const std::span<const uint8_t, kIdentifierKeyBytes> key(owner.key.data(), kIdentifierKeyBytes);
    if (SeedEncrypt_byIdentifier(owner.strCipherIdentifier, key,
                                 std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(plain.data()),
                                                          plain.size()),
                                 cipher) != 0)
        return {};
    return std::string(cipher.begin(), cipher.end());
}

inline std::string ReadWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The owner's header as the writer makes it, with the plain size given.
inline std::string OwnerHeader(const UserDataFileOwner &owner, uint32_t plainSize)
{
    uint8_t header[kUserDataHeaderBytes] = {};
    std::memcpy(header, owner.strUserId.data(), std::min(owner.strUserId.size(), kUserDataMaxUserIdBytes));
    PutLe(header + 56, static_cast<uint64_t>(owner.llMiSeqNo), 8);
    PutLe(header + 64, plainSize, 4);
    return std::string(reinterpret_cast<const char *>(header), sizeof header);
}

inline BuiltZren WrittenThenDamaged(InputReader &input, const UserDataFileOwner &owner, CDailyLog &log)
{
    const uint8_t damage = input.Byte();
    const uint8_t amount = input.Byte();
    const uint32_t where = input.U32();
    const std::string_view plain = input.Rest();
    const std::string plainPath = Scratch().WriteFile("zren-plain", plain);
    const std::string encPath = Scratch().PathOf("zren-written");
    if (CryptFile_Enc(owner, plainPath, encPath, log) != 0)
        return {};
    std::string file = ReadWhole(encPath);
    switch (damage % 4) {
    case 0:
        return {std::move(file), std::string(plain)};
    case 1:
        file.resize(file.empty() ? 0 : where % file.size());
        break;
    case 2:
        // What a server or a proxy may add at the end: line ends, or junk.
        for (uint8_t i = 0; i < amount % 8; ++i)
            file.push_back((where & 1) ? static_cast<char>(where >> 8) : (i % 2 ? '\n' : '\r'));
        break;
    case 3:
        if (!file.empty())
            file[where % file.size()] ^= static_cast<char>(amount | 1);
        break;
    }
    return {std::move(file), std::nullopt};
}

inline std::string FromPieces(InputReader &input, const UserDataFileOwner &owner)
{
    std::string file = "ZREN0101";
    const std::vector<std::string_view> pieces = SplitPieces(input.Rest(), kZrenPieceSeparator);
    // An empty first piece stands for the owner's own header with the sum
    // of the blocks as its size.
    std::string header(pieces.front());
    if (header.empty()) {
        uint32_t plainSize = 0;
        for (size_t i = 1; i < pieces.size(); ++i)
            if (pieces[i].empty() || (pieces[i][0] != '!' && pieces[i][0] != '?'))
                plainSize += static_cast<uint32_t>(pieces[i].size());
        header = OwnerHeader(owner, plainSize);
    }
    const std::string cipherHeader = Encipher(owner, header);
    PutLe32(file, static_cast<uint32_t>(cipherHeader.size()));
    file += cipherHeader;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (!piece.empty() && piece[0] == '?') {
            file += piece.substr(1);
        } else if (!piece.empty() && piece[0] == '!') {
            PutLe32(file, static_cast<uint32_t>(piece.size() - 1));
            file += piece.substr(1);
        } else {
            const std::string cipher = Encipher(owner, piece);
            PutLe32(file, static_cast<uint32_t>(cipher.size()));
            file += cipher;
        }
    }
    return file;
}

} // namespace zren_detail

inline BuiltZren BuildZrenFile(InputReader &input, const UserDataFileOwner &owner, CDailyLog &log)
{
    switch (input.Byte() % 3) {
    case 1:
        return zren_detail::WrittenThenDamaged(input, owner, log);
    case 2:
        return {zren_detail::FromPieces(input, owner), std::nullopt};
    default:
        return {std::string(input.Rest()), std::nullopt};
    }
}

} // namespace fuzz
