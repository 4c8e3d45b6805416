/*
 * Checks the steps of saving a transcript as a text file: whether the save is refused, which
 * folder and file name it gets, and what the text holds. Two helpers build the transcript lines
 * and the window's fields, so a case states little more than the call kind, the title and the
 * lines. Kind 2 is an outgoing call and kind 1 an incoming one, which decides who comes first as
 * the caller and which line type is the user's.
 */
#include "ai_script_text.h"

#include <gtest/gtest.h>

namespace {

CScriptTbDataList Lines(const std::vector<std::pair<int, std::string>> &lines)
{
    CScriptTbDataList list;
    int i = 0;
    for (const auto &[type, text] : lines) {
        CScriptTbData line;
        line.m_nScriptNo = i++;
        line.m_nType = type;
        line.m_strScript = text;
        list.AddTail_Copy(&line);
    }
    return list;
}

AIScriptWindowFields Fields(int nCallKind, const std::string &title)
{
    AIScriptWindowFields f;
    f.nCallKind = nCallKind;
    f.strTitle = title;
    f.strUserPhone = "02-1234-5678";
    f.strPeerPhone = "010-9876-5432";
    f.strCallTime = "2026-12-13 10:20:30";
    f.nIndex = 1;
    return f;
}

} // namespace

TEST(ScriptSaveTest, RefusalsComeInTheirOrder)
{
    struct Case {
        int permission, result;
        std::string message;
        bool error;
    };
    // The permission is looked at before the result: permission 1 gives the same text for 200 and
    // 201, and it is not marked as an error.
    const Case cases[] = {
        {1, 200, "레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.", false},
        {1, 201, "레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.", false},
        {2, 200, "", false},
        {3, 201, "텍스트로 변환되지 않았습니다.\n변환 후 다시 시도해주시기 바랍니다.", true},
        {2, 301, "다운로드 권한이 없습니다.\n관리자에게 문의해주시기 바랍니다.", true},
        {2, -1, "다운로드 중 오류가 발생하였습니다.(-1)", true},
    };
    for (const Case &c : cases) {
        const ScriptSaveRefusal r = CheckScriptSave(c.permission, c.result);
        EXPECT_EQ(r.message, c.message) << c.permission << "/" << c.result;
        EXPECT_EQ(r.bError, c.error) << c.permission << "/" << c.result;
    }
}

TEST(ScriptSaveTest, FolderFallsBackInOrder)
{
    // The first folder that is not empty wins and ends in exactly one slash, whether it came with
    // one or not.
    EXPECT_EQ(ScriptSaveFolder("/home/u/saved", "/home/u/Documents", "/home/u/Desktop"), "/home/u/saved/");
    EXPECT_EQ(ScriptSaveFolder("", "/home/u/Documents/", "/home/u/Desktop"), "/home/u/Documents/");
    EXPECT_EQ(ScriptSaveFolder("", "", "/home/u/Desktop"), "/home/u/Desktop/");
    EXPECT_EQ(ScriptSaveFolder("", "", ""), "/");
}

TEST(ScriptSaveTest, FileNameOrdersCallerAndCalleeAndStaysInTheFolder)
{
    EXPECT_EQ(ScriptSaveFileName(Fields(2, "")), "2026-12-13_102030_02-1234-5678_010-9876-5432-1.txt");
    EXPECT_EQ(ScriptSaveFileName(Fields(1, "")), "2026-12-13_102030_010-9876-5432_02-1234-5678-1.txt");
    // Slashes and the line break each become an underscore while dots stay, so no folder part is
    // left. The second underscore before 02 is the separator.
    AIScriptWindowFields hostile = Fields(1, "");
    hostile.strPeerPhone = "../../x\n";
    EXPECT_EQ(ScriptSaveFileName(hostile), "2026-12-13_102030_.._.._x__02-1234-5678-1.txt");
}

TEST(ScriptSaveTest, TextHasHeaderSpeakersAndLineBreaks)
{
    const std::string header = "발신번호 : 02-1234-5678\r\n수신번호 : 홍길동\r\n통화일시 : 2026-12-13 10:20:30\r\n" +
                               std::string(60, '-') + "\r\n";
    // Outgoing: the user is type 2; the title names the other party.
    EXPECT_EQ(ScriptSaveText(Fields(2, "홍길동"), Lines({{2, "안녕하세요"}, {2, "둘째\n줄"}, {4, "네"}, {2, "끝"}})),
              header + "\r\n나 : 안녕하세요\r\n나 : 둘째\r\n줄\r\n\r\n홍길동 : 네\r\n\r\n나 : 끝\r\n");
    // Incoming without a title: the user is type 4, the peer number names the caller.
    EXPECT_EQ(ScriptSaveText(Fields(1, ""), Lines({{2, "여보세요"}, {4, "네"}})),
              "발신번호 : 010-9876-5432\r\n수신번호 : 02-1234-5678\r\n통화일시 : 2026-12-13 10:20:30\r\n" +
                  std::string(60, '-') + "\r\n\r\n010-9876-5432 : 여보세요\r\n\r\n나 : 네\r\n");
    // A memo of an incoming call counts type 2 as the user's.
    AIScriptWindowFields memo = Fields(1, "");
    // Without the memo flag, type 2 of an incoming call would be the other party.
    memo.bAiMemo = 1;
    const std::string text = ScriptSaveText(memo, Lines({{2, "메모"}}));
    EXPECT_NE(text.find("\r\n나 : 메모\r\n"), std::string::npos);
}
