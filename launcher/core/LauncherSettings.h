// Fixed names and built-in settings of the launcher, each defined here once.
// The version server's host is shared with the main program
// (app/core/VersionServerSettings.h) and the launcher token with the service
// settings (service/ServiceSettings.h); they are not repeated here.
#pragma once

#include <string>
#include <string_view>

class CRegistry;
class CDailyLog;

// The single-instance lock of the launcher (the main program holds its own).
inline constexpr std::string_view kLauncherMutexName = "7A91C3E4-5B2D-4f86-A0C7-E4D29B16AAAA";
// The launcher's daily log: "Log/OstrandLog_yyyy-mm-dd.txt".
inline constexpr std::string_view kLauncherLogPrefix = "OstrandLog";
// A file of this name next to the launcher turns the version check off.
inline constexpr std::string_view kNoVersionServerMarker = "NO_VERSION_SERVER";
// The program identifier the version server knows the main program by.
inline constexpr std::string_view kVersionProgramId = "Halvick";
// The agent every request of the launcher carries.
inline constexpr std::string_view kLauncherUserAgent = "RUREZIVOVOREDOR";
// The client version used when the installed one cannot be read.
inline constexpr std::string_view kFallbackClientVersion = "999999001";
// The downloaded patch installer, in the temporary folder (Linux name: no
// ".exe"; it is made executable only after its signature verified).
inline constexpr std::string_view kPatchFileName = "Halvick_Update";
// The detached signature lies at the patch address followed by this.
inline constexpr std::string_view kPatchSignatureSuffix = ".sig";

// The Ed25519 public key (32 bytes, lower-case hex) under which a patch must
// verify before it may run. The simulator signs its test patch with the
// matching private key; a deployment sets its own key in the registry.
inline constexpr std::string_view kDefaultPatchPublicKeyHex =
    "66a637288f8c54d7a6409c567dbbe978c7c977356e856163a7e65a928166b6a4";
// Value name under the service settings key (service/ServiceSettings.h).
inline constexpr std::string_view kPatchPublicKeyValueName = "PatchPublicKey";

// The built-in key, or a well-formed one (64 hex digits) from the registry;
// a malformed one is ignored with a WARN line.
std::string LoadPatchPublicKeyHex(const CRegistry &registry, CDailyLog &log);
