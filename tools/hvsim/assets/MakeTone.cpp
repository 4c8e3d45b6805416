// Writes a WAV file of a plain tone (mono, 16-bit, 8 kHz) for the
// simulator's recordings, which lame turns into MP3 at build time.
//   hvsim_make_tone OUT.wav SECONDS
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

void Put16(std::ofstream &out, uint16_t v)
{
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.wav SECONDS\n", argv[0]);
        return 2;
    }
    constexpr uint32_t kRate = 8000;
    constexpr double kPi = 3.14159265358979323846;
    const int seconds = std::atoi(argv[2]);
    if (seconds < 1 || seconds > 600)
        return 2;
    const uint32_t samples = kRate * static_cast<uint32_t>(seconds);
    std::ofstream out(argv[1], std::ios::binary);
    out.write("RIFF", 4);
    Put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // 440 Hz, half a second on and a quarter off, so it sounds like a line.
        const bool on = (i % (kRate * 3 / 4)) < kRate / 2;
        const double v = on ? 0.3 * std::sin(2 * kPi * 440.0 * i / kRate) : 0.0;
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    }
    return out ? 0 : 1;
}
