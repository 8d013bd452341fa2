/*
 * Loads the network module once, under a mutex, and keeps its function table or the reason it
 * failed; later calls answer from that until setModulePath resets it.
 */
#include "platform/NetworkLibrary.h"

#include "platform/net/NetworkModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>

namespace {

struct Loaded {
    QMutex mutex;
    QString path;
    bool tried = false;
    const NetworkModuleFunctions* functions = nullptr;
    QString error;
};

Loaded& loaded()
{
    static Loaded state;
    return state;
}

}  // namespace

const NetworkModuleFunctions* NetworkLibrary::functions(QString* error)
{
    Loaded& state = loaded();
    const QMutexLocker lock(&state.mutex);
    if (!state.tried) {
        // Set before loading, so a failed load is not tried again on each call; only setModulePath
        // clears it.
        state.tried = true;
        // The QLibrary going out of scope does not unload the module, so the returned table stays
        // usable.
        QLibrary module(state.path.isEmpty() ? modulePath() : state.path);
        const auto entry = module.load() ? reinterpret_cast<NetworkModuleEntry>(module.resolve(kNetworkModuleEntryName))
                                         : nullptr;
        // A missing entry symbol, or an entry that returns null, counts as a failure with
        // QLibrary's error string as the reason.
        state.functions = entry ? entry() : nullptr;
        if (!state.functions)
            state.error = QStringLiteral("the network module cannot be loaded (%1)").arg(module.errorString());
    }
    if (!state.functions && error)
        *error = state.error;
    return state.functions;
}

QString NetworkLibrary::modulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/peltra/") + QLatin1String(kNetworkModule);
}

void NetworkLibrary::setModulePath(const QString& path)
{
    Loaded& state = loaded();
    const QMutexLocker lock(&state.mutex);
    state.path = path;
    state.tried = false;
    state.functions = nullptr;
    state.error.clear();
}
