/*
 * Exports the factory under an unmangled C name so the loader can find it by
 * kSoundOutputFactoryName; the caller owns the new output.
 */
#include "media/sink/SoundOutputModule.h"

#include "media/sink/AudioSinkOutput.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT AudioQueueOutput* peltraCreateSoundOutput(const QAudioFormat& format)
{
    return new AudioSinkOutput(format);
}

// A change to either signature fails the build here, not at load time.
static_assert(std::is_same_v<decltype(&peltraCreateSoundOutput), SoundOutputFactory>,
              "the loader calls the module's function through SoundOutputFactory");
