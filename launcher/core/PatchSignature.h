// The detached Ed25519 signature of a downloaded patch: 64 bytes, fetched
// from the patch address + ".sig" as raw bytes or as 128 hex digits (blanks
// and line ends around them ignored). A patch runs only when this verifies
// under the public key of the settings (LauncherSettings.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// 32 bytes from 64 hex digits; nothing when malformed.
std::optional<std::vector<std::uint8_t>> ParsePublicKeyHex(std::string_view hex);
// 64 bytes from the signature file's content (raw or hex); nothing when malformed.
std::optional<std::vector<std::uint8_t>> ParseSignatureFile(std::string_view content);

enum class PatchSignatureResult { Verified, BadKey, BadSignatureFile, FileUnreadable, Mismatch };

// Verifies the whole file (read in blocks) under the key.
PatchSignatureResult VerifyPatchSignature(const std::filesystem::path &patchFile, std::string_view signatureFileContent,
                                          std::string_view publicKeyHex);

const char *PatchSignatureResultText(PatchSignatureResult result);
