#pragma once

#include <ioapi.h>

class QIODevice;

// Lets minizip read and write through a QIODevice instead of a C stream: the writer goes through AtomicFile
// (so a failed save never touches the old file) and the extractor can read from any device, memory included.
// The device is opened and closed by its owner; minizip only moves, reads and writes.
class ZipDeviceIo {
public:
    static zlib_filefunc64_def functions(QIODevice* device);
};
