// What the simulator ships, made at build time: a few seconds of tone as MP3
// (the audio of every recording) and a small PNG (the picture of every
// multimedia message).
#pragma once

#include <cstddef>

extern const unsigned char kHvsimToneMp3[];
extern const std::size_t kHvsimToneMp3Size;
extern const unsigned char kHvsimPicturePng[];
extern const std::size_t kHvsimPicturePngSize;
