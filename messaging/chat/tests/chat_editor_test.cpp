// The editor's count and limit, the checks before a send, the attachment
// strip, the search words and the pictures of a resend.
#include "chat_attachments.h"
#include "chat_editor_rules.h"
#include "chat_search.h"
#include "chat_send_check.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Walks the 80-byte border from both sides. "previous" is the kind before the edit, and a notice
// is expected only where "SMS" turns into "LMS": the same 81 bytes after "LMS" stay silent, and so
// does a picture that turns "SMS" into "MMS".
TEST(ChatEditor, CountKindAndCounter)
{
    struct Case {
        const char *name;
        std::string text;
        int pictures;
        const char *previous;
        int bytes;
        const char *kind;
        const char *counter;
        bool notice;
    } cases[] = {
        {"empty", "", 0, "", 0, "SMS", "0/80", false},
        {"80 bytes", std::string(80, 'a'), 0, "SMS", 80, "SMS", "80/80", false},
        {"81 bytes turns long", std::string(81, 'a'), 0, "SMS", 81, "LMS", "81/2000", true},
        {"long stays long", std::string(81, 'a'), 0, "LMS", 81, "LMS", "81/2000", false},
        {"Korean counts two", "가나다", 0, "", 6, "SMS", "6/80", false},
        {"CR LF counts one", std::string(79, 'a') + "\r\n", 0, "SMS", 80, "SMS", "80/80", false},
        {"pictures make MMS", "a", 1, "SMS", 1, "MMS", "1/2000", false},
    };
    // In the line break case 79 letters and one break make 80 bytes; counting CR and LF apart
    // would give 81 and "LMS".
    for (const Case &c : cases) {
        const ChatCount count = CountChatText(c.text, c.pictures, c.previous);
        EXPECT_EQ(count.nBytes, c.bytes) << c.name;
        EXPECT_EQ(count.strKind, c.kind) << c.name;
        EXPECT_EQ(count.strCounter, c.counter) << c.name;
        EXPECT_EQ(count.bToLongNotice, c.notice) << c.name;
    }
}

// Removing a separator alone does not count as a cut, so its case expects false. The literal is
// split as "a\x1e" "b" because a hex escape takes in every hex digit that follows, and b is one.
TEST(ChatEditor, LimitRemovesRecordSeparatorsAndCutsWhole)
{
    struct Case {
        const char *name;
        std::string text;
        std::string expect;
        bool cut;
    } cases[] = {
        {"plain", "abc", "abc", false},
        {"record separator", "a\x1e" "b", "ab", false},
        {"2000 bytes stay", std::string(2000, 'a'), std::string(2000, 'a'), false},
        {"2001 bytes cut", std::string(2001, 'a'), std::string(2000, 'a'), true},
        {"no half syllable", std::string(1999, 'a') + "가", std::string(1999, 'a'), true},
    };
    // In the syllable case 1999 letters and a two-byte syllable make 2001 bytes. A cut at exactly
    // 2000 would keep half the syllable, so 1999 is the right length.
    for (const Case &c : cases) {
        const ChatLimited limited = LimitChatText(c.text);
        EXPECT_EQ(limited.text, c.expect) << c.name;
        EXPECT_EQ(limited.bCut, c.cut) << c.name;
    }
}

