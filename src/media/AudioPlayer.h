#pragma once

#include "media/AudioQueueObject.h"
#include "media/AudioQueueOutput.h"

#include <QByteArray>
#include <QString>

#include <array>

// Plays one sound file with seek, pause, volume and level metering. The file is decoded by the sound
// decoder (the same formats and codecs a project's sound may hold) into 16-bit frames, one frame per
// packet, read into three buffers of about 0.1 s that the queue hands back to be filled again. Everything
// runs on the thread that made the player. Without a sound device the player still opens the file, but
// playing fails: playAt answers false, errorString() says why, isRunning() stays false.
class AudioPlayer : public AudioQueueObject {
    Q_OBJECT

public:
    static constexpr int kNumberOfBuffers = 3;

    // `outputFactory` makes the device end of the queue; by default the system's default sound output.
    explicit AudioPlayer(const QUrl& url, AudioQueueOutputFactory outputFactory = {}, QObject* parent = nullptr);
    ~AudioPlayer() override;

    bool openPlaybackFile(const QUrl& url);
    void setupPlaybackAudioQueueObject();
    void setupVolume(float gain);
    void setupMode(uint32_t mode) { m_playMode = mode; }
    void setupAudioQueueBuffers();
    // Plays from `seconds` (limited to the duration), dropping whatever was queued; false when the file is
    // not open or the sound cannot be played.
    bool playAt(double seconds);
    bool play() { return playAt(0); }
    void stop();
    void pause();
    void resume();
    void calculateSizesFor(double seconds);
    int getQualityType();
    double getDuration();
    double getTimeElapsed() const;
    double getTimeLine() const;

    // Buffer size and packets per buffer for `seconds` of sound in `format` whose largest packet holds
    // `maxPacketSize` bytes.
    struct BufferSizes {
        uint32_t bufferByteSize;
        uint32_t numPacketsToRead;
    };
    static BufferSizes bufferSizesFor(const AudioStreamDescription& format, uint32_t maxPacketSize, double seconds);
    // 0 below 11,025 Hz, 1 below 44,100 Hz, 2 otherwise.
    static int qualityTypeForRate(double sampleRate);

    // Why the file could not be opened or the sound not played; empty after success.
    QString errorString() const { return m_error; }

    uint32_t bufferByteSize() const { return m_bufferByteSize; }
    uint32_t numPacketsToRead() const { return m_numPacketsToRead; }
    float gain() const { return m_gain; }
    bool donePlayingFile() const { return m_donePlayingFile; }
    bool audioPlayerShouldStopImmediately() const { return m_audioPlayerShouldStopImmediately; }
    void setAudioPlayerShouldStopImmediately(bool immediately) { m_audioPlayerShouldStopImmediately = immediately; }
    uint32_t playMode() const { return m_playMode; }
    int qualityType() const { return m_qualityType; }
    double duration() const { return m_duration; }

Q_SIGNALS:
    // The queue has stopped (after stop, or after the end of the file has played out) and the file is closed.
    void didStop();

private:
    void audioQueueOutputCallback(int bufferIndex);
    void closeFile();

    AudioQueueOutputFactory m_outputFactory;
    std::array<QByteArray, kNumberOfBuffers> m_buffers;
    uint32_t m_bufferByteSize = 0;
    uint32_t m_numPacketsToRead = 0;
    float m_gain = 1.0f;
    bool m_donePlayingFile = false;
    bool m_audioPlayerShouldStopImmediately = false;
    uint32_t m_playMode = 0;
    int m_qualityType = 0;
    double m_duration = 0;
    bool m_fileOpen = false;
    bool m_fillingBuffers = false;
    QString m_error;
};
