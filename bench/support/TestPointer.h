#pragma once

#include <QPointF>

// Xlib's display, without its macros in every file that drives the program.
struct _XDisplay;

// A mouse and a keyboard through the X server's test extension, on a connection of their own to the display
// named by DISPLAY: the program receives them as a person's.
class TestPointer {
public:
    TestPointer();
    ~TestPointer();
    TestPointer(const TestPointer&) = delete;
    TestPointer& operator=(const TestPointer&) = delete;

    void moveTo(QPointF point);
    void button(bool press);
    void click(QPointF point);
    // Types the key of an X keysym, with Control held when asked.
    void key(unsigned long symbol, bool control = false);
    static void pause(int milliseconds);

private:
    _XDisplay* m_display;
};
