/*
 * Holds the checks and conversions of a memo's input and the storing of what goes with a memo; the
 * import uses several of them too. Rows for class and progress carry a leading blank, and
 * converting a text back gives 0 when nothing matches. Recent authors make a round trip: loaded
 * from five settings, rotated with the newest name, then written back as a whole list.
 */
#include "call_memo_editor_rules.h"

#include "CQDBManager.h"
#include "bidi_isolate.h"
#include "cp949.h"
#include "daily_log.h"

#include <algorithm>

namespace {

constexpr int kMaxRecentAuthors = 5;

// One length limit: a member pointer to the input field, its limit in CP949 bytes, and what to
// report when it is exceeded.
struct LengthRule {
    std::string CallMemoInput::*field;
    size_t nMaxBytes;
    const char *szMessage;
    CallMemoField focus;
};

// The order counts, since the first rule broken is the one reported. A Hangul syllable takes two
// bytes in CP949, so 15 of them just fill a title's 30.
const LengthRule kLengthRules[] = {
    {&CallMemoInput::strTitle, 30, "통화메모 제목은 15자(30 Byte)를 초과할 수 없습니다.", CallMemoField::Title},
    {&CallMemoInput::strText, 256, "통화메모 내용은 128자(256 Byte)를 초과할 수 없습니다.", CallMemoField::Text},
    {&CallMemoInput::strAuthor, 30, "작성자는 15자(30 Byte)를 초과할 수 없습니다.", CallMemoField::Author},
    {&CallMemoInput::strAge, 3, "민원인 나이는 3자(3 Byte)를 초과할 수 없습니다.", CallMemoField::Age},
};

std::string EditorName(int i) { return "Editor" + std::to_string(i); }

} // namespace

std::optional<CallMemoRefusal> CheckCallMemoInput(const CallMemoInput &in)
{
    if (in.strText.empty())
        return CallMemoRefusal{"통화메모 내용이 없습니다.", CallMemoField::Text};
    for (const LengthRule &rule : kLengthRules)
        if (Cp949ByteLength(in.*rule.field) > rule.nMaxBytes)
            return CallMemoRefusal{rule.szMessage, rule.focus};
    return std::nullopt;
}

std::string CallMemoNotFoundText(const std::string &strTitle, int nDetail)
{
    return StringFormat("서버에서 '%s' 통화메모 건을 찾을 수 없습니다.\n(이 통화메모 건이 필요하지 않을 경우 삭제 "
                        "하십시오)\n\n에러번호 = %d (%d)",
                        IsolateDirection(strTitle).c_str(), 1, nDetail);
}

int InitialCallMemoKind(int nRecordKind, std::optional<int> lastUsingKind)
{
    if (nRecordKind == 1 || nRecordKind == 2)
        return nRecordKind;
    if (lastUsingKind && (*lastUsingKind == 1 || *lastUsingKind == 2))
        return *lastUsingKind;
    return 2;
}

std::vector<std::string> RotateRecentAuthors(const std::vector<std::string> &recent, const std::string &strAuthor)
{
    // From A B C D E, saving with C gives C A B D E, and saving with F gives F A B C D.
    std::vector<std::string> out{strAuthor};
    for (const std::string &name : recent)
        if (name != strAuthor && !name.empty() && out.size() < kMaxRecentAuthors)
            out.push_back(name);
    return out;
}

std::vector<std::string> CallClassRows(const std::map<int, std::string> &classNames)
{
    std::vector<std::string> rows{" 선택안함"};
    for (const auto &[number, name] : classNames)
        if (!name.empty())
            rows.push_back(" " + name);
    return rows;
}

int CallClassOfRow(const std::map<int, std::string> &classNames, const std::string &rowText)
{
    const std::string name = (!rowText.empty() && rowText[0] == ' ') ? rowText.substr(1) : rowText;
    // The map runs in ascending order, so of two classes with the same name the lower number is
    // returned.
    for (const auto &[number, className] : classNames)
        if (number >= 1 && !className.empty() && className == name)
            return number;
    return 0;
}

std::string ProgressWord(int nProgress)
{
    // The + 1 skips the row's leading blank, and the range check keeps the index inside
    // kProgressRows.
    return (nProgress >= 1 && nProgress <= 3) ? std::string(kProgressRows[nProgress] + 1) : std::string();
}

int ProgressOfWord(const std::string &word)
{
    // The match is exact and strips nothing: "이관" gives 2, but the row text " 이관" gives 0.
    for (int i = 1; i <= 3; ++i)
        if (word == ProgressWord(i))
            return i;
    return 0;
}

void StoreCallMemoSide(CQDBManager &db, int64_t llCallLogNo, int64_t llCallMemoNo, const CallMemoSide &side)
{
    // With a call, the memo's own values are not written at all, so each set of values has one
    // home.
    if (llCallLogNo > 0) {
        // Presence is tested, not the value, so an explicit 0 is written as well.
        if (side.nClass)
            db.CallClass_Set(llCallLogNo, *side.nClass);
        if (side.nProgress)
            db.CallMemoProgress_Set(llCallLogNo, *side.nProgress);
        if (side.authorAndAge)
            db.CallMemoData_Set(llCallLogNo, side.authorAndAge->first, side.authorAndAge->second);
        return;
    }
    if (llCallMemoNo <= 0)
        return;
    if (side.nClass)
        db.CallMemoOwnClass_Set(llCallMemoNo, *side.nClass);
    if (side.nProgress)
        db.CallMemoOwnProgress_Set(llCallMemoNo, *side.nProgress);
    if (side.authorAndAge)
        db.CallMemoOwnData_Set(llCallMemoNo, side.authorAndAge->first, side.authorAndAge->second);
}

std::vector<std::string> LoadRecentAuthors(CQDBManager &db, const std::string &strUserID)
{
    std::vector<std::string> out;
    for (int i = 1; i <= kMaxRecentAuthors; ++i) {
        std::string value;
        // Gaps close up: with Editor2 empty, Editor3 becomes the second name of the list.
        if (db.SysConfig_Get(strUserID, "CALLMEMO_EDITOR", EditorName(i), value) == DBRET_OK && !value.empty())
            out.push_back(value);
    }
    return out;
}

void SaveRecentAuthors(CQDBManager &db, const std::string &strUserID, const std::vector<std::string> &authors)
{
    // All five are deleted first, otherwise a shorter list would leave old names in the later
    // slots.
    for (int i = 1; i <= kMaxRecentAuthors; ++i)
        db.SysConfig_Del(strUserID, "CALLMEMO_EDITOR", EditorName(i));
    for (size_t i = 0; i < authors.size() && i < kMaxRecentAuthors; ++i)
        db.SysConfig_Set(strUserID, "CALLMEMO_EDITOR", EditorName(static_cast<int>(i) + 1), authors[i]);
}
