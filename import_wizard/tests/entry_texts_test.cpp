// An entry's texts in one buffer: each text reads back as it was set,
// whatever order they are set in and whatever their neighbours hold.
#include "entry_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> AllOf(const EntryTexts &texts)
{
    std::vector<std::string> out;
    for (int i = 0; i < kEntryTextCount; ++i)
        out.emplace_back(texts[i]);
    return out;
}

}  // namespace

TEST(EntryTexts, EachTextReadsBackAsSetWhateverItsNeighboursHold)
{
    struct Step {
        int field;
        std::string value;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"in column order", {{kName, "홍길동"}, {kMobile, "01012345678"}, {kAddress, "서울시 어딘가"}}},
        {"last first", {{kFavority, "등산"}, {kMemo, "메모\n둘째 줄"}, {kName, "김"}}},
        {"a middle text grows", {{kName, "a"}, {kOffice, "b"}, {kHome, "c"}, {kOffice, std::string(300, 'x')}}},
        {"a middle text shrinks", {{kName, "a"}, {kOffice, "longer text"}, {kHome, "c"}, {kOffice, "o"}}},
        {"a text emptied", {{kName, "a"}, {kMobile, "0101"}, {kHome, "c"}, {kMobile, ""}}},
        {"texts with quotes and nulls", {{kEMail, "o'neil@x"}, {kMemo, std::string("a\0b", 3)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EntryTexts texts;
        std::vector<std::string> expected(kEntryTextCount);
        for (const Step &s : c.steps) {
            texts.Set(s.field, s.value);
            expected[s.field] = s.value;
            EXPECT_EQ(AllOf(texts), expected);
        }
    }
}

// A text set from another text of the same entry (or from itself) is copied
// before the buffer under it moves.
TEST(EntryTexts, ATextSetFromItsOwnBufferIsCopiedWhole)
{
    EntryTexts texts;
    texts.Set(kName, "홍길동");
    texts.Set(kMobile, "01012345678");
    texts.Set(kAddress, "서울시 어딘가");

    texts.Set(kName, texts[kAddress]);
    EXPECT_EQ(texts[kName], "서울시 어딘가");
    EXPECT_EQ(texts[kAddress], "서울시 어딘가");
    EXPECT_EQ(texts[kMobile], "01012345678");

    texts.Set(kMobile, texts[kMobile].substr(3));
    EXPECT_EQ(texts[kMobile], "12345678");
    EXPECT_EQ(texts[kName], "서울시 어딘가");

    EntryTexts same;
    same.Set(kName, "서울시 어딘가");
    same.Set(kMobile, "12345678");
    same.Set(kAddress, "서울시 어딘가");
    EXPECT_EQ(texts, same);
}
