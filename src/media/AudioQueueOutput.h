#pragma once

#include <QAudioFormat>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// The sound device end of an audio queue: it pulls the queue's bytes at the pace the sound is heard. The
// application plays through Qt's audio sink; tests drive the pulls themselves.
class AudioQueueOutput {
public:
    virtual ~AudioQueueOutput() = default;

    // Starts pulling from `source`, which stays open and owned by the caller; false when the device cannot
    // play (errorString() says why).
    virtual bool start(QIODevice* source) = 0;
    virtual void stop() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void setVolume(float volume) = 0;
    // Microseconds of sound played since start.
    virtual qint64 processedUSecs() const = 0;
    virtual QString errorString() const = 0;
};

using AudioQueueOutputFactory = std::function<std::unique_ptr<AudioQueueOutput>(const QAudioFormat&)>;
