/*
 * Builds display rows from message records and serves them one page at a time. ShowRows loads the
 * records; Row then builds a row on its first request and keeps it until the next ShowRows.
 * Building a row may fetch a message's pictures, which are copied into a map by message number so
 * that later pages get them back without a new fetch.
 */
#include "sms_log_list_rows.h"

int SmsKindBitmap(CSmsLogTbData &sms, const SmsMmsFetcher &fetch)
{
    if (sms.m_nSmsType == 1) {
        if (sms.m_nBlock > 0)
            return 786;
        switch (sms.m_nSmsKind) {
        case 2: return 227;
        case 3: case 4: return 225;
        case 5: return 224;
        case 6: return 226;
        default: return 0;
        }
    }
    // A null list means the pictures were not asked for yet, an empty one that none came back;
    // setting it before the fetch keeps a redraw from asking again.
    if (!sms.m_pMmsDataList) {
        sms.m_pMmsDataList = std::make_unique<std::vector<_MMS_DATA>>();
        if (fetch)
            fetch(sms.m_llSmsLogNo, *sms.m_pMmsDataList);
    }
    const bool bItems = !sms.m_pMmsDataList->empty();
    if (sms.m_nBlock > 0)
        return bItems ? 788 : 787;
    switch (sms.m_nSmsKind) {
    case 2: return bItems ? 610 : 575;
    case 3: case 4: return bItems ? 609 : 573;
    case 5: return bItems ? 611 : 572;
    case 6: return 574;
    default: return 0;
    }
}

std::string SmsRowContentText(const std::string &strMessage)
{
    std::string text = strMessage;
    // Each pass drops one break, so five in a row shrink to four, then three, then two.
    for (size_t pos; (pos = text.find("\n\n\n")) != std::string::npos;)
        text.erase(pos, 1);
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    // A text that already held CR LF has become CR CR LF above; dropping the doubled CR leaves one
    // CR LF.
    for (size_t pos; (pos = out.find("\r\r")) != std::string::npos;)
        out.erase(pos, 1);
    return out;
}

ListRowView BuildSmsLogRow(CSmsLogTbData &sms, const SmsMmsFetcher &fetch, CDayOfWeekText &dayOfWeek)
{
    ListRowView row;
    row.nType = QLISTITEM_TYPE_SMSLOG;
    // This must run before bHasPictures is set below, since it is the step that fills the picture
    // list.
    row.nHeadBitmap = SmsKindBitmap(sms, fetch);
    row.strPeerText = SmsPeerText(sms);
    row.strTimeText = dayOfWeek.AddDayOfWeek(sms.m_strReserveTime);
    row.strClockText = RowClockText(row.strTimeText);
    row.strContentText = SmsRowContentText(sms.m_strMessage);
    row.nSmsKind = sms.m_nSmsKind;
    row.bHasPictures = sms.m_pMmsDataList && !sms.m_pMmsDataList->empty();
    return row;
}

CSmsLogRowSource::CSmsLogRowSource(std::unique_ptr<Pages> pages, SmsMmsFetcher fetch)
    : m_pages(std::move(pages)), m_fetch(std::move(fetch))
{
}

int CSmsLogRowSource::CountRows(int nLimit)
{
    return m_pages ? m_pages->CountUpTo(nLimit) : 0;
}

int CSmsLogRowSource::ShowRows(int nFirst, int nCount)
{
    // m_records points to records of m_page and m_rows is keyed by list index, so all three are
    // emptied together; rows and records handed out earlier must not be used after this call.
    m_page.RemoveAll();
    m_records.clear();
    m_rows.clear();
    m_nFirst = nFirst;
    if (m_pages && nCount > 0)
        m_pages->ReadPage(nFirst, nCount, m_page);
    for (const auto &sms : m_page.m_listData) {
        // Pictures asked for on an earlier page come with the record.
        const auto it = m_pictures.find(sms->m_llSmsLogNo);
        if (it != m_pictures.end())
            sms->m_pMmsDataList = std::make_unique<std::vector<_MMS_DATA>>(it->second);
        m_records.push_back(sms.get());
    }
    return ShownCount();
}

const ListRowView &CSmsLogRowSource::Row(int index)
{
    const auto it = m_rows.find(index);
    if (it != m_rows.end())
        return it->second;
    CSmsLogTbData *sms = Record(index);
    if (!sms) {
        static const ListRowView none;
        return none;
    }
    // Noted before the build, which may create the list: only pictures fetched just now are copied
    // to m_pictures, not those ShowRows restored from it.
    const bool bAsked = sms->m_pMmsDataList != nullptr;
    const ListRowView &row = m_rows.emplace(index, BuildSmsLogRow(*sms, m_fetch, m_dayOfWeek)).first->second;
    if (!bAsked && sms->m_pMmsDataList)
        m_pictures.emplace(sms->m_llSmsLogNo, *sms->m_pMmsDataList);
    return row;
}

CSmsLogTbData *CSmsLogRowSource::Record(int index) const
{
    // Indexes count over the whole list, not the page: with m_nFirst 20 and ten records, index 23
    // gives record 3 and index 30 gives null.
    const int i = index - m_nFirst;
    if (i < 0 || i >= ShownCount())
        return nullptr;
    return m_records[static_cast<size_t>(i)];
}
