// Picture files the compose tests make at run time, hostile ones included,
// written piece by piece so that a large one is never held in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace test_pictures {

inline std::string Be16(int v)
{
    return {char((v >> 8) & 0xFF), char(v & 0xFF)};
}
inline std::string Be32(uint32_t v)
{
    return Be16(int(v >> 16)) + Be16(int(v & 0xFFFF));
}
inline std::string Le16(int v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
inline std::string Le32(uint32_t v)
{
    return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16));
}

using Emit = std::function<void(const std::string &)>;

inline void WriteProduced(const std::filesystem::path &path, const std::function<void(const Emit &)> &produce)
{
    std::ofstream out(path, std::ios::binary);
    produce([&out](const std::string &piece) { out.write(piece.data(), std::streamsize(piece.size())); });
}

// A PNG chunk as its header states it (length may lie); the CRC is not checked before the structure is.
inline std::string PngChunk(const std::string &type, const std::string &data, uint32_t length)
{
    return Be32(length) + type + data + Be32(0);
}

inline std::string PngIhdr(uint32_t w, uint32_t h)
{
    return PngChunk("IHDR", Be32(w) + Be32(h) + std::string{8, 2, 0, 0, 0}, 13);
}

// 86 bytes: a 1 x 1 PNG whose text chunk claims 2 GB.
inline void PngWithTextClaiming2Gb(const std::filesystem::path &path)
{
    WriteProduced(path, [](const Emit &emit) {
        emit(std::string("\x89PNG\r\n\x1A\n", 8) + PngIhdr(1, 1) + PngChunk("tEXt", std::string(41, 't'), 0x7FFFFFF0u));
    });
}

// A 1 x 1 GIF of a white pixel whose comment holds `commentBytes` bytes.
inline void GifWithComment(const std::filesystem::path &path, size_t commentBytes)
{
    WriteProduced(path, [commentBytes](const Emit &emit) {
        emit("GIF89a" + Le16(1) + Le16(1) + std::string{char(0x80), 0, 0} + std::string(3, '\0') +
             std::string(3, '\xFF'));
        emit(std::string("\x21\xFE", 2));
        const std::string block = char(255) + std::string(255, 'c');
        for (size_t left = commentBytes; left >= 255; left -= 255)
            emit(block);
        emit(std::string(1, '\0'));
        // Clear, index 1, end: the 3-bit codes 4, 1 and 5.
        emit("\x2C" + Le16(0) + Le16(0) + Le16(1) + Le16(1) + std::string(1, '\0') + std::string(1, 2) +
             std::string{2, char(0x4C), 0x01, 0} + "\x3B");
    });
}

} // namespace test_pictures
