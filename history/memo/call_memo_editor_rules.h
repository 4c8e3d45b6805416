// The call-memo editor's decisions without its window: the starting kind, the
// checks of the input in their order, the recent authors, the class and
// progress rows, and where a memo's class, progress, author and age are kept.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CQDBManager;

enum class CallMemoField { Title, Text, Author, Age };

struct CallMemoInput {
    std::string strTitle, strText, strAuthor, strAge;
};

struct CallMemoRefusal {
    std::string strMessage;
    CallMemoField focus;
};

// The first failed check, or nullopt when the input may be saved.
std::optional<CallMemoRefusal> CheckCallMemoInput(const CallMemoInput &in);

// The box after the service found no memo to change, naming it by its
// title (isolated).
std::string CallMemoNotFoundText(const std::string &strTitle, int nDetail);

// The kind a memo starts with: its own when 1 or 2, else the last kind sent,
// else 2 (shared).
int InitialCallMemoKind(int nRecordKind, std::optional<int> lastUsingKind);

// The recent authors after saving with strAuthor: it first, then the earlier
// ones without it, at most five.
std::vector<std::string> RotateRecentAuthors(const std::vector<std::string> &recent, const std::string &strAuthor);

// " 선택안함", then " name" per named class in ascending number.
std::vector<std::string> CallClassRows(const std::map<int, std::string> &classNames);
// The class number of a row's text (its leading blank ignored); 0 when no
// named class has it.
int CallClassOfRow(const std::map<int, std::string> &classNames, const std::string &rowText);

inline constexpr const char *kProgressRows[] = {" 선택안함", " 진행 중", " 이관", " 완료"};
// "진행 중", "이관", "완료" for 1 to 3, else "".
std::string ProgressWord(int nProgress);
// 1 to 3 for those words, else 0.
int ProgressOfWord(const std::string &word);

// Class, progress, author and age go with the memo's call, or with the memo
// itself when it has no call. A field left empty is not written.
struct CallMemoSide {
    std::optional<int> nClass;
    std::optional<int> nProgress;
    std::optional<std::pair<std::string, std::string>> authorAndAge;
};
void StoreCallMemoSide(CQDBManager &db, int64_t llCallLogNo, int64_t llCallMemoNo, const CallMemoSide &side);

// "CALLMEMO_EDITOR" / "Editor1".."Editor5" of the user.
std::vector<std::string> LoadRecentAuthors(CQDBManager &db, const std::string &strUserID);
void SaveRecentAuthors(CQDBManager &db, const std::string &strUserID, const std::vector<std::string> &authors);
