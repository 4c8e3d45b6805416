/*
 * Keeps the blocked numbers of a line in two sets, one for calls and one for messages, and
 * searches a list of such entries; it also gives indexed access to the thank-you templates. Both
 * searches go through Holds, so the answer does not tell which kind of block matched.
 */
#include "block_notice_template.h"

#include <iterator>

namespace {

constexpr int kBlockKindCall = 1;
constexpr int kBlockKindSms = 2;
constexpr int kBlockModeStore = 1;

bool Holds(const CAddressBlockData& entry, const std::string& number)
{
    return entry.m_setCallBlockPhone.count(number) != 0 ||
           entry.m_setSmsBlockPhone.count(number) != 0;
}

}  // namespace

void CAddressBlockData::AddBlockPhone(int kind, int mode, const std::string& number)
{
    if (mode != kBlockModeStore)
        return;
    // A number added twice is held once, as both containers are sets.
    if (kind == kBlockKindCall)
        m_setCallBlockPhone.insert(number);
    else if (kind == kBlockKindSms)
        m_setSmsBlockPhone.insert(number);
}

void CAddressBlockData::Copy(const CAddressBlockData& src)
{
    if (&src == this)
        return;
    m_strName = src.m_strName;
    m_setCallBlockPhone = src.m_setCallBlockPhone;
    m_setSmsBlockPhone = src.m_setSmsBlockPhone;
}

void CAddressBlockData::Clear()
{
    m_strName.clear();
    m_setCallBlockPhone.clear();
    m_setSmsBlockPhone.clear();
}

bool CAddressBlockDataList::IsBlocked(const std::string& number) const
{
    for (const auto& entry : m_listData) {
        if (Holds(*entry, number))
            return true;
    }
    return false;
}

bool CAddressBlockDataList::IsBlocked_ByName(const std::string& number,
                                             const std::string& line) const
{
    // Several entries may carry the same line; each of them is asked.
    for (const auto& entry : m_listData) {
        if (entry->m_strName == line && Holds(*entry, number))
            return true;
    }
    return false;
}

CSmsThankTemplateData* CSmsThankTemplateDataList::GetAt(int nIndex) const
{
    // The range is checked first because advancing past the list's end is undefined; with two
    // records only 0 and 1 pass.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return std::next(m_listData.begin(), nIndex)->get();
}
