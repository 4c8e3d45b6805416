// Text put together in a buffer the caller owns, without allocating or
// calling anything that is unsafe inside a signal handler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crashdump {

class SignalSafeText {
public:
    // The buffer holds capacity bytes, the terminating NUL included.
    SignalSafeText(char *buffer, std::size_t capacity);

    SignalSafeText &Add(const char *text);
    SignalSafeText &AddChar(char c);
    SignalSafeText &AddDecimal(long long value);
    // Decimal, padded with zeros to at least width digits.
    SignalSafeText &AddPadded(long long value, int width);
    // "0x" and 16 hexadecimal digits.
    SignalSafeText &AddHex(std::uintptr_t value);

    const char *c_str() const { return m_buffer; }
    std::size_t size() const { return m_size; }
    // True when something did not fit and the text was cut.
    bool Overflowed() const { return m_bOverflowed; }
    void Clear();

private:
    char *m_buffer;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    bool m_bOverflowed = false;
};

} // namespace crashdump
