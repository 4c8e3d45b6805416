/*
 * Copies named properties of the control's objects into call, message and memo records, and finds
 * which address-book entry a phone number belongs to. The fill functions write into a record the
 * caller owns and set just the fields they name. Names come by two roads: one search per number,
 * or a map built once in a constructor and then only read. Both turn away withheld numbers through
 * the same digit count before they look anything up.
 */
#include "HistoryRecords.h"

#include "cp949.h"
#include "text_util.h"

namespace {
// Caller-information names beyond this are cut before anything else.
constexpr size_t kCallerInfoNameMaxBytes = 4000;
} // namespace

// Digits alone count, so text without digits gives 0 and is withheld; "7" is withheld too, while
// "10" is not.
bool IsWithheldNumber(const std::string &number)
{
    return GetDigitsOnly(number).size() < 2;
}

void FillCallBasic(const HVDCallData &obj, const std::string &strUserID, CCallLogTbData &rec)
{
    rec.m_strUserID = strUserID;
    rec.m_llCallLogNo = obj.GetInt64("DBID");
    rec.m_strCallTime = obj.GetText("Date");
    rec.m_strCallerPhone = obj.GetText("Caller");
    rec.m_strCalleePhone = obj.GetText("Callee");
    rec.m_nCallResult = static_cast<int>(obj.GetLong("Result"));
    rec.m_nCallKind = obj.GetShort("Kind");
    // Reads the kind stored just above, so that line must stay first. Kind 5 gives direction 1,
    // and PeerNumberOf then picks the callee; kind 1 gives 2 and the caller.
    rec.m_nCallDirect = (rec.m_nCallKind == 2 || rec.m_nCallKind == 5) ? 1 : 2;
}

// The reference points into rec, so it must not outlive the record or be kept across a refill of
// it.
const std::string &PeerNumberOf(const CCallLogTbData &rec)
{
    return rec.m_nCallDirect == 1 ? rec.m_strCalleePhone : rec.m_strCallerPhone;
}

void FillAbsenceSms(const HVDSmsData &obj, const std::string &strUserID, CSmsLogTbData &rec)
{
    rec.m_strUserID = strUserID;
    rec.m_llSmsLogNo = obj.GetInt64("DBID");
    rec.m_nSmsDirect = 2;
    rec.m_strSmsTime = obj.GetText("Date");
    rec.m_strCallerPhone = obj.GetText("Caller");
    rec.m_strCalleePhone = obj.GetText("Callee");
    rec.m_strReplyPhone = rec.m_strCallerPhone;
    rec.m_nSmsType = obj.GetShort("Type");
    rec.m_strMessage = obj.GetText("Message");
    rec.m_nSmsKind = 3;
    rec.m_llReserveGroupNo = 0;
    rec.m_strReserveTime = obj.GetText("Reserve");
    // Needs the message time already filled in: a message without a reserve time takes that time
    // instead.
    if (rec.m_strReserveTime.empty())
        rec.m_strReserveTime = rec.m_strSmsTime;
    rec.m_nBlock = static_cast<int>(obj.GetLong("Block"));
}

void FillCallMemo(const HVDCallMemoData &obj, const std::string &strUserID, int nMemoType, CCallMemoTbData &rec)
{
    rec.m_strUserID = strUserID;
    rec.m_llCallMemoNo = obj.GetInt64("CmSeqno");
    rec.m_nMemoType = nMemoType;
    rec.m_strMemoTitle = obj.GetText("Title");
    rec.m_strMemo = obj.GetText("Memo");
    rec.m_strMemoGroup = obj.GetText("Group");
    rec.m_strProgStatus = obj.GetText("Progress");
    rec.m_llCallLogNo = obj.GetInt64("ClSeqno");
    rec.m_strInsTime = obj.GetText("IDate");
    rec.m_strModTime = obj.GetText("UDate");
}

std::string MemoFirstNumber(const HVDCallMemoData &obj)
{
    return obj.GetText("Caller");
}

std::string MemoSecondNumber(const HVDCallMemoData &obj)
{
    return obj.GetText("Callee");
}

std::string CutCallerInfoName(const std::string &name)
{
    return Cp949Cut(Cp949Cut(name, kCallerInfoNameMaxBytes), kCallerInfoNameBytes);
}

std::unique_ptr<CAddressTbData> FindAddressEntry(CQDBManager &db, const std::string &number)
{
    if (IsWithheldNumber(number))
        return nullptr;
    CAddressTbDataList list;
    // The sort order does the choosing: with the books ascending and entry numbers descending, the
    // first row is the preferred entry.
    if (db.Address_Search_ByQuery(CQDBManager::AddressFilter::Phone, number,
                                  CQDBManager::AddressOrder::BookAsc_NumberDesc, list) != DBRET_OK ||
        list.IsEmpty())
        return nullptr;
    return std::move(list.m_listData.front());
}

CAddressNamesByNumber::CAddressNamesByNumber(CQDBManager &db, WithinBook within)
{
    std::vector<CQDBManager::AddressNumbers> entries;
    // A failed read names nobody (the failure has its log line), as a
    // failed search does.
    if (db.Address_GetNumbers(entries) != DBRET_OK)
        entries.clear();
    // True when a must replace the held entry b. The lower nAgType wins whatever the numbers: with
    // HighestNumber, book 1 entry 9 replaces book 1 entry 7, but book 2 entry 50 does not. Equal
    // entries keep the one already held.
    const auto before = [within](const CQDBManager::AddressNumbers &a, const Entry &b) {
        if (a.nAgType != b.nAgType)
            return a.nAgType < b.nAgType;
        return within == WithinBook::HighestNumber ? a.llArNo > b.llArNo : a.llArNo < b.llArNo;
    };
    for (const CQDBManager::AddressNumbers &e : entries) {
        for (const std::string &number : e.strNumbers) {
            if (number.empty())
                continue;
            // Inserts only when the number is new; otherwise the held entry stays and is compared,
            // so the result does not depend on the order of the rows.
            const auto [it, bNew] = m_byNumber.try_emplace(number, Entry{e.nAgType, e.llArNo, e.strArName});
            if (!bNew && before(e, it->second))
                it->second = Entry{e.nAgType, e.llArNo, e.strArName};
        }
    }
}

// Matches the number's exact text, with no change of dashes or spacing. The pointer refers into
// the map and is valid only while this object lives.
const CAddressNamesByNumber::Entry *CAddressNamesByNumber::Find(const std::string &number) const
{
    if (IsWithheldNumber(number))
        return nullptr;
    const auto it = m_byNumber.find(number);
    return it == m_byNumber.end() ? nullptr : &it->second;
}

std::string CallMemoTitle(const std::string &strName, const std::string &strDashedNumber)
{
    return strName.empty() ? strDashedNumber : strName + "\r\n(" + strDashedNumber + ")";
}
