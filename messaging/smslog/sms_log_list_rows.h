// The rows of the message history, built from its records when the paged
// list shows them: the kind icon, the other party, the time and the text.
#pragma once

#include "list_row.h"
#include "row_texts.h"

#include "sms_records.h"

#include <cstdint>
#include <functional>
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

class CSmsLogRowSource final : public IListRowSource {
public:
    // The list must not change while this source lives.
    CSmsLogRowSource(CSmsLogTbDataList &list, SmsMmsFetcher fetch);

    int RowCount() const override { return static_cast<int>(m_records.size()); }
    const ListRowView &Row(int index) override;
    CSmsLogTbData *Record(int index) const;

private:
    std::vector<CSmsLogTbData *> m_records;
    SmsMmsFetcher m_fetch;
    CDayOfWeekText m_dayOfWeek;
    std::unordered_map<int, ListRowView> m_rows;
};