// Each refused case passes the checks before its own, so the box it expects shows which check
// stopped it. The last two cases expect no box, and one of them has a picture and no text.
TEST(ChatSendCheck, RefusalsInTheirOrder)
{
    // The line without permission comes first in "allowed", so a valid send has to skip it and
    // take the second one.
    const std::vector<ChatSenderLine> allowed = {{"07011112222", "0212345678", false}, {"07033334444", "0298765432", true}};
    const std::vector<ChatSenderLine> none = {{"07011112222", "0212345678", false}};
    struct Case {
        const char *name;
        std::string text;
        int pictures;
        std::string peer;
        const std::vector<ChatSenderLine> *lines;
        std::string box;
    } cases[] = {
        {"empty", "", 0, "010-1234-5678", &allowed, "보낼 문자내용을 입력하십시오."},
        {"only spaces", "  \r\n ", 0, "010-1234-5678", &allowed,
         "보낼 문자내용을 입력하십시오.\n\n문자내용이 공백으로만 이루어진 경우 발송되지 않습니다."},
        {"00 number", "hi", 0, "001234567890", &allowed, "'001234567890'번은 \"00\"으로 시작하여 문자발송을 할 수 없습니다."},
        {"7 digits", "hi", 0, "1234-567", &allowed, "'1234-567'번은 유효하지 않은 전화번호(전화번호 8자 미만)입니다."},
        {"no line may send", "hi", 0, "010-1234-5678", &none,
         "문자발송에 실패했습니다.\n문자 발송 권한이 없습니다.\n관리자에게 문의하시기 바랍니다."},
        {"pictures alone", "", 1, "010-1234-5678", &allowed, ""},
        {"valid", "hi  ", 0, "010-1234-5678", &allowed, ""},
    };
    for (const Case &c : cases) {
        const ChatSendCheck check = CheckChatSend(c.text, c.pictures, c.peer, *c.lines);
        EXPECT_EQ(check.strBox, c.box) << c.name;
        // A case has no flag of its own for validity: an empty expected box means the send is
        // allowed.
        EXPECT_EQ(check.bValid, c.box.empty()) << c.name;
    }
    // Only the end of the whole text is trimmed. The space before the line break stays, the CR
    // goes, and the two last spaces are dropped.
    const ChatSendCheck ok = CheckChatSend("hi \r\nthere  ", 0, "010-1234-5678", allowed);
    EXPECT_EQ(ok.strLmsMsg, "hi \nthere");
    EXPECT_EQ(ok.listCallee, std::vector<std::string>{"01012345678"});
    EXPECT_EQ(ok.strCallerPhone, "07033334444");
    EXPECT_EQ(ok.strReplyPhone, "0298765432");
}

// The first two checks fix the border: 80 bytes are short, 81 are long.
TEST(ChatSendCheck, TrailingSpacesNeverMakeALongMessage)
{
    EXPECT_FALSE(IsChatLongText(std::string(80, 'a')));
    EXPECT_TRUE(IsChatLongText(std::string(81, 'a')));
    // 78 letters and five spaces are 83 bytes, which would be long as typed; the trimmed text has
    // 78 and stays short.
    const ChatSendCheck check =
        CheckChatSend(std::string(78, 'a') + "     ", 0, "010-1234-5678", {{"070", "02", true}});
    EXPECT_FALSE(IsChatLongText(check.strLmsMsg));
}

// One strip goes through all steps, so each expectation depends on the calls before it and the
// order must be kept.
TEST(ChatAttachments, AddRemoveAndMoveUp)
{
    CChatAttachmentStrip strip;
    EXPECT_EQ(strip.Remove("/a.png"), -1);
    EXPECT_TRUE(strip.Add({"/p/A.png", "/mms/a.jpg"}));
    EXPECT_TRUE(strip.Add({"/p/b.png", "/mms/b.jpg"}));
    EXPECT_TRUE(strip.Add({"/p/c.png", "/mms/c.jpg"}));
    // The strip holds three by now, so the fourth is refused and must leave the others as they
    // were.
    EXPECT_FALSE(strip.Add({"/p/d.png", "/mms/d.jpg"}));
    EXPECT_TRUE(strip.IsAttached("/P/a.PNG"));
    // All three slots are looked at without a match: -1 - 3 = -4.
    EXPECT_EQ(strip.Remove("/p/x.png"), -4);
    ChatAttachment removed;
    // The picture was added as "/p/A.png"; the lower-case path still finds it, and its prepared
    // copy shows that the right slot came back.
    EXPECT_EQ(strip.Remove("/p/a.png", &removed), 0);
    EXPECT_EQ(removed.strPrepared, "/mms/a.jpg");
    EXPECT_EQ(strip.PreparedPaths(), (std::vector<std::string>{"/mms/b.jpg", "/mms/c.jpg"}));
    // The same unknown path now gives -3, because two slots are left.
    EXPECT_EQ(strip.Remove("/p/x.png"), -3);
    EXPECT_EQ(strip.TakeAll().size(), 2u);
    EXPECT_EQ(strip.Count(), 0);
}

