// The address-book synchronisation events, handed to the address-book facade.
#include "CTellaneService.h"

// Passes the service's two address-book change events, one for groups and one for entries, to the
// sync object reached through m_pAddressbook. Both handlers run straight through without keeping
// state or checking a value, so m_pAddressbook has to be set before the first event arrives. The
// group event drops its last two strings, while the entry event packs its texts into one array
// first.
void CTellaneService::OnSyncAddressGroup(int32_t nMode, int16_t nAgType, const std::string &sAgName,
                                         const std::string &sAgParentSeqno, const std::string &sAgSeqno,
                                         const std::string &, const std::string &)
{
    m_pAddressbook->Sync().OnEvent_Tellane_SyncAddressGroup(nMode, nAgType, sAgName, sAgParentSeqno, sAgSeqno);
}

void CTellaneService::OnSyncAddressData(int32_t nMode, int16_t nAdType, const std::string &sAdParentSeqno,
                                        const std::string &sAdSeqno, const std::string &sAdName,
                                        const std::string &sAdMNumber, const std::string &sAdONumber,
                                        const std::string &sAdHNumber, const std::string &sAdFNumber,
                                        const std::string &sAdCompany, const std::string &sAdTeam,
                                        const std::string &sAdTitle, const std::string &sAdBusiness,
                                        const std::string &sAdZipCode, const std::string &sAdAddress,
                                        const std::string &sAdEmail, const std::string &sAdMemo,
                                        const std::string &sAdBirthDay, const std::string &sAdBirthType,
                                        const std::string &sNgName, const std::string &sAdMetChance,
                                        const std::string &sAdKeyman, const std::string &sAdFavorite)
{
    // Position alone tells the receiver which text is which: index 0 is the parent number, 1 the
    // entry's own number, 2 the name and 20 the favourite mark. A reordering here must be matched
    // in the receiver.
    const std::string texts[] = {sAdParentSeqno, sAdSeqno,   sAdName,    sAdMNumber,  sAdONumber,   sAdHNumber,
                                 sAdFNumber,     sAdCompany, sAdTeam,    sAdTitle,    sAdBusiness,  sAdZipCode,
                                 sAdAddress,     sAdEmail,   sAdMemo,    sAdBirthDay, sAdBirthType, sNgName,
                                 sAdMetChance,   sAdKeyman,  sAdFavorite};
    m_pAddressbook->Sync().OnEvent_Tellane_SyncAddressData(nMode, nAdType, texts);
}
