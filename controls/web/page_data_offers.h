// Large data the program hands one of its pages (a recording's Base64
// text): written into a page call, tens of megabytes would be a script that
// the engine copies and parses several times over while the window's
// thread waits for it. Offered here instead, the data stays where it is;
// the page fetches it from our scheme, piece by piece, the way it fetches
// its own files, and each piece leaves the program as it is served.
// Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A piece's size: a multiple of four, so that each piece of Base64 text
// decodes on its own. WebKit reads a piece on the window's thread in small
// reads, one after another ahead of the windows' repaint: a piece is read in
// well under the quarter of a second the windows may wait.
inline constexpr std::size_t kPageDataPieceBytes = 1u << 20;

// The pieces of data of that size (an empty offer is one empty piece).
std::size_t PageDataPieces(std::size_t nBytes);

// One piece of an offer, shared with the offer while it is served.
struct PageDataPiece {
    std::shared_ptr<const std::string> bytes;
    std::size_t nOffset = 0;
    std::size_t nLength = 0;
};

class CPageDataOffers {
public:
    // The address of the offer: its piece k is "<address>/<k>". The address
    // is unguessable, so only the page it was given to fetches it.
    std::string Offer(std::shared_ptr<const std::string> bytes);
    // The offer is forgotten (a window that goes before its page fetched it).
    void Withdraw(const std::string &address);
    // The piece an address of an offer names; nullopt for none. An offer is
    // forgotten once each of its pieces has been taken.
    std::optional<PageDataPiece> Take(const std::string &url);
    std::size_t Count() const { return m_offers.size(); }

private:
    struct Offered {
        std::shared_ptr<const std::string> bytes;
        std::vector<bool> taken;
        std::size_t nLeft = 0;
    };
    std::map<std::string, Offered> m_offers;
};
