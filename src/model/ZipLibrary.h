#pragma once

#include <QString>

// libzip, loaded when a project file is first read. The program itself is linked without it: libzip and the
// compression and crypto libraries under it would otherwise be loaded and relocated before the window could
// show, which needs no archive. The archive reader calls load() before anything else of libzip; the
// program's forwarders (model/forwarders) find each function through symbol(). Builds linked with libzip
// (the tests) find it loaded already. Thread-safe.
class ZipLibrary {
public:
    // Loads the library once; false with the reason when it cannot be loaded.
    static bool load(QString* error = nullptr);
    // The address of one of libzip's functions, loading the library first; null when it cannot be loaded or
    // does not have it.
    static void* symbol(const char* name);
};
