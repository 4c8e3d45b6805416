/*
 * Holds the toolkit's English texts with their Korean and turns such a list into the bytes of a
 * gettext message file. MessageCatalogue sorts the pairs and writes a header, two tables of
 * lengths and offsets, and then the strings. The offsets are worked out before the parts are
 * joined, so the table sizes and the order of joining must agree.
 */
#include "toolkit_texts_ko.h"

#include <algorithm>
#include <cstdint>

// Built on the first call and shared by later ones; the views point at string literals, so they
// stay valid for the whole run.
const std::vector<std::pair<std::string_view, std::string_view>> &KoreanToolkitTexts()
{
    // Mnemonics as GTK's Korean texts write them: the letter in brackets.
    static const std::vector<std::pair<std::string_view, std::string_view>> texts = {
        // The file window's own message and the boxes' titles.
        {"Please choose an existing file.", "있는 파일을 선택하십시오."},
        {"Error", "오류"},
        {"Question", "질문"},
        {"Confirm", "확인"},
        {"Choose a file", "파일 선택"},
        {"All files (*)|*", "모든 파일 (*)|*"},
        {"All files (%s)|%s", "모든 파일 (%s)|%s"},
        {"Show &hidden files", "숨김 파일 보기(&H)"},
        // The progress window.
        {"Elapsed time:", "지난 시간:"},
        {"Estimated time:", "예상 시간:"},
        {"Remaining time:", "남은 시간:"},
        {"Unknown", "알 수 없음"},
        {"Skip", "건너뛰기"},
        {"&Skip", "건너뛰기(&S)"},
        {"Done", "완료"},
        {"&Details", "자세히(&D)"},
        {"&Log", "기록(&L)"},
        // Stock buttons and menu entries.
        {"&About", "정보(&A)"},
        {"&Apply", "적용(&A)"},
        {"&Back", "뒤로(&B)"},
        {"&Cancel", "취소(&C)"},
        {"&Clear", "지우기(&C)"},
        {"&Close", "닫기(&C)"},
        {"Cl&ose", "닫기(&O)"},
        {"&Copy", "복사(&C)"},
        {"&Copy URL", "URL 복사(&C)"},
        {"Cu&t", "잘라내기(&T)"},
        {"&Delete", "삭제(&D)"},
        {"&Down", "아래로(&D)"},
        {"&Edit", "편집(&E)"},
        {"&File", "파일(&F)"},
        {"&Finish", "마침(&F)"},
        {"&First", "처음(&F)"},
        {"&Forward", "앞으로(&F)"},
        {"&Help", "도움말(&H)"},
        {"&Home", "홈(&H)"},
        {"&Info", "정보(&I)"},
        {"&Last", "마지막(&L)"},
        {"&Move", "이동(&M)"},
        {"&New", "새로 만들기(&N)"},
        {"&Next", "다음(&N)"},
        {"&Next >", "다음(&N) >"},
        {"< &Back", "< 뒤로(&B)"},
        {"&No", "아니오(&N)"},
        {"&OK", "확인(&O)"},
        {"&Open...", "열기(&O)..."},
        {"&Paste", "붙여넣기(&P)"},
        {"&Preferences", "환경 설정(&P)"},
        {"&Previous", "이전(&P)"},
        {"&Print...", "인쇄(&P)..."},
        {"&Properties", "속성(&P)"},
        {"&Quit", "끝내기(&Q)"},
        {"&Redo", "다시 실행(&R)"},
        {"&Replace", "바꾸기(&R)"},
        {"&Restore", "복원(&R)"},
        {"&Save", "저장(&S)"},
        {"Save &As...", "다른 이름으로 저장(&A)..."},
        {"Select &All", "모두 선택(&A)"},
        {"&Size", "크기(&S)"},
        {"&Stop", "중지(&S)"},
        {"&Undo", "실행 취소(&U)"},
        {"&Up", "위로(&U)"},
        {"&Yes", "예(&Y)"},
        {"Ma&ximize", "최대화(&X)"},
        {"Mi&nimize", "최소화(&N)"},
        // The same without mnemonics.
        {"Add", "추가"},
        {"Cancel", "취소"},
        {"Close", "닫기"},
        {"Copy", "복사"},
        {"Cut", "잘라내기"},
        {"Delete", "삭제"},
        {"Down", "아래로"},
        {"File", "파일"},
        {"Find", "찾기"},
        {"Help", "도움말"},
        {"Home", "홈"},
        {"No", "아니오"},
        {"OK", "확인"},
        {"Paste", "붙여넣기"},
        {"Print", "인쇄"},
        {"Redo", "다시 실행"},
        {"Refresh", "새로 고침"},
        {"Remove", "제거"},
        {"Replace", "바꾸기"},
        {"Save", "저장"},
        {"Save As", "다른 이름으로 저장"},
        {"Search", "검색"},
        {"Select All", "모두 선택"},
        {"Undo", "실행 취소"},
        {"Up", "위로"},
        {"Yes", "예"},
    };
    return texts;
}

namespace {

// Lowest byte first: 28 goes out as 1C 00 00 00.
void PutWord(std::string &out, uint32_t value)
{
    // Little-endian, as the magic number written first tells the reader.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string MessageCatalogue(const std::vector<std::pair<std::string_view, std::string_view>> &texts)
{
    // The header (the empty original) names the texts' encoding; the rest in
    // the order of their originals, as gettext writes them.
    std::vector<std::pair<std::string_view, std::string_view>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"}};
    // Only views are copied, so the caller's strings must last until this call returns.
    entries.insert(entries.end(), texts.begin(), texts.end());
    // Readers may search the originals by halves, which needs them in byte order. The empty
    // original sorts first, which puts the header entry at index 0. Duplicate originals are not
    // merged.
    std::sort(entries.begin(), entries.end());

    const auto count = static_cast<uint32_t>(entries.size());
    // Seven header words of four bytes each; a word added to the header below must change this
    // too.
    const uint32_t originalsTable = 28;
    // An entry takes eight bytes in each table, a length and an offset. With one text besides the
    // header, count is 2, the translations' table starts at 28 + 16 = 44 and the strings at 60.
    const uint32_t translationsTable = originalsTable + 8 * count;
    uint32_t next = translationsTable + 8 * count;
    std::string tables;
    std::string strings;
    // All originals go first, then all translations, in the same sorted order, so that one index
    // finds a text in both tables.
    for (const bool translated : {false, true}) {
        for (const auto &[original, translation] : entries) {
            const std::string_view text = translated ? translation : original;
            // The length leaves out the closing zero byte, but next steps over it. With the single
            // text "No", the empty original sits at 60, "No" at 61 with length 2, and the header's
            // translation at 64.
            PutWord(tables, static_cast<uint32_t>(text.size()));
            PutWord(tables, next);
            strings.append(text);
            strings.push_back('\0');
            next += static_cast<uint32_t>(text.size()) + 1;
        }
    }
    std::string out;
    PutWord(out, 0x950412DE); // magic
    PutWord(out, 0);          // revision
    PutWord(out, count);
    PutWord(out, originalsTable);
    PutWord(out, translationsTable);
    PutWord(out, 0); // no hash table
    // Where a hash table would start: next has by now reached the end of the strings.
    PutWord(out, next);
    // The offsets count from the start of the header, so the three parts must be joined in this
    // order.
    return out + tables + strings;
}
