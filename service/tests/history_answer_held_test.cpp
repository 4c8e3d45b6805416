// A whole history's answer read into its result objects holds the answer
// about once, not twice: the text of the answer is let go as its elements
// are read. Counted, for the largest message and call histories as the
// simulator sends them, as the bytes of the answer's text still held once
// the reading ended and the bytes the result objects hold, against the
// answer's own bytes.
#include "call_log_test_util.h"

#include "TellaneCallAnswerReader.h"
#include "TellaneJson.h"
#include "TellaneWire.h"
#include "cp949.h"

#include <json/value.h>

#include <algorithm>
#include <string>

namespace {

// The answer to a list call, element by element as the simulator writes it.
std::string ListAnswer(int nCount, const std::function<HVDObject(int)> &element)
{
    std::string body = "{\"result\":[";
    for (int i = 0; i < nCount; ++i) {
        if (i > 0)
            body += ',';
        body += WriteTellaneJson(element(i).ToJson());
    }
    body += "],\"lastResult\":200}";
    return body;
}

// A message of 2,000 code-page bytes, as the long seeded history has them.
std::string LongMessage(int i)
{
    std::string text = "메시지 " + std::to_string(i) + " ";
    while (Cp949ByteLength(text) < 1990)
        text += "가나다라마바사아자차카타파하 ";
    return text;
}

struct Held {
    std::size_t nAnswerBytes = 0;
    // The answer's bytes still there once read.
    std::size_t nTextHeld = 0;
    // What the result objects hold, their list with them.
    std::size_t nObjectsHeld = 0;
    std::size_t nObjects = 0;
};

Held ReadAndCount(std::string body)
{
    Held held;
    held.nAnswerBytes = body.size();
    const char *text = body.data();
    const std::size_t nBytes = body.size();
    TellaneCallAnswerBody answer;
    std::string error;
    EXPECT_TRUE(TakeTellaneCallAnswerBody(std::move(body), tellane_wire::kMaxBulkReplyBytes,
                                          TellaneAnswerPart::Everything, nullptr, answer, error))
        << error;
    // The body kept its buffer: what of the answer it still holds is what
    // was not let go.
    EXPECT_EQ(body.data(), text);
    held.nTextHeld = static_cast<std::size_t>(std::count_if(text, text + nBytes, [](char c) { return c != '\0'; }));
    if (const std::vector<HVDObject> *list = answer.result.AsList()) {
        held.nObjects = list->size();
        held.nObjectsHeld = list->capacity() * sizeof(HVDObject);
        for (const HVDObject &object : *list)
            held.nObjectsHeld += object.HeldBytes();
    }
    return held;
}

TEST(HistoryAnswerHeld, TheAnswerIsHeldAboutOnceWhileItsObjectsAreMade)
{
    constexpr int kMessages = 6000;
    constexpr int kCalls = 30000;
    struct Case {
        const char *label;
        int nCount;
        std::function<HVDObject(int)> element;
        // The objects against the answer: a message's text is most of it;
        // a call's fields are short beside their names, their places and
        // the object itself (about 560 bytes an object for 200 answered).
        double nObjectsPerAnswerByte;
    };
    const Case cases[] = {
        {"long messages", kMessages,
         [](int i) {
             return SmsObject(8000000000LL + i, "2024-01-02 14:41:00", "01030004995", "0212345678", LongMessage(i));
         },
         1.15},
        {"calls", kCalls,
         [](int i) {
             HVDObject call = CallObject(7000000000LL + i, "2024-01-02 14:41:00", "01020004995", "0212345678", 3);
             call.SetNumber("AiRecord", 0).SetNumber("AiMemo", 0).SetNumber("Record", 0).SetNumber("Status", 0);
             return call;
         },
         3.0},
    };
    for (const Case &c : cases) {
        const Held held = ReadAndCount(ListAnswer(c.nCount, c.element));
        ASSERT_EQ(held.nObjects, static_cast<std::size_t>(c.nCount)) << c.label;
        // All of the answer's text but its last megabyte or so is let go.
        EXPECT_LE(held.nTextHeld, std::size_t(2) << 20) << c.label << ": " << held.nAnswerBytes << " bytes answered";
        EXPECT_LE(held.nObjectsHeld, static_cast<std::size_t>(c.nObjectsPerAnswerByte * held.nAnswerBytes))
            << c.label << ": " << held.nAnswerBytes << " bytes answered";
        // The answer and its objects together: about one answer, not two.
        EXPECT_LE(held.nTextHeld + held.nObjectsHeld,
                  static_cast<std::size_t>(c.nObjectsPerAnswerByte * held.nAnswerBytes) + (std::size_t(2) << 20))
            << c.label;
    }
}

// A small answer (a page of the newest calls) is read as it was: nothing of
// it is let go, its text stays whole.
TEST(HistoryAnswerHeld, ASmallAnswerKeepsItsText)
{
    const Held held = ReadAndCount(ListAnswer(50, [](int i) {
        return CallObject(7000000000LL + i, "2024-01-02 14:41:00", "01020004995", "0212345678", 3);
    }));
    EXPECT_EQ(held.nTextHeld, held.nAnswerBytes);
    EXPECT_EQ(held.nObjects, 50u);
}

} // namespace
