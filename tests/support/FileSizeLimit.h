#pragma once

#include <QtGlobal>

#include <sys/resource.h>

#include <csignal>

// While it lives, no file of this process may grow past `bytes`: a write beyond fails with EFBIG (SIGXFSZ is
// ignored), as on a full disk, and that holds for root too, which file permissions do not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
