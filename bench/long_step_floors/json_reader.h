// A reader of the service's answers made for the floors: it finds the
// members of an object and the items of an array as views of the answer's
// text, without building a tree, and decodes only the values asked for. It
// takes the JSON the service writes; text that is not JSON makes it throw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace long_step_floors {

// An object's members: each name as written (without its quotes) and the
// text of its value.
using JsonMembers = std::vector<std::pair<std::string_view, std::string_view>>;

// The members of the object whose text is given (cleared first).
void JsonObjectMembers(std::string_view object, JsonMembers &members);
// The texts of the items of an array (cleared first).
void JsonArrayItems(std::string_view array, std::vector<std::string_view> &items);
// The text of a member's value; empty when the object has none.
std::string_view JsonMember(const JsonMembers &members, std::string_view name);
// A string's text decoded (escapes and all); a number's or a literal's text
// as written; "" for null or nothing.
std::string JsonText(std::string_view value);
// A number, or a string of a number.
int64_t JsonNumber(std::string_view value);

} // namespace long_step_floors
