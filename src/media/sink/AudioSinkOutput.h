#pragma once

#include "media/AudioQueueOutput.h"

#include <QAudioDevice>
#include <QAudioSink>

// Plays an audio queue through Qt Multimedia's audio sink on the device given, by default the system's
// default output. A machine without a sound device gives a null device, and start() then fails at once.
class AudioSinkOutput : public AudioQueueOutput {
public:
    explicit AudioSinkOutput(const QAudioFormat& format, const QAudioDevice& device = defaultDevice());

    bool start(QIODevice* source) override;
    void stop() override;
    void suspend() override;
    void resume() override;
    void setVolume(float volume) override;
    qint64 processedUSecs() const override;
    QString errorString() const override { return m_error; }

    static QAudioDevice defaultDevice();

private:
    QAudioDevice m_device;
    QAudioSink m_sink;
    QString m_error;
};