// Besides upper and mixed case, the table holds a dot in a folder name, a name without any dot,
// and a path with backslashes, which are split whatever the platform.
TEST(ChatAttachments, DroppedFilesByExtension)
{
    struct Case {
        const char *path;
        bool taken;
    } cases[] = {{"/a/b.PNG", true}, {"/a/b.jpeg", true}, {"/a/b.tiff", true}, {"/a/b.txt", false},
                 {"/a.png/b", false}, {"/a/noext", false}, {"C:\\x\\y.Gif", true}};
    for (const Case &c : cases)
        EXPECT_EQ(IsChatPictureFile(c.path), c.taken) << c.path;
}

// A set of paths plays the part of the folder, so the test touches no disk.
TEST(ChatAttachments, PasteNamesCountUpWithinOneSecond)
{
    std::set<std::string> existing;
    const auto exists = [&](const std::string &p) { return existing.count(p) > 0; };
    const std::string first = ChatPasteFilePath("/d", "20240115102030", exists);
    EXPECT_EQ(first, "/d/20240115102030_00.jpg");
    // Without this line the second call would return "_00" again, since the function creates
    // nothing itself.
    existing.insert(first);
    EXPECT_EQ(ChatPasteFilePath("/d", "20240115102030", exists), "/d/20240115102030_01.jpg");
}

// The cases lie around the limit: three stored pictures are all taken with nothing dropped, and a
// fourth is what sets the flag.
TEST(ChatAttachments, ResendTakesAtMostThreePictures)
{
    // Builds a stored message's list with numbered paths, so the order of the picked ones can be
    // checked.
    const auto pictures = [](int count) {
        std::vector<_MMS_DATA> list;
        for (int i = 0; i < count; ++i) {
            _MMS_DATA mms;
            mms.strPath = "/mms/" + std::to_string(i) + ".jpg";
            list.push_back(mms);
        }
        return list;
    };
    struct Case {
        int stored;
        size_t taken;
        bool dropped;
    } cases[] = {{0, 0, false}, {1, 1, false}, {3, 3, false}, {4, 3, true}, {7, 3, true}};
    for (const Case &c : cases) {
        const ChatResendPictures pick = PickResendPictures(pictures(c.stored));
        EXPECT_EQ(pick.paths.size(), c.taken) << c.stored;
        EXPECT_EQ(pick.bDropped, c.dropped) << c.stored;
        // front() on an empty vector is undefined, and the case with no stored pictures yields
        // one.
        if (!pick.paths.empty()) {
            // Shows that the pictures kept are counted from the front of the message, not from its
            // end.
            EXPECT_EQ(pick.paths.front(), "/mms/0.jpg");
        }
    }
}

// The cue text, spaces and an empty box all give no words. " 회의 " loses its outer spaces, and
// "Hello" keeps its capital letter, because the lower-case copy serves only the comparison with
// the cue.
TEST(ChatSearch, CueAndBlankSearchNothing)
{
    struct Case {
        const char *box;
        const char *words;
    } cases[] = {{"문자 내용 검색", ""}, {"   ", ""}, {"", ""}, {" 회의 ", "회의"}, {"Hello", "Hello"}};
    for (const Case &c : cases)
        EXPECT_EQ(ChatSearchWords(c.box), c.words) << c.box;
}

} // namespace
