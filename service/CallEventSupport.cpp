#include "CallEventSupport.h"

#include "HistoryRecords.h"
#include "ServiceNumbers.h"

#include <limits>

namespace {

// Empty overrides let a handler call its windows without testing for null first.
class CNoCidPopups final : public ICidPopups {
public:
    void RecvCid_Call(const CidCallEvent &) override {}
    void RecvCid_Sms(int, const std::string &, const std::string &, int64_t, const std::string &, const std::string &,
                     int, const std::string &, const CSmsLogTbData *) override
    {
    }
    void ChangeCidLogNo(int64_t, int64_t) override {}
    void SetRecordingState(int64_t, bool, bool) override {}
    void ShowCallEndNotice(int64_t, const std::string &, int, int) override {}
    void SetCallEndTime(int64_t, int, int) override {}
    void DisableCallExtend(int64_t) override {}
};

class CNoCallEventViews final : public ICallEventViews {
public:
    void CallList_SetRecordState(int64_t, int) override {}
    void CallList_ChangeRecordCallLogNo(int64_t, int64_t) override {}
    void CallLogView_ReloadData(bool) override {}
    void RecordList_SetSummary(const CRecordSummaryData &) override {}
    void RecordSearch_UpdateRecordSummary(const CRecordSummaryData &) override {}
    // With no chat window there is no peer to match a message against.
    std::optional<SmsChatPeer> SmsChat_Peer() override { return std::nullopt; }
    void SmsChat_AddRecvMessage(const CSmsLogTbData &) override {}
    void SmsChat_RefreshMessageResult(int64_t, int) override {}
};

} // namespace

ICidPopups &NoCidPopups()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CNoCidPopups none;
    return none;
}

ICallEventViews &NoCallEventViews()
{
    static CNoCallEventViews none;
    return none;
}

std::optional<int> ReadEventInt(const std::string &text)
{
    if (text.empty())
        return 0;
    const std::optional<int64_t> value = ParseDecimalInt64(text);
    // The range is checked in 64 bits before narrowing: "2147483648" parses, but is one above the
    // int maximum and gives nullopt.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int64_t> ReadEventRecordNo(const std::string &text)
{
    if (text.empty())
        return 0;
    const std::optional<int64_t> value = ParseDecimalInt64(text);
    // "-1" is refused here, while ReadEventInt returns it as -1.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::string ApplyWithheldNumber(const std::string &number, const std::string &withheldText)
{
    // An empty number stays empty and does not get the withheld text.
    if (!number.empty() && IsWithheldNumber(number))
        return withheldText;
    return number;
}

std::string UserLineNumber(const std::string &number, const CUserPhone_Info_Data *line)
{
    // Without the empty check, an event with no number would match a line that has no operator
    // number and take on that line's own number.
    if (line && !line->strHVPhone.empty() && number == line->strHVPhone)
        return line->strUserPhone;
    return number;
}
