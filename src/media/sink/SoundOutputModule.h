#pragma once

class AudioQueueOutput;
class QAudioFormat;

// What the sound output module (built from this folder) offers the program that loads it: one function that
// makes the default output for a format, which the caller owns.
using SoundOutputFactory = AudioQueueOutput* (*)(const QAudioFormat& format);
inline constexpr char kSoundOutputModule[] = "libpeltra_sound_output.so";
inline constexpr char kSoundOutputFactoryName[] = "peltraCreateSoundOutput";
