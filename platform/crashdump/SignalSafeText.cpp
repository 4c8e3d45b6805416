/*
 * Builds text one character at a time in a fixed buffer. All the adding methods end in AddChar,
 * which alone checks the room left and keeps the NUL in place, so the text can be read after each
 * call.
 */
#include "SignalSafeText.h"

namespace crashdump {

SignalSafeText::SignalSafeText(char *buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity)
{
    Clear();
}

void SignalSafeText::Clear()
{
    m_size = 0;
    // With no room even for the NUL, the text counts as cut from the start.
    m_bOverflowed = m_capacity == 0;
    if (m_capacity > 0)
        m_buffer[0] = '\0';
}

SignalSafeText &SignalSafeText::AddChar(char c)
{
    // One byte stays reserved for the NUL: a capacity of 6 takes 5 characters.
    if (m_size + 1 >= m_capacity) {
        m_bOverflowed = true;
        return *this;
    }
    m_buffer[m_size++] = c;
    m_buffer[m_size] = '\0';
    return *this;
}

SignalSafeText &SignalSafeText::Add(const char *text)
{
    for (; text && *text; ++text)
        AddChar(*text);
    return *this;
}

SignalSafeText &SignalSafeText::AddPadded(long long value, int width)
{
    // Digits of the magnitude, taken as unsigned so the lowest value works too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        AddChar('-');
    // The sign is not counted in the width: -5 at width 3 gives "-005".
    for (int pad = count; pad < width; ++pad)
        AddChar('0');
    while (count > 0)
        AddChar(digits[--count]);
    return *this;
}

SignalSafeText &SignalSafeText::AddDecimal(long long value)
{
    return AddPadded(value, 1);
}

SignalSafeText &SignalSafeText::AddHex(std::uintptr_t value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    Add("0x");
    for (int shift = static_cast<int>(sizeof value * 8) - 4; shift >= 0; shift -= 4)
        AddChar(kHex[(value >> shift) & 0xF]);
    return *this;
}

} // namespace crashdump
