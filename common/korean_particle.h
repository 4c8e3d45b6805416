// The particle a box puts after a name it is given (a book, a kind of data):
// Korean picks 을/이/은 after a syllable that ends in a consonant and 를/가/는
// after one that ends in a vowel, so a fixed "를" reads wrong after
// "개인주소록".
#pragma once

#include <string>
#include <string_view>

enum class KoreanParticle {
    EulReul, // 을 / 를
    IGa,     // 이 / 가
    EunNeun, // 은 / 는
};

// The name followed by its particle. The last letter read decides: a Hangul
// syllable by its final consonant, a digit by its Korean reading (영, 일,
// 삼, 육, 칠, 팔 end in a consonant; 이, 사, 오, 구 do not); closing quotes
// and brackets after it are passed over. A name that ends in anything else
// (a Latin letter, whose reading the program cannot know) takes both forms,
// "을(를)", as Korean forms write it.
std::string WithParticle(std::string_view name, KoreanParticle particle);
