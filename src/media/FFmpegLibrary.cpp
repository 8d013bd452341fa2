/*
 * Loads FFmpeg's shared libraries at most once per process and reports the outcome to load() and
 * symbol(). The attempt runs inside a function-local static, so concurrent first callers wait for
 * the same result. A failure is kept too: later calls return the same error without trying again.
 */
#include "media/FFmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/log.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace {

struct Loaded {
    bool ok = false;
    QString error;
};

// The libraries by the major version the program was built against (another major version has another
// interface), each made visible to every later lookup; the dependencies come first.
const Loaded& loaded()
{
    static const Loaded result = [] {
        Loaded outcome;
        // A build linked with FFmpeg has it already.
        if (dlsym(RTLD_DEFAULT, "avformat_version")) {
            outcome.ok = true;
            return outcome;
        }
        const char* const names[] = {
            "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
            "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
            "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
            "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
            "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
        };
        for (const char* name : names) {
            // RTLD_GLOBAL lets symbol()'s dlsym(RTLD_DEFAULT, ...) find the functions. A failure
            // leaves the libraries opened before it loaded.
            if (!dlopen(name, RTLD_NOW | RTLD_GLOBAL)) {
                const char* why = dlerror();
                outcome.error = QStringLiteral("the video library FFmpeg cannot be loaded (%1)")
                                    .arg(why ? QString::fromLocal8Bit(why) : QString::fromLatin1(name));
                return outcome;
            }
        }
        outcome.ok = true;
        return outcome;
    }();
    return result;
}

}  // namespace

bool FFmpegLibrary::load(QString* error)
{
    const Loaded& libraries = loaded();
    if (!libraries.ok) {
        if (error)
            *error = libraries.error;
        return false;
    }
    static std::once_flag quiet;
    // Set once, even when load() is called many times or from several threads.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_WARNING); });
    return true;
}

void* FFmpegLibrary::symbol(const char* name)
{
    // Without the libraries, nothing is looked up.
    return loaded().ok ? dlsym(RTLD_DEFAULT, name) : nullptr;
}
