#pragma once

#include "media/AudioLevelState.h"
#include "media/AudioQueueOutput.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// An output queue of sound buffers: the owner enqueues filled buffers, the output pulls their bytes in
// order, and each buffer whose bytes have all been handed to the output comes back through bufferReturned
// to be filled again. Metering measures each buffer as it finishes, so the levels are those of the sound
// being heard. Everything happens on the thread that made the queue. The sound is 16-bit interleaved.
class AudioQueue : public QIODevice {
    Q_OBJECT

public:
    AudioQueue(const QAudioFormat& format, std::unique_ptr<AudioQueueOutput> output, QObject* parent = nullptr);
    ~AudioQueue() override;

    // Ignored once a stop waits for the queued sound to finish.
    void enqueueBuffer(int index, const QByteArray& bytes);
    // Starts (or goes on) pulling; false when the output cannot play.
    bool start();
    void pause();
    void resume();
    // Immediately: the output stops and the queued sound is dropped. Otherwise the queued buffers play out
    // first. Either way `stopped` follows once the output has stopped.
    void stop(bool immediately);
    // Drops the queued sound without stopping (before the owner starts again elsewhere in the file).
    void dropQueued();

    bool isRunning() const { return m_running; }
    // Frames played since the queue started; nothing while it is not running.
    std::optional<qint64> currentSampleTime() const;
    void setVolume(float volume);
    void setLevelMeteringEnabled(bool enabled);
    // One state per channel; all zero while metering is off or nothing has played.
    std::vector<AudioLevelState> currentLevels() const { return m_levels; }
    QString outputError() const
    {
        return m_output ? m_output->errorString() : QStringLiteral("The sound output cannot be loaded");
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

Q_SIGNALS:
    void bufferReturned(int index);
    void stopped();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Queued {
        int index;
        QByteArray bytes;
        qsizetype consumed = 0;
    };
    void meter(const QByteArray& bytes);
    void finishStop();

    QAudioFormat m_format;
    std::unique_ptr<AudioQueueOutput> m_output;
    std::deque<Queued> m_queued;
    std::vector<AudioLevelState> m_levels;
    bool m_metering = false;
    bool m_running = false;
    bool m_paused = false;
    bool m_stopWhenDrained = false;
};
