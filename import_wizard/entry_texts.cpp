#include "entry_texts.h"

void EntryTexts::Set(int field, std::string_view value)
{
    const uint32_t start = Start(field);
    const uint32_t length = m_ends[field] - start;
    // replace copies a value that views this buffer before it moves anything.
    m_buffer.replace(start, length, value.data(), value.size());
    const uint32_t newLength = static_cast<uint32_t>(value.size());
    for (int f = field; f < kEntryTextCount; ++f)
        m_ends[f] = m_ends[f] - length + newLength;
}
