/*
 * Sends pointer and keyboard events through XTest on a display connection that the object owns
 * from construction to destruction. Each call flushes, so the event reaches the server at once
 * rather than waiting in Xlib's output buffer. click moves, presses and releases button 1 with
 * short pauses between the steps.
 */
#include "TestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

TestPointer::TestPointer() : m_display(XOpenDisplay(nullptr)) {}

TestPointer::~TestPointer()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void TestPointer::moveTo(QPointF point)
{
    // Screen -1 means the current screen; the coordinates are rounded to whole pixels.
    XTestFakeMotionEvent(m_display, -1, qRound(point.x()), qRound(point.y()), CurrentTime);
    XFlush(m_display);
}

void TestPointer::button(bool press)
{
    XTestFakeButtonEvent(m_display, 1, press ? True : False, CurrentTime);
    XFlush(m_display);
}

void TestPointer::click(QPointF point)
{
    moveTo(point);
    pause(30);
    button(true);
    pause(40);
    button(false);
}

void TestPointer::key(unsigned long symbol, bool control)
{
    const KeyCode code = XKeysymToKeycode(m_display, symbol);
    const KeyCode ctrl = XKeysymToKeycode(m_display, XK_Control_L);
    // Control goes down before the key and comes up after it, so the program sees the key with the
    // modifier held.
    if (control)
        XTestFakeKeyEvent(m_display, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(m_display, ctrl, False, CurrentTime);
    XFlush(m_display);
}

void TestPointer::pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
