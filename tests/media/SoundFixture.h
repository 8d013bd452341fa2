#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Sound files written by the tests themselves through libavformat: 16-bit PCM in WAV, AIFF or CAF.
class SoundFixture {
public:
    // `container` is "wav", "aiff" or "caf"; `samples` interleaved. False when the file cannot be written.
    static bool writePcm(const QString& path, const char* container, int channels, int rate,
                         const std::vector<int16_t>& samples);
    // A 440 Hz tone at half scale for `toneSeconds`, then silence up to `totalSeconds`, on every channel.
    static std::vector<int16_t> tone(int channels, int rate, double toneSeconds, double totalSeconds);
    // Sample i of channel c is rampValue(i, c): every sample distinct within a few seconds.
    static std::vector<int16_t> ramp(int channels, int frames);
    static int16_t rampValue(int frame, int channel)
    {
        return static_cast<int16_t>(((frame * 7 + channel * 3001) % 60000) - 30000);
    }
};
