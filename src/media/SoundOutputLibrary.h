#pragma once

#include "media/AudioQueueOutput.h"

#include <QString>

#include <memory>

// The system's sound output, loaded when a sound is first played. Qt Multimedia and the sound server's
// libraries it pulls in were a third of the libraries loaded and relocated before the window could show,
// for a player the first frame never needs: the output lives in a module of its own (media/sink) beside
// the program. Thread-safe; the module is loaded once a run and stays.
class SoundOutputLibrary {
public:
    // The default sound output for `format`; null when the module cannot be loaded, with the reason in
    // `error` when given.
    static std::unique_ptr<AudioQueueOutput> createOutput(const QAudioFormat& format, QString* error = nullptr);
    // Where the module is looked for: beside the program's own folder, as it is built and installed.
    static QString modulePath();
};
