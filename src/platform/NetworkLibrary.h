#pragma once

#include <QString>

struct NetworkModuleFunctions;

// Qt Network, loaded at the first request. It and the libraries under it (Kerberos, GSSAPI, the resolver)
// were loaded and relocated before the window could show, for clients that never send before the first
// frame: the HTTP transport and the system's reachability live in a module of their own (platform/net)
// beside the program. Thread-safe; the module is loaded once and stays.
class NetworkLibrary {
public:
    // The module's functions; null when it cannot be loaded, with the reason in `error` when given.
    static const NetworkModuleFunctions* functions(QString* error = nullptr);
    // Where the module is looked for: beside the program's own folder, as it is built and installed.
    static QString modulePath();
    // Looks for the module at `path` from now on (empty: where modulePath() says), for tests of a missing
    // module. A module loaded before stays loaded.
    static void setModulePath(const QString& path);
};
