/*
 * Loads the sound output module from beside the program on the first createOutput call. It keeps
 * the resolved factory, or the reason the load failed, for the rest of the run, and each
 * createOutput call then builds a new output from that factory.
 */
#include "media/SoundOutputLibrary.h"

#include "media/sink/SoundOutputModule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

struct Loaded {
    SoundOutputFactory create = nullptr;
    QString error;
};

const Loaded& loaded()
{
    // A static local is initialised once, even when first calls race, so a failed load is not
    // retried within a run.
    static const Loaded result = [] {
        Loaded outcome;
        // Destroying the QLibrary object does not unload the library, so the resolved factory
        // stays callable after this lambda returns.
        QLibrary module(SoundOutputLibrary::modulePath());
        if (!module.load()) {
            outcome.error = QStringLiteral("the sound output cannot be loaded (%1)").arg(module.errorString());
            return outcome;
        }
        outcome.create = reinterpret_cast<SoundOutputFactory>(module.resolve(kSoundOutputFactoryName));
        if (!outcome.create)
            outcome.error = QStringLiteral("the sound output cannot be loaded (%1)").arg(module.errorString());
        return outcome;
    }();
    return result;
}

}  // namespace

std::unique_ptr<AudioQueueOutput> SoundOutputLibrary::createOutput(const QAudioFormat& format, QString* error)
{
    const Loaded& module = loaded();
    if (!module.create) {
        if (error)
            *error = module.error;
        return nullptr;
    }
    // The caller owns the output the factory made.
    return std::unique_ptr<AudioQueueOutput>(module.create(format));
}

QString SoundOutputLibrary::modulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/peltra/") + QLatin1String(kSoundOutputModule);
}
