#pragma once

#include <cstdint>

// A sound stream's data format, kept and copied as one unit: the rate, the sample encoding, and how frames
// group into packets (the unit the player reads and seeks by).
struct AudioStreamDescription {
    static constexpr uint32_t kLinearPCM = 0x6c70636d; // 'lpcm'
    static constexpr uint32_t kFlagSignedInteger = 1u << 2;
    static constexpr uint32_t kFlagPacked = 1u << 3;

    double sampleRate = 0;
    uint32_t formatID = 0;
    uint32_t formatFlags = 0;
    uint32_t bytesPerPacket = 0;
    uint32_t framesPerPacket = 0;
    uint32_t bytesPerFrame = 0;
    uint32_t channelsPerFrame = 0;
    uint32_t bitsPerChannel = 0;
    uint32_t reserved = 0;

    // Packed, interleaved signed 16-bit sound: one frame per packet.
    static AudioStreamDescription linearPCM16(double rate, uint32_t channels)
    {
        return {rate, kLinearPCM, kFlagSignedInteger | kFlagPacked, 2 * channels, 1, 2 * channels, channels, 16, 0};
    }
};
static_assert(sizeof(AudioStreamDescription) == 40);
