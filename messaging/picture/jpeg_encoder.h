// Encodes a picture as JPEG in memory. No wx here.
#pragma once

#include "picture_shrinker.h"

#include <optional>
#include <string>

// The JPEG of the picture at a quality from 0 to 100, with the encoder's
// usual settings; nullopt when the encoder failed.
std::optional<std::string> EncodeJpeg(const RgbPicture &picture, int quality);
