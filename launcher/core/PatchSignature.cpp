/*
 * Decodes the key and the detached signature, then feeds the patch file block by block to Botan's
 * Ed25519 verifier. Inputs are checked in the order key, signature, file, and the first that fails
 * names the result. Verified is returned from a single place, after the whole file has been read.
 */
#include "PatchSignature.h"

#include <botan/ed25519.h>
#include <botan/pubkey.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

// Accepts exactly two digits per byte in either case, without prefix or separators. "3f" becomes 3
// * 16 + 15 = 63; one bad digit rejects the whole text.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex, size_t bytes)
{
    if (hex.size() != bytes * 2)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(bytes);
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]);
        const int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ParsePublicKeyHex(std::string_view hex)
{
    return FromHex(Trim(hex), 32);
}

std::optional<std::vector<std::uint8_t>> ParseSignatureFile(std::string_view content)
{
    // Raw content is recognised by its size before any trimming, since a raw signature may begin
    // or end with a byte that looks like a blank. Hex needs 128 digits, so the two forms cannot be
    // confused.
    if (content.size() == 64)
        return std::vector<std::uint8_t>(content.begin(), content.end());
    return FromHex(Trim(content), 64);
}

PatchSignatureResult VerifyPatchSignature(const std::filesystem::path &patchFile, std::string_view signatureFileContent,
                                          std::string_view publicKeyHex)
{
    const auto key = ParsePublicKeyHex(publicKeyHex);
    if (!key)
        return PatchSignatureResult::BadKey;
    const auto signature = ParseSignatureFile(signatureFileContent);
    if (!signature)
        return PatchSignatureResult::BadSignatureFile;
    std::ifstream in(patchFile, std::ios::binary);
    if (!in)
        return PatchSignatureResult::FileUnreadable;
    try {
        const Botan::Ed25519_PublicKey publicKey(*key);
        // "Pure" is Ed25519 over the message itself, not over a hash of it; the signer must use
        // the same form.
        Botan::PK_Verifier verifier(publicKey, "Pure");
        std::vector<std::uint8_t> block(64 * 1024);
        while (in) {
            in.read(reinterpret_cast<char *>(block.data()), static_cast<std::streamsize>(block.size()));
            // The last read usually comes up short and sets the fail state, yet its bytes count:
            // 100000 bytes arrive as 65536 and then 34464.
            const std::streamsize got = in.gcount();
            if (got > 0)
                verifier.update(block.data(), static_cast<size_t>(got));
        }
        // End of file sets eof and fail, which is the normal way out of the loop; only bad means a
        // real read error.
        if (in.bad())
            return PatchSignatureResult::FileUnreadable;
        return verifier.check_signature(signature->data(), signature->size()) ? PatchSignatureResult::Verified
                                                                              : PatchSignatureResult::Mismatch;
    } catch (const std::exception &) {
        // Standard exceptions from the key, the verifier or the buffer all end here, so they reach
        // the caller as a failed result.
        return PatchSignatureResult::BadKey;
    }
}

const char *PatchSignatureResultText(PatchSignatureResult result)
{
    switch (result) {
    case PatchSignatureResult::Verified:
        return "verified";
    case PatchSignatureResult::BadKey:
        return "public key malformed";
    case PatchSignatureResult::BadSignatureFile:
        return "signature file malformed";
    case PatchSignatureResult::FileUnreadable:
        return "patch file unreadable";
    case PatchSignatureResult::Mismatch:
        return "signature does not match";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}
