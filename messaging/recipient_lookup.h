// The look-up of what the user typed into the recipient box: the address
// book (exact name, name containing it, exact number, number ending with the
// digits), then the call history and the message history by the digits'
// ending, then the digits themselves. Every query is bound and scoped to the
// logged-in user. No wx here.
#pragma once

#include <optional>
#include <string>

class CQDBManager;

struct RecipientPick {
    std::string number;   // digits as stored
    std::string display;  // the row's text, a name in it isolated
};

// nullopt when nothing matched and the text holds no digit: the panel then
// shows kLookupNothingText. An empty text gives nullopt too (the panel does
// nothing for it).
std::optional<RecipientPick> LookupTypedRecipient(CQDBManager &db, const std::string &strTyped);

inline constexpr const char *kLookupNothingText = "전화번호나 주소록에 등록된 이름을 입력하십시오.";
// "입력한 전화번호(%s)는 리스트에 이미 추가되어 있습니다." with the number.
std::string RecipientDuplicateText(const std::string &strNumber);
