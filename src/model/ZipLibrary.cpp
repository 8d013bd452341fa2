#include "model/ZipLibrary.h"

#include <dlfcn.h>

namespace {

struct Loaded {
    bool ok = false;
    void* handle = nullptr;  // where the functions are looked up
    QString error;
};

const Loaded& loaded()
{
    static const Loaded result = [] {
        Loaded outcome;
        // A build linked with libzip has it already.
        if (dlsym(RTLD_DEFAULT, "zip_libzip_version")) {
            outcome.ok = true;
            outcome.handle = RTLD_DEFAULT;
            return outcome;
        }
        // By the name of the library the program was built against: another major version has another
        // interface. The program's own forwarders carry the same names, so the library itself is asked.
        outcome.handle = dlopen(PELTRA_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!outcome.handle) {
            const char* why = dlerror();
            outcome.error = QStringLiteral("the archive library libzip cannot be loaded (%1)")
                                .arg(why ? QString::fromLocal8Bit(why) : QStringLiteral(PELTRA_LIBZIP_SONAME));
            return outcome;
        }
        outcome.ok = true;
        return outcome;
    }();
    return result;
}

}  // namespace

bool ZipLibrary::load(QString* error)
{
    const Loaded& library = loaded();
    if (!library.ok && error)
        *error = library.error;
    return library.ok;
}

void* ZipLibrary::symbol(const char* name)
{
    const Loaded& library = loaded();
    return library.ok ? dlsym(library.handle, name) : nullptr;
}
