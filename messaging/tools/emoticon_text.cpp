/*
 * Builds the address and the reading script for the emoticon page, and turns the text read there
 * into message text. The cleaning has a fixed order: filter the bytes, cut to the limit, then
 * expand the line breaks.
 */
#include "emoticon_text.h"

#include "cp949.h"
#include "my_lms_msg.h"
#include "text_util.h"

std::string EmoticonPageUrl(const std::string &strAuthority)
{
    return "http://" + strAuthority + kEmoticonPagePath;
}

std::string EmoticonReadScript()
{
    return std::string("(function(){var e=document.getElementById('") + kEmoticonTextElement +
           "');if(!e)return '';return String((e.tagName==='TEXTAREA'||e.tagName==='INPUT')?e.value:"
           "(e.textContent||''));})()";
}

namespace {

// Length of the valid UTF-8 sequence at i; 0 when it is not one.
size_t Utf8SequenceLength(const std::string &s, size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // Checked before the loop below, which would otherwise read past the end when the text stops
    // in the middle of a character.
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

} // namespace

std::string EmoticonPickText(const std::string &strPageText)
{
    std::string lf;
    lf.reserve(strPageText.size());
    for (size_t i = 0; i < strPageText.size();) {
        const size_t n = Utf8SequenceLength(strPageText, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(strPageText[i]);
        // CR is dropped as well, so CR LF shrinks to LF here and a lone CR leaves no break.
        if (n == 1 && (c < 0x20 || c == 0x7F) && c != '\n' && c != '\t') {
            i += n;
            continue;
        }
        lf.append(strPageText, i, n);
        i += n;
    }
    // Cut while a break is still a single LF: the CRs added afterwards do not count towards the
    // 2000 bytes.
    return CrLfLineBreaks(Cp949Cut(lf, kMyLmsMsgMaxBytes));
}
