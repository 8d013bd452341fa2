#pragma once

#include <QString>

// FFmpeg, loaded when it is first needed. The program itself is linked without it: FFmpeg and the libraries it
// pulls in would otherwise be loaded and relocated before the window could show. The export and the sound
// decoder call load() before anything else of FFmpeg; the program's forwarders (media/forwarders) find each
// function through symbol(). Builds linked with FFmpeg (the tests) find it loaded already. Thread-safe.
class FFmpegLibrary {
public:
    // Loads the libraries once and keeps FFmpeg's informational lines (meant for its own command-line tools)
    // out of the user's terminal. False with the reason when the libraries cannot be loaded.
    static bool load(QString* error = nullptr);
    // The address of one of FFmpeg's functions, loading the libraries first; null when they cannot be loaded
    // or do not have it.
    static void* symbol(const char* name);
};
