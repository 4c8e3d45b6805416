// Integers as picture files store them, two or four bytes in either order,
// read byte by byte so that no offset needs to be aligned. The caller makes
// sure the bytes are there. No wx here.
#pragma once

#include <cstdint>

namespace byte_order {

inline std::uint32_t Be16(const unsigned char *p)
{
    return (std::uint32_t{p[0]} << 8) | p[1];
}
inline std::uint32_t Be32(const unsigned char *p)
{
    return (Be16(p) << 16) | Be16(p + 2);
}
inline std::uint32_t Le16(const unsigned char *p)
{
    return (std::uint32_t{p[1]} << 8) | p[0];
}
inline std::uint32_t Le32(const unsigned char *p)
{
    return (Le16(p + 2) << 16) | Le16(p);
}

} // namespace byte_order
