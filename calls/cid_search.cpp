/*
 * Decides whether a popup and a newer event or popup belong together, by kind and, for calls, by
 * the step from one call result to the next. Both searches switch on the kind of the newer side
 * and pass the two results to IsPair with a table of their own. A kind without a case matches
 * nothing.
 */
#include "cid_search.h"

#include "cid_types.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Pair = std::pair<int, int>;

// Order counts: the native pair {101, 201} lets a popup at 101 take an event of 201, while a popup
// at 201 does not take one of 101.
bool IsPair(const Pair *begin, const Pair *end, int current, int incoming)
{
    return std::find(begin, end, Pair{current, incoming}) != end;
}

} // namespace

bool CidMatchesForUpdate(const CidPopupKey &popup, const CidPopupKey &event, bool html)
{
    static constexpr std::array<Pair, 8> kNativePairs{
        {{202, 203}, {203, 202}, {201, 200}, {101, 102}, {101, 201}, {102, 201}, {201, 102}, {102, 200}}};
    // An HTML popup follows its call to the end on the same page.
    static constexpr std::array<Pair, 5> kHtmlPairs{{{202, 203}, {203, 202}, {201, 200}, {200, 291}, {201, 291}}};
    const Pair *pairs = html ? kHtmlPairs.data() : kNativePairs.data();
    const Pair *pairsEnd = html ? kHtmlPairs.data() + kHtmlPairs.size() : kNativePairs.data() + kNativePairs.size();
    const bool sameNumbers =
        popup.strCallerPhone == event.strCallerPhone && popup.strCalleePhone == event.strCalleePhone;
    switch (event.nCidKind) {
    case CIDKIND_CALL_RECV:
    case CIDKIND_CALL_SEND:
        return popup.nCidKind == event.nCidKind && sameNumbers &&
               (popup.nCallResult == event.nCallResult ||
                IsPair(pairs, pairsEnd, popup.nCallResult, event.nCallResult));
    case CIDKIND_SMS:
        return popup.nCidKind == CIDKIND_SMS && sameNumbers;
    // Only the sync kind finds an AI-memo popup; an event of the plain AI-memo kind falls to the
    // default.
    case CIDKIND_AIMEMO_SYNC:
        return popup.nCidKind == CIDKIND_AIMEMO && sameNumbers;
    default:
        return false;
    }
}

bool CidMatchesForPlacement(const CidPopupKey &earlier, const CidPopupKey &placed)
{
    // Narrower than the native update table: 101 followed by 201 updates a popup but is no match
    // here.
    static constexpr std::array<Pair, 3> kPairs{{{202, 203}, {203, 202}, {201, 200}}};
    switch (placed.nCidKind) {
    case CIDKIND_CALL_RECV:
    case CIDKIND_CALL_SEND:
        return earlier.nCidKind == placed.nCidKind &&
               (earlier.nCallResult == placed.nCallResult ||
                IsPair(kPairs.data(), kPairs.data() + kPairs.size(), earlier.nCallResult, placed.nCallResult));
    case CIDKIND_SMS:
        return earlier.nCidKind == CIDKIND_SMS;
    case CIDKIND_AIMEMO_SYNC:
        return earlier.nCidKind == CIDKIND_AIMEMO;
    default:
        return false;
    }
}
