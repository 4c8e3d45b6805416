/*
 * Holds the decisions of an address-book import that need no window: picking the reader for a
 * file, choosing a warning text by volume, and turning read rows and records into something the
 * import can store and count. ReadAddressImportFile comes first and HasImportRows judges its rows.
 * Each entry is then meant to pass through SettleImportedEntry, and the counters fill an
 * AddressImportCounts whose totals select the two texts. No state is kept between calls.
 */
#include "address_import_rules.h"

#include "SpreadsheetReader.h"
#include "addressbook_export.h"
#include "addressbook_text.h"
#include "text_util.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

bool IsCsvImportFile(const std::string &strPath)
{
    const size_t dot = strPath.rfind('.');
    // A dot in a folder name does no harm: "/a.b/list" yields ".b/list", which is not ".csv".
    if (dot == std::string::npos || dot == 0)
        return false;
    std::string ext = strPath.substr(dot);
    // The unsigned char parameter matters, since std::tolower is undefined for negative values and
    // bytes of a UTF-8 path can be negative as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".csv";
}

std::string ImportDurationNotice(int nPrivateTotal)
{
    const std::string head = "'확인' 버튼을 누르면, 주소록 등록을 시작 합니다.\n\n";
    // Limits are tested from the largest down and are exclusive: 5000 gives no notice, 5001 the
    // mildest one.
    if (nPrivateTotal > 60000)
        return head + "상당한 시간(최소 10분 이상)이 걸릴 것으로 예상되니\n프로그램 멈춤 현상이 있더라도 기다려 주십시오.";
    if (nPrivateTotal > 40000)
        return head + "다소 시간(최소 5분 이상)이 걸릴 것으로 예상되니\n프로그램 멈춤 현상이 있더라도 기다려 주십시오.";
    if (nPrivateTotal > 20000)
        return head + "다소 시간이 걸릴 것으로 예상되니\n프로그램 멈춤 현상이 있더라도 기다려 주십시오.";
    if (nPrivateTotal > 5000)
        return head + "잠시 시간이 걸리더라도 기다려 주십시오.";
    return {};
}

std::string SharedImportQuestion(int nPublicTotal)
{
    const std::string tail = " 시간이 걸립니다.\n\n주소록 가져오기를 계속 하시겠습니까?";
    if (nPublicTotal > 500)
        return "가져오기할 데이터에 공유주소록이 많을 경우 상당히 많은" + tail;
    if (nPublicTotal > 100)
        return "가져오기할 데이터에 공유주소록이 많을 경우 많은" + tail;
    return {};
}

void SettleImportedEntry(CAddressTbData &entry, bool bOverwrite)
{
    entry.m_nPhonePriority = GetValidPhonePriority(0, entry.m_strMobilePhone, entry.m_strOfficePhone,
                                                   entry.m_strHomePhone, entry.m_strFaxPhone);
    entry.m_strArName = TrimText(entry.m_strArName);
    for (std::string *number : {&entry.m_strMobilePhone, &entry.m_strOfficePhone, &entry.m_strHomePhone,
                                &entry.m_strFaxPhone})
        *number = GetDigitsOnly(*number);
    if (!bOverwrite)
        entry.m_strZipCode = GetDigitsOnly(entry.m_strZipCode);
}

void CountImportedGroup(const CAddressGroupTbData &group, AddressImportCounts &counts)
{
    if (group.m_nAgType == 1)
        ++counts.nPrivateGroups;
    else if (group.m_nAgType == 2)
        ++counts.nPublicGroups;
}

void CountImportedEntry(const CAddressTbData &entry, bool bOverwrite, AddressImportCounts &counts)
{
    // The conditional yields the counter itself, not a copy, so the increment lands in the struct.
    if (entry.m_nAgType == 1)
        ++(bOverwrite ? counts.nPrivateOverwrites : counts.nPrivateAdds);
    else if (entry.m_nAgType == 2)
        ++(bOverwrite ? counts.nPublicOverwrites : counts.nPublicAdds);
}

AddressImportRead ReadAddressImportFile(const std::string &strPath, CDailyLog &log)
{
    AddressImportRead read;
    if (IsCsvImportFile(strPath)) {
        read.nResult = LoadFromCsv_Addressbook(strPath, read.rows, log);
        // Rows read before the failure are dropped, so a caller never imports part of a file.
        if (read.nResult != 0)
            read.rows.clear();
        return read;
    }
    SpreadsheetRows sheet = ReadImportSheet(std::filesystem::u8path(strPath));
    if (!sheet.Ok()) {
        read.nResult = -109;
        read.strReason = std::move(sheet.strError);
        return read;
    }
    read.rows = std::move(sheet.rows);
    return read;
}

bool HasImportRows(const std::vector<std::vector<std::string>> &rows)
{
    // Only the first row is looked at; the empty test must precede front().
    return !rows.empty() && !rows.front().empty();
}
