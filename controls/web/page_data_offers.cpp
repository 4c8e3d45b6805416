#include "page_data_offers.h"

#include "web_bridge.h"
#include "web_navigation.h"

#include <algorithm>
#include <cctype>

namespace {

std::string OfferPrefix()
{
    return std::string(kWebOwnPrefix) + "offer/";
}

// The offer's key and the piece's number of "<prefix><key>/<k>", or false.
bool SplitAddress(const std::string &url, std::string &key, std::size_t &nPiece)
{
    const std::string prefix = OfferPrefix();
    if (url.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = url.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= rest.size() || rest.size() - slash > 10)
        return false;
    const std::string number = rest.substr(slash + 1);
    if (!std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) ||
        (number.size() > 1 && number[0] == '0'))
        return false;
    key = rest.substr(0, slash);
    nPiece = std::stoul(number);
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

} // namespace

std::size_t PageDataPieces(std::size_t nBytes)
{
    return nBytes == 0 ? 1 : (nBytes + kPageDataPieceBytes - 1) / kPageDataPieceBytes;
}

std::string CPageDataOffers::Offer(std::shared_ptr<const std::string> bytes)
{
    std::string key;
    do
        key = NewBridgeClickToken();
    while (m_offers.count(key) != 0);
    Offered &offered = m_offers[key];
    offered.nLeft = PageDataPieces(bytes ? bytes->size() : 0);
    offered.taken.assign(offered.nLeft, false);
    offered.bytes = bytes ? std::move(bytes) : std::make_shared<const std::string>();
    return OfferPrefix() + key;
}

void CPageDataOffers::Withdraw(const std::string &address)
{
    const std::string prefix = OfferPrefix();
    if (address.compare(0, prefix.size(), prefix) == 0)
        m_offers.erase(address.substr(prefix.size()));
}

std::optional<PageDataPiece> CPageDataOffers::Take(const std::string &url)
{
    std::string key;
    std::size_t nPiece = 0;
    if (!SplitAddress(url, key, nPiece))
        return std::nullopt;
    const auto it = m_offers.find(key);
    if (it == m_offers.end() || nPiece >= it->second.taken.size())
        return std::nullopt;
    Offered &offered = it->second;
    PageDataPiece piece;
    piece.bytes = offered.bytes;
    piece.nOffset = std::min(nPiece * kPageDataPieceBytes, offered.bytes->size());
    piece.nLength = std::min(kPageDataPieceBytes, offered.bytes->size() - piece.nOffset);
    if (!offered.taken[nPiece]) {
        offered.taken[nPiece] = true;
        if (--offered.nLeft == 0)
            m_offers.erase(it);
    }
    return piece;
}
