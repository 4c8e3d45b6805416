// The service's reading of a personal address-book backup document (the text
// AddressXmlImport hands in). The document comes from a client, so it is read
// defensively: a DOCTYPE or entity declaration, nesting deeper than the
// document's four levels, an attribute, an overlong value or a reference
// to a phone item or group that is not in the document refuses the whole text.
#pragma once

#include "AddressBooks.h"

#include <optional>
#include <string>

namespace hvsim {

// Longest text of one value the service keeps.
inline constexpr std::size_t kMaxXmlValueBytes = 4096;

// The book the document describes; nullopt when it is refused, with the
// reason in `why`.
std::optional<SimBook> ParseBackupXml(const std::string &xml, std::string &why);

} // namespace hvsim
