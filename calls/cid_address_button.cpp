/*
 * Decides what the address-book button does for the party, and which number field of a proposed
 * new entry the peer's number fills.
 */
#include "cid_address_button.h"

CidAddressAction DecideCidAddressAction(int64_t llArNo, bool bTreeHoldsEntry)
{
    if (llArNo <= 0)
        return CidAddressAction::NewEntry;
    return bTreeHoldsEntry ? CidAddressAction::EditEntry : CidAddressAction::EntryMissing;
}

CidNewEntryNumbers CidNewEntryNumbersFor(const std::string &strPeerPhone)
{
    if (strPeerPhone.rfind("01", 0) == 0)
        return {strPeerPhone, ""};
    return {"", strPeerPhone};
}
