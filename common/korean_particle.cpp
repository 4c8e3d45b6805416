#include "korean_particle.h"

#include <optional>

namespace {

constexpr char32_t kFirstSyllable = 0xAC00; // 가
constexpr char32_t kLastSyllable = 0xD7A3;  // 힣
constexpr char32_t kFinalsPerSyllable = 28;

// The code point that ends text[0, end) and where it starts; nothing when
// the bytes there are no UTF-8 character.
std::optional<char32_t> LastCodePoint(std::string_view text, size_t &end)
{
    size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80 && end - start < 3)
        --start;
    if (start == 0)
        return std::nullopt;
    --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    const size_t length = end - start;
    char32_t cp = 0;
    if (lead < 0x80 && length == 1)
        cp = lead;
    else if ((lead & 0xE0) == 0xC0 && length == 2)
        cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0 && length == 3)
        cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0 && length == 4)
        cp = lead & 0x07;
    else
        return std::nullopt;
    for (size_t i = start + 1; i < end; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    end = start;
    return cp;
}

// Marks that close a name and are not read.
bool IsClosingMark(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\'':
    case U'"':
    case U')':
    case U']':
    case U'}':
    case U'>':
    case U'\u2019': // ’
    case U'\u201D': // ”
    case U'\u300B': // 》
    case U'\u300D': // 」
    case U'\u300F': // 』
    case U'\uFF09': // ）
        return true;
    default:
        return false;
    }
}

// Whether the name's last letter, as read, ends in a consonant; nothing
// when the program cannot tell.
std::optional<bool> EndsInConsonant(std::string_view name)
{
    size_t end = name.size();
    while (end > 0) {
        const std::optional<char32_t> c = LastCodePoint(name, end);
        if (!c)
            return std::nullopt;
        if (IsClosingMark(*c))
            continue;
        if (*c >= kFirstSyllable && *c <= kLastSyllable)
            return (*c - kFirstSyllable) % kFinalsPerSyllable != 0;
        if (*c >= U'0' && *c <= U'9') {
            // 영 일 이 삼 사 오 육 칠 팔 구; 10, 100, 1000 and 10000 (십, 백,
            // 천, 만) end in one as well, as 영 does.
            static constexpr bool kConsonant[] = {true, true, false, true, false, false, true, true, true, false};
            return kConsonant[*c - U'0'];
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::string WithParticle(std::string_view name, KoreanParticle particle)
{
    const char *afterConsonant = particle == KoreanParticle::EulReul ? "을"
                                 : particle == KoreanParticle::IGa  ? "이"
                                                                    : "은";
    const char *afterVowel = particle == KoreanParticle::EulReul ? "를"
                             : particle == KoreanParticle::IGa  ? "가"
                                                                : "는";
    std::string out(name);
    const std::optional<bool> consonant = EndsInConsonant(name);
    if (!consonant)
        out += std::string(afterConsonant) + "(" + afterVowel + ")";
    else
        out += *consonant ? afterConsonant : afterVowel;
    return out;
}
