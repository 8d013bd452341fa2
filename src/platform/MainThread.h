#pragma once

#include <QObject>

#include <functional>

// Hand-offs to the GUI thread.
class MainThread {
public:
    static bool isMainThread();
    // Runs `fn` on the main thread: at once when called there, queued otherwise.
    static void runOnMain(std::function<void()> fn);
    // Runs `fn` on the main thread and waits for it; runs at once when called there. Never call it from a
    // thread the main thread is itself waiting for.
    static void runOnMainAndWait(const std::function<void()>& fn);
    // Runs `fn` on `context`'s thread after `seconds`, unless the context is destroyed first. Callable from
    // any thread; a null context means the main thread.
    static void runAfter(double seconds, QObject* context, std::function<void()> fn);
};
