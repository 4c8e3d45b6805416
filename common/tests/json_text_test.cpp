#include "json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonEscape, NoValueCanLeaveItsString)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"demo01", "demo01"},
        {"a\"b", "a\\\"b"},
        {"a\\b", "a\\\\b"},
        {"\\\"", "\\\\\\\""}, // an escaped quote cannot close the string either
        {"\", \"x\": \"1", "\\\", \\\"x\\\": \\\"1"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\b\f", "\\b\\f"},
        {std::string("a\0b", 3), "a\\u0000b"},
        {"\x01\x1f", "\\u0001\\u001f"},
        {"\x7f", "\x7f"},
        {"홍길동", "홍길동"},     // UTF-8 as it is
        {"\xb1\xe8", "\xb1\xe8"}, // code page 949 as it is
        {"010-1234-5678;", "010-1234-5678;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JsonEscape(c.in), c.out) << c.in;
}

} // namespace
