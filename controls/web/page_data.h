// Data handed to one of our pages by address rather than inside a page call
// (see CPageDataOffers): offered while this object lives, withdrawn when it
// goes. A page that has fetched every piece has let the data go already.
#pragma once

#include <cstddef>
#include <string>

class CPageDataOffer {
public:
    CPageDataOffer() = default;
    // Offers the bytes, which move into the offer. Without the web engine
    // nothing is offered and the address is empty.
    explicit CPageDataOffer(std::string bytes);
    ~CPageDataOffer();
    CPageDataOffer(CPageDataOffer &&other) noexcept;
    CPageDataOffer &operator=(CPageDataOffer &&other) noexcept;
    CPageDataOffer(const CPageDataOffer &) = delete;
    CPageDataOffer &operator=(const CPageDataOffer &) = delete;

    // Piece k is fetched from "<Address()>/<k>", for k below Pieces().
    const std::string &Address() const { return m_strAddress; }
    std::size_t Pieces() const { return m_nPieces; }

private:
    void Withdraw();

    std::string m_strAddress;
    std::size_t m_nPieces = 0;
};
