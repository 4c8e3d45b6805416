/*
 * Checks which form of a Korean particle WithParticle appends to a name. One table pairs a name
 * and a particle kind with the whole expected text, so a changed name fails as well as a wrong
 * particle. The rows share no state, so their order is free.
 */
#include "korean_particle.h"

#include <gtest/gtest.h>

namespace {

TEST(KoreanParticle, FollowsTheLastLetterAsItIsRead)
{
    struct Case {
        const char *name;
        KoreanParticle particle;
        const char *expected;
    };
    // Unicode orders Hangul syllables from U+AC00 in blocks of 28, the first of each block having
    // no final consonant: 가 is at offset 0 and takes 를, 힣 is at offset 11171, remainder 27, and
    // takes 을.
    const Case cases[] = {
        // A syllable with and without a final consonant.
        {"개인주소록", KoreanParticle::EulReul, "개인주소록을"},
        {"공유주소록", KoreanParticle::EulReul, "공유주소록을"},
        {"Todo메모", KoreanParticle::EulReul, "Todo메모를"},
        {"통화내역", KoreanParticle::IGa, "통화내역이"},
        {"주소록 가져오기", KoreanParticle::IGa, "주소록 가져오기가"},
        {"공유주소록", KoreanParticle::EunNeun, "공유주소록은"},
        {"회사", KoreanParticle::EunNeun, "회사는"},
        {"가", KoreanParticle::EulReul, "가를"},
        {"힣", KoreanParticle::EulReul, "힣을"},
        // Digits by their Korean reading.
        {"회선 1", KoreanParticle::EunNeun, "회선 1은"},
        {"회선 2", KoreanParticle::EunNeun, "회선 2는"},
        {"3", KoreanParticle::IGa, "3이"},
        {"4", KoreanParticle::IGa, "4가"},
        {"5", KoreanParticle::EulReul, "5를"},
        {"16", KoreanParticle::EulReul, "16을"},
        {"17", KoreanParticle::EulReul, "17을"},
        {"18", KoreanParticle::EulReul, "18을"},
        {"19", KoreanParticle::EulReul, "19를"},
        {"10", KoreanParticle::EulReul, "10을"},
        // Closing quotes and brackets are passed over.
        {"'개인주소록'", KoreanParticle::EulReul, "'개인주소록'을"},
        {"\"메모\"", KoreanParticle::EulReul, "\"메모\"를"},
        {"번호(02)", KoreanParticle::IGa, "번호(02)가"},
        {"「주소록」", KoreanParticle::EunNeun, "「주소록」은"},
        // What the program cannot read takes both forms.
        {"Excel", KoreanParticle::EulReul, "Excel을(를)"},
        {"x.xlsx", KoreanParticle::IGa, "x.xlsx이(가)"},
        {"", KoreanParticle::EunNeun, "은(는)"},
        {"''", KoreanParticle::EulReul, "''을(를)"},
        {"ㅋ", KoreanParticle::EulReul, "ㅋ을(를)"},
        {"\xEC\x9A", KoreanParticle::EulReul, "\xEC\x9A을(를)"}, // a cut character
    };
    // EXPECT_EQ lets the remaining rows run after a failure; the streamed name tells which row
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(WithParticle(c.name, c.particle), c.expected) << c.name;
}

} // namespace
