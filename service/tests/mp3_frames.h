// Checks that bytes are an MPEG audio layer III stream: frame after frame,
// each header valid and each frame whole, up to the last byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The number of frames; 0 when the bytes are not such a stream.
inline int CountMp3Frames(const std::vector<uint8_t> &bytes)
{
    static const int kBitrateV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kBitrateV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kRate[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    std::size_t pos = 0;
    int frames = 0;
    while (pos < bytes.size()) {
        if (pos + 4 > bytes.size() || bytes[pos] != 0xFF || (bytes[pos + 1] & 0xE0) != 0xE0)
            return 0;
        const int version = (bytes[pos + 1] >> 3) & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const int layer = (bytes[pos + 1] >> 1) & 3;   // 1: layer III
        const int bitrateIndex = bytes[pos + 2] >> 4;
        const int rateIndex = (bytes[pos + 2] >> 2) & 3;
        const int padding = (bytes[pos + 2] >> 1) & 1;
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
            return 0;
        const bool v1 = version == 3;
        const int rate = kRate[v1 ? 0 : version == 2 ? 1 : 2][rateIndex];
        const int bitrate = (v1 ? kBitrateV1 : kBitrateV2)[bitrateIndex] * 1000;
        const std::size_t length = static_cast<std::size_t>((v1 ? 144 : 72) * bitrate / rate + padding);
        if (pos + length > bytes.size())
            return 0;
        pos += length;
        ++frames;
    }
    return frames;
}
