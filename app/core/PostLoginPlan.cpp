/*
 * Decides the loading steps after a login from count results and their return codes. Each function
 * is independent and keeps no state; where a count failed, its number is not relied on.
 */
#include "PostLoginPlan.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kDbOk = 0;

} // namespace

HistoryDownload ChooseCallDownload(int nCountRet, int nCount)
{
    return nCountRet == kDbOk && nCount != 0 ? HistoryDownload::Offline : HistoryDownload::All;
}

HistoryDownload ChooseSmsDownload(int nCountRet, int nCount, int nWaitingRet, int nWaiting)
{
    if (nCountRet != kDbOk || nCount == 0)
        return HistoryDownload::All;
    // Reached only with a usable, non-empty history: 50 messages with 2 waiting ask for All, with
    // none waiting for Offline.
    return nWaitingRet == kDbOk && nWaiting > 0 ? HistoryDownload::All : HistoryDownload::Offline;
}

bool NeedFullPublicMemoDownload(int nDbRet, int nDbCount, bool bControlCounted, int nControlCount)
{
    // Equal counts pass as up to date; the contents are not compared.
    return nDbRet != kDbOk || !bControlCounted || nDbCount != nControlCount;
}

bool NeedServiceBook(int nGroupRet, int nGroups, int nEntryRet, int nEntries)
{
    // One group without entries is enough to keep the local book, provided both counts succeeded.
    return nGroupRet != kDbOk || nEntryRet != kDbOk || (nGroups == 0 && nEntries == 0);
}

bool IsFirstLoginAfterInstall(bool bNoEarlierLogin, int nSmsCountRet, int nSmsCount)
{
    return bNoEarlierLogin && (nSmsCountRet != kDbOk || nSmsCount == 0);
}

AddressbookLoadStep ChooseAddressbookLoadStep(bool bFirstLoginAfterInstall)
{
    if (bFirstLoginAfterInstall)
        return {"주소록 새로 받는 중 ... 기다려 주십시오.", kLoadProgressAddressbookNew, true, 10000};
    return {"주소록 불러오는 중 ...", kLoadProgressAddressbook, false, 2000};
}

bool IsRecordAutoSync(const std::string &strEnvValue)
{
    std::string lower = strEnvValue;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the exact word turns it off, so an empty value or one with spaces around it leaves
    // synchronising on.
    return lower != "false";
}
