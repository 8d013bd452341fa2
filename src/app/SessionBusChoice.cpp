#include "app/SessionBusChoice.h"

#include <QtGlobal>

#include <sys/stat.h>

namespace SessionBusChoice {

namespace {

// An address of no transport: the bus library answers it with an error at once, opening nothing.
const char* const kNoBusAddress = "disabled:";

bool isSocket(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

Choice choose(const std::function<QByteArray(const char*)>& variable,
              const std::function<bool(const QByteArray& path)>& socketExists)
{
    if (!variable("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        return Choice::NamedBus;
    const QByteArray runtime = variable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && socketExists(runtime + "/bus"))
        return Choice::NamedBus;
    return Choice::NoBus;
}

Choice apply()
{
    const Choice choice = choose([](const char* name) { return qgetenv(name); }, isSocket);
    if (choice == Choice::NoBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress);
    return choice;
}

}  // namespace SessionBusChoice
