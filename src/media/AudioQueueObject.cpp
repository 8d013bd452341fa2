/*
 * Holds the state shared by queue-based sound objects: the owned queue, the decoder, the stream
 * format and a per-channel level list that getAudioLevels refreshes from the queue.
 */
#include "media/AudioQueueObject.h"

AudioQueueObject::AudioQueueObject(QObject* parent)
    : QObject(parent)
{
}

// The queue goes first: it must not pull from a file that is already closed.
AudioQueueObject::~AudioQueueObject()
{
    m_queueObject.reset();
    m_audioFileID.endDecodec();
}

bool AudioQueueObject::isRunning() const
{
    return m_queueObject && m_queueObject->isRunning();
}

void AudioQueueObject::enableLevelMetering()
{
    // This sizes the list from the current format's channel count. A non-empty list is what lets
    // getAudioLevels read the queue.
    m_audioLevels.assign(m_audioFormat.channelsPerFrame, AudioLevelState{});
    if (m_queueObject)
        m_queueObject->setLevelMeteringEnabled(true);
}

void AudioQueueObject::getAudioLevels(float& averagePower, float& peakPower)
{
    if (m_queueObject && !m_audioLevels.empty())
        m_audioLevels = m_queueObject->currentLevels();
    // Only the first channel is reported, and an empty list reports zeros.
    const AudioLevelState first = m_audioLevels.empty() ? AudioLevelState{} : m_audioLevels.front();
    averagePower = first.averagePower;
    peakPower = first.peakPower;
}

void AudioQueueObject::setQueueObject(std::unique_ptr<AudioQueue> queue)
{
    m_queueObject = std::move(queue);
}
