// Our scheme registered with WebKit directly. wx's scheme handler copies
// every answer into a buffer it hands WebKit and keeps a reference to it
// (and to the file it was read from) for ever: each page, script and
// picture served stays in the program's memory, and a recording handed to
// a page would stay there whole. Here an answer is lent to WebKit without a
// copy and let go of once WebKit has read it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What our scheme answers for one address.
struct OwnSchemeAnswer {
    std::shared_ptr<const std::string> bytes;
    std::size_t nOffset = 0;
    std::size_t nLength = 0;
    std::string mime;
};

// nullopt: the address names nothing (the request fails as a missing file).
using OwnSchemeAnswerFn = std::function<std::optional<OwnSchemeAnswer>(const std::string &url)>;

// Registers the scheme with WebKit's default context, for the life of the
// process; false (nothing registered) where WebKit's functions are missing.
bool RegisterOwnSchemeWithWebKit(const char *scheme, OwnSchemeAnswerFn answer);
