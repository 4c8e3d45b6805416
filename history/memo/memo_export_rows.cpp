#include "memo_export_rows.h"

#include "CQDBManager.h"
#include "call_memo_editor_rules.h"
#include "text_util.h"

namespace {

// The user's own line of the call: the caller of an outgoing call, else the
// callee.
std::string OwnLine(const std::optional<CCallLogTbData> &call)
{
    if (!call)
        return "";
    return FormatPhoneNumber(call->m_nCallDirect == 1 ? call->m_strCallerPhone : call->m_strCalleePhone);
}

} // namespace

CallLookup LocalCallLookup(CQDBManager &db)
{
    return [&db](int64_t llCallLogNo) -> std::optional<CCallLogTbData> {
        CCallLogTbData call;
        if (llCallLogNo > 0 && db.CallLog_Get(llCallLogNo, call) == DBRET_OK && call.m_llCallLogNo == llCallLogNo)
            return call;
        return std::nullopt;
    };
}

const SheetRow &TodoMemoCsvColumns()
{
    static const SheetRow columns{"메모", "X 좌표", "Y 좌표", "너비", "높이", "색상", "등록일시"};
    return columns;
}

SheetRow TodoMemoRow(const CTodoMemoTbData &memo)
{
    return {LfLineBreaks(memo.m_strTodoMemo),       std::to_string(memo.m_nPosX),   std::to_string(memo.m_nPosY),
            std::to_string(memo.m_nWidth),      std::to_string(memo.m_nHeight), std::to_string(memo.m_nBgColorIdx),
            memo.m_strInsTime};
}

SheetTable TodoMemoHead()
{
    SheetTable table;
    table.strSheetName = "TodoMemo Sheet";
    table.headers = TodoMemoCsvColumns();
    table.columnWidths = {25, 8, 8, 8, 8, 8, 18};
    return table;
}

SheetTable TodoMemoTable(const CTodoMemoTbDataList &list)
{
    SheetTable table = TodoMemoHead();
    for (const auto &memo : list.m_listData)
        table.rows.push_back(TodoMemoRow(*memo));
    return table;
}

const SheetRow &CallMemoExportColumns()
{
    static const SheetRow columns{"NO",       "등록일시",    "수신번호(내 번호)", "발신번호", "이름",
                                  "통화구분", "진행상태",    "작성자",            "민원인 나이", "제목",
                                  "내용",     "종류(1 개인, 2 공유)", "통화내역번호"};
    return columns;
}

SheetTable CallMemoExportHead()
{
    SheetTable table;
    table.strSheetName = "CallMemo Sheet";
    table.headers = CallMemoExportColumns();
    table.columnWidths = {7, 18, 15, 15, 10, 10, 10, 10, 10, 20, 40, 20, 24};
    return table;
}

SheetRow CallMemoExportRow(const CCallMemoTbData &memo, size_t nNo, const CallLookup &calls,
                           const std::map<int, std::string> &classNames)
{
    const std::optional<CCallLogTbData> call = calls(memo.m_llCallLogNo);
    std::string strClass;
    if (memo.m_nClass != 0) {
        const auto named = classNames.find(memo.m_nClass);
        strClass = (named != classNames.end() && !named->second.empty()) ? named->second : "알 수 없음";
    }
    return {std::to_string(nNo), memo.m_strInsTime, OwnLine(call), FormatPhoneNumber(memo.m_strPeerPhone),
            call ? call->m_strPeerName : "", strClass, ProgressWord(memo.m_nProgress), memo.m_strEditor,
            memo.m_strAge, memo.m_strMemoTitle, LfLineBreaks(memo.m_strMemo), std::to_string(memo.m_nMemoType),
            std::to_string(memo.m_llCallLogNo)};
}

SheetTable CallMemoExportTable(const CCallMemoTbDataList &list, const CallLookup &calls,
                               const std::map<int, std::string> &classNames)
{
    SheetTable table = CallMemoExportHead();
    size_t nNo = list.m_listData.size();
    for (const auto &memo : list.m_listData)
        table.rows.push_back(CallMemoExportRow(*memo, nNo--, calls, classNames));
    return table;
}

const SheetRow &CallMemoCsvColumns()
{
    static const SheetRow columns{"수신번호(내 번호)", "발신번호", "이름", "통화메모", "진행상태",
                                  "등록일시", "내용", "종류(1 개인, 2 공유)", "통화내역번호"};
    return columns;
}

SheetRow PriCallMemoRow(const CCallMemoTbData &memo, const CallLookup &calls)
{
    const std::optional<CCallLogTbData> call = calls(memo.m_llCallLogNo);
    return {OwnLine(call),
            FormatPhoneNumber(memo.m_strPeerPhone),
            call ? call->m_strPeerName : "",
            memo.m_strMemoTitle,
            ProgressWord(memo.m_nProgress),
            memo.m_strInsTime,
            LfLineBreaks(memo.m_strMemo),
            std::to_string(memo.m_nMemoType),
            std::to_string(memo.m_llCallLogNo)};
}
