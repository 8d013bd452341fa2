#pragma once

#include <QString>

#include <sys/types.h>

// A private X server for the suites that need a real display (OpenGL through Mesa's software renderer):
// Xvfb on the first free display number, ended with this object, and also when the test process dies.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server and points DISPLAY and Qt's platform at it; false (with errorString) when Xvfb
    // cannot be run or does not come up within `timeoutMs`.
    bool start(int timeoutMs = 30000);
    QString display() const { return m_display; }
    QString errorString() const { return m_error; }

private:
    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};
