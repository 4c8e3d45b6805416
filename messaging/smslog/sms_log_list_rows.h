// The rows of the message history, built from its records when the paged
// list shows them: the kind icon, the other party, the time and the text.
#pragma once

#include "list_page_source.h"
#include "list_row.h"
#include "row_texts.h"

#include "sms_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The pictures of a multimedia message as the service lists them; asked
// once per record, whose list then keeps them while the list lives.
using SmsMmsFetcher = std::function<void(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list)>;

// The kind icon of a message row (skin bitmap ids); fetches the pictures of
// a non-short message that has no list yet.
int SmsKindBitmap(CSmsLogTbData &sms, const SmsMmsFetcher &fetch);
// A message text as its row shows it: runs of three line breaks become two,
// every break a CR LF.
std::string SmsRowContentText(const std::string &strMessage);
ListRowView BuildSmsLogRow(CSmsLogTbData &sms, const SmsMmsFetcher &fetch, CDayOfWeekText &dayOfWeek);

// The rows of the message history: the records of the page shown, read
// from the tab's page source, and their rows. A message's pictures, once
// asked of the service, are kept for the list's life, whatever page shows it.
class CSmsLogRowSource final : public IListRowSource {
public:
    using Pages = IListPageSource<CSmsLogTbDataList>;

    CSmsLogRowSource(std::unique_ptr<Pages> pages, SmsMmsFetcher fetch);

    int CountRows(int nLimit) override;
    int ShowRows(int nFirst, int nCount) override;
    const ListRowView &Row(int index) override;
    // The record of a row of the page shown; null for any other index.
    CSmsLogTbData *Record(int index) const;
    int FirstShown() const { return m_nFirst; }
    int ShownCount() const { return static_cast<int>(m_records.size()); }

private:
    std::unique_ptr<Pages> m_pages;
    SmsMmsFetcher m_fetch;
    CSmsLogTbDataList m_page;
    int m_nFirst = 0;
    std::vector<CSmsLogTbData *> m_records;
    CDayOfWeekText m_dayOfWeek;
    std::unordered_map<int, ListRowView> m_rows;
    std::unordered_map<int64_t, std::vector<_MMS_DATA>> m_pictures;
};
