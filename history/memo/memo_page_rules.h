// What the to-do and call-memo pages decide without their windows: the
// call-memo page's filters and what each of its commands lists, the refresh
// button's pacing, the export file names and the questions and messages the
// pages raise.
#pragma once

#include "refresh_gate.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

// The listing a page command asks of the call-memo list.
struct CallMemoListRequest {
    bool bSearch = false;
    std::string strSearch;
    int nKind = 0;  // 0 all, 1 private, 2 shared
    int nPage = 1;
    int nClass = 0;
    int nProgress = 0;
    bool operator==(const CallMemoListRequest &) const = default;
};

class CCallMemoPageFilters {
public:
    explicit CCallMemoPageFilters(std::map<int, std::string> classNames) : m_classNames(std::move(classNames)) {}

    // Login: every filter reset, page 1 of all memos.
    CallMemoListRequest InitData();
    // The class names changed: the class filter goes back to 0, no reload.
    void InitCallClass(std::map<int, std::string> classNames);
    // Tabs "전체", "개인메모", "공유메모"; they leave search mode.
    CallMemoListRequest OnKindTab(int nKind);
    // nullopt when the choice changes nothing (or names no class).
    std::optional<CallMemoListRequest> OnClassRow(int nRow, const std::string &rowText,
                                                  const std::string &searchText);
    std::optional<CallMemoListRequest> OnProgressRow(int nRow, const std::string &searchText);
    // nullopt: the search prompt is shown instead.
    std::optional<CallMemoListRequest> OnSearch(const std::string &searchText);

    int Kind() const { return m_nKind; }
    int Class() const { return m_nClass; }
    int Progress() const { return m_nProgress; }

private:
    CallMemoListRequest Reload(const std::string &searchText) const;

    std::map<int, std::string> m_classNames;
    int m_nKind = 0;
    int m_nClass = 0;
    int m_nProgress = 0;
};

inline constexpr const char *kCallMemoSearchPrompt =
    "검색할 통화메모 내용이나 전화번호(휴대폰, 사무실 전화, 집 전화, 팩스 전화)를 입력하십시오.";

// The refresh button's pacing is the history pages' own (refresh_gate.h).

inline constexpr const char *kCallMemoRefreshRefused = "통화메모내역 '새로고침'을 잠시 후에 하십시오.";
inline constexpr const char *kCallMemoRefreshQuestion =
    "'새로고침'이 빈번할 경우 프로그램에 부하를 줍니다.\n\n통화메모내역을 '새로고침' 하시겠습니까?";
inline constexpr const char *kTodoDeleteQuestion = "선택한 Todo메모를 삭제하겠습니까?";
inline constexpr const char *kCallMemoDeleteQuestion = "선택한 통화메모를 삭제하겠습니까?";

// "HV 누리벨 Plus - Todo메모(2026-12-13).xlsx" and its sibling for the call memos.
std::string TodoExportFileName(int nYear, int nMonth, int nDay);
std::string CallMemoExportFileName(int nYear, int nMonth, int nDay);
// The question after an export, with the full path and the file name.
std::string TodoExportDoneQuestion(const std::string &strPath);
std::string CallMemoExportDoneQuestion(const std::string &strPath);

// The import's failure message for a reader's result (kind "Todo메모" or
// "통화메모"); "" for 0.
std::string ImportFailureMessage(const std::string &strKind, int nResult);
