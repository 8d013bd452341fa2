#pragma once

#include <QByteArray>
#include <functional>

// Where the environment names no session bus, the bus library launches one itself the first time anything
// asks for it: a helper program found on the PATH, whose answer it waits for. The first to ask is the
// accessibility bridge, on the main thread, while the window is built, and a worker asking ahead only moves
// the wait (Qt makes every caller queue behind the one connection being made): where the helper hangs, the
// window never shows and the program never ends. Such a start goes on without a bus instead, which no
// screen reader could have reached either.
namespace SessionBusChoice {

// How the program starts: with the bus the environment names, or with none.
enum class Choice { NamedBus, NoBus };

// What a start does in an environment: a bus is named by DBUS_SESSION_BUS_ADDRESS, or by the per-user socket
// the bus library looks for ("bus" in XDG_RUNTIME_DIR) when `socketExists` says it is there.
Choice choose(const std::function<QByteArray(const char*)>& variable,
              const std::function<bool(const QByteArray& path)>& socketExists);

// Before the application object and any worker: with no bus named, names one the bus library refuses at
// once ("disabled:"), so that nothing launches one. Answers the choice made.
Choice apply();

}  // namespace SessionBusChoice
