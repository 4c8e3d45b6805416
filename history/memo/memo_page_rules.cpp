/*
 * Keeps the call-memo page's kind, class and progress filters and turns each page command into a
 * complete listing request. Commands that take search text check their input first, store a
 * changed filter, then go through Reload, which reads the stored values; the store must therefore
 * come before the call. An empty optional means nothing is to be listed and the filters are as
 * they were. The remaining functions only format file names and messages.
 */
#include "memo_page_rules.h"

#include "app_titles.h"
#include "call_memo_editor_rules.h"
#include "daily_log.h"

#include <filesystem>

namespace {

std::string Trimmed(const std::string &text)
{
    // A blank text has no first character to keep and returns early. For "  ab " first is 2 and
    // the last kept index 3, so the length is 3 - 2 + 1 = 2.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ExportName(const char *kind, int y, int m, int d)
{
    return StringFormat("%s - %s(%04d-%02d-%02d).xlsx", kProductTitle, kind, y, m, d);
}

std::string DoneQuestion(const char *kind, const std::string &path)
{
    return StringFormat("%s를 내보내기 완료하였습니다.\n\n%s\n\n%s 파일을 열어 보시겠습니까?", kind, path.c_str(),
                        std::filesystem::path(path).filename().string().c_str());
}

} // namespace

CallMemoListRequest CCallMemoPageFilters::InitData()
{
    m_nKind = m_nClass = m_nProgress = 0;
    return {};
}

void CCallMemoPageFilters::InitCallClass(std::map<int, std::string> classNames)
{
    // The chosen number belonged to the old names, so it is dropped along with them.
    m_classNames = std::move(classNames);
    m_nClass = 0;
}

CallMemoListRequest CCallMemoPageFilters::OnKindTab(int nKind)
{
    m_nKind = nKind;
    // The search text is sent empty, while the class and progress filters stay in force.
    return {false, "", m_nKind, 1, m_nClass, m_nProgress};
}

CallMemoListRequest CCallMemoPageFilters::Reload(const std::string &searchText) const
{
    const std::string text = Trimmed(searchText);
    // The trimmed text alone decides search mode, and a changed filter restarts at page 1, since
    // the old page may not exist in the new result.
    return {!text.empty(), text, m_nKind, 1, m_nClass, m_nProgress};
}

std::optional<CallMemoListRequest> CCallMemoPageFilters::OnClassRow(int nRow, const std::string &rowText,
                                                                    const std::string &searchText)
{
    // Row 0 clears the filter without a lookup. For other rows 0 means the text matched no class,
    // which must not be mistaken for clearing it.
    const int nClass = nRow == 0 ? 0 : CallClassOfRow(m_classNames, rowText);
    if (nRow != 0 && nClass == 0)
        return std::nullopt;
    if (nClass == m_nClass)
        return std::nullopt;
    m_nClass = nClass;
    return Reload(searchText);
}

std::optional<CallMemoListRequest> CCallMemoPageFilters::OnProgressRow(int nRow, const std::string &searchText)
{
    // The row number is itself the stored progress value, so the range check keeps it within 0 to
    // 3, and a "no selection" of -1 is ignored.
    if (nRow < 0 || nRow > 3 || nRow == m_nProgress)
        return std::nullopt;
    m_nProgress = nRow;
    return Reload(searchText);
}

std::optional<CallMemoListRequest> CCallMemoPageFilters::OnSearch(const std::string &searchText)
{
    if (Trimmed(searchText).empty())
        return std::nullopt;
    return Reload(searchText);
}

std::string TodoExportFileName(int nYear, int nMonth, int nDay) { return ExportName("Todo메모", nYear, nMonth, nDay); }
std::string CallMemoExportFileName(int nYear, int nMonth, int nDay)
{
    return ExportName("통화메모", nYear, nMonth, nDay);
}
std::string TodoExportDoneQuestion(const std::string &strPath) { return DoneQuestion("Todo메모", strPath); }
std::string CallMemoExportDoneQuestion(const std::string &strPath) { return DoneQuestion("통화메모", strPath); }

std::string ImportFailureMessage(const std::string &strKind, int nResult)
{
    if (nResult == 0)
        return "";
    if (nResult == -101)
        return StringFormat("엑셀 - %s 데이터 가져오기 실패.\n반환값 = %d (엑셀 설치정보를 정상적으로 찾지 못 함)\n\n계속 "
                            "이 에러가 발생하면 엑셀에서 csv 파일로 저장 후 '가져오기'를 시도 해 보십시오.",
                            strKind.c_str(), nResult);
    return StringFormat("엑셀 - %s 데이터 가져오기 실패.\n반환값 = %d", strKind.c_str(), nResult);
}
