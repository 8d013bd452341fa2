#pragma once

#include <QtGlobal>

// A library loaded when it is first needed is not linked into the program: the program links forwarders to it
// instead. Each forwarder is defined with the signature the library's header declares, so one that differs from
// the library's function does not compile, and one that is missing leaves the program unlinked; it looks up the
// library's own function at its first call and then only jumps there.

// What the library's loader found for one function. The program loads the library, and says so when it cannot,
// before any forwarder runs: a function missing here is a build against another version, and nothing sensible
// can follow.
inline void* forwardedFunction(void* address, const char* library, const char* name)
{
    if (!address)
        qFatal("peltra: %s's %s is not available: the library could not be loaded", library, name);
    return address;
}

// Loader is a class with a static symbol(const char*) that loads the library and finds one of its functions.
#define PELTRA_FORWARD_TO(Loader, library, ret, name, params, args)                                                  \
    ret name params                                                                                                 \
    {                                                                                                               \
        static const auto real =                                                                                    \
            reinterpret_cast<decltype(&name)>(forwardedFunction(Loader::symbol(#name), library, #name));            \
        return real args;                                                                                           \
    }
