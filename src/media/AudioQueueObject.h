#pragma once

#include "media/AudioDecode.h"
#include "media/AudioLevelState.h"
#include "media/AudioQueue.h"
#include "media/AudioStreamDescription.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <vector>

// What every queue-based sound object holds: the output queue, the open sound file and its data format,
// the level meter and the read position in packets.
class AudioQueueObject : public QObject {
    Q_OBJECT

public:
    explicit AudioQueueObject(QObject* parent = nullptr);
    ~AudioQueueObject() override;

    void incrementStartingPacketNumberBy(uint32_t count) { m_startingPacketNumber += count; }
    // The queue is running (started and not yet stopped; a paused queue runs); false without a queue.
    bool isRunning() const;
    void enableLevelMetering();
    // The current average and peak level of the first channel; zero when nothing is measured.
    void getAudioLevels(float& averagePower, float& peakPower);

    AudioQueue* queueObject() const { return m_queueObject.get(); }
    AudioDecode& audioFileID() { return m_audioFileID; }
    QUrl audioFileURL() const { return m_audioFileURL; }
    void setAudioFileURL(const QUrl& url) { m_audioFileURL = url; }
    AudioStreamDescription audioFormat() const { return m_audioFormat; }
    void setAudioFormat(const AudioStreamDescription& format) { m_audioFormat = format; }
    const std::vector<AudioLevelState>& audioLevels() const { return m_audioLevels; }
    int64_t startingPacketNumber() const { return m_startingPacketNumber; }
    void setStartingPacketNumber(int64_t packet) { m_startingPacketNumber = packet; }
    QObject* notificationDelegate() const { return m_notificationDelegate; }
    void setNotificationDelegate(QObject* delegate) { m_notificationDelegate = delegate; }

protected:
    void setQueueObject(std::unique_ptr<AudioQueue> queue);

private:
    AudioDecode m_audioFileID;
    std::unique_ptr<AudioQueue> m_queueObject;
    QUrl m_audioFileURL;
    AudioStreamDescription m_audioFormat;
    std::vector<AudioLevelState> m_audioLevels;
    int64_t m_startingPacketNumber = 0;
    QPointer<QObject> m_notificationDelegate;
};
