#pragma once

#include "media/AudioQueueOutput.h"

#include <QByteArray>
#include <QIODevice>

// A sound device that plays only when the test says so: pull() takes the next bytes from the queue as a
// sound card would, and the played time is what has been pulled.
class ManualAudioOutput : public AudioQueueOutput {
public:
    explicit ManualAudioOutput(const QAudioFormat& format)
        : m_format(format)
    {
    }

    bool start(QIODevice* source) override
    {
        m_source = source;
        m_suspended = false;
        m_pulled = 0;
        ++m_starts;
        return true;
    }
    void stop() override { m_source = nullptr; }
    void suspend() override { m_suspended = true; }
    void resume() override { m_suspended = false; }
    void setVolume(float volume) override { m_volume = volume; }
    qint64 processedUSecs() const override { return m_format.durationForBytes(static_cast<qint32>(m_pulled)); }
    QString errorString() const override { return {}; }

    // Up to `frames` frames, fewer at the end of what is queued; nothing while stopped or suspended.
    QByteArray pull(qint64 frames)
    {
        if (!m_source || m_suspended)
            return {};
        QByteArray bytes = m_source->read(frames * m_format.bytesPerFrame());
        m_pulled += bytes.size();
        return bytes;
    }

    bool isPlaying() const { return m_source && !m_suspended; }
    bool isStarted() const { return m_source != nullptr; }
    float volume() const { return m_volume; }
    int starts() const { return m_starts; }

private:
    QAudioFormat m_format;
    QIODevice* m_source = nullptr;
    bool m_suspended = false;
    float m_volume = 0;
    qint64 m_pulled = 0;
    int m_starts = 0;
};
