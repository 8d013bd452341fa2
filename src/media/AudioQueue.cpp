/*
 * Pull-mode read-only device between a sound owner and an AudioQueueOutput. enqueueBuffer appends
 * whole buffers to a deque, and readData copies their bytes out in order. Each fully consumed
 * buffer is metered and then announced through bufferReturned. stop either finishes at once or
 * sets m_stopWhenDrained, so that atEnd turns true when the deque empties and a queued call then
 * finishes. finishStop is where the running state is cleared and stopped is emitted.
 */
#include "media/AudioQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AudioQueue::AudioQueue(const QAudioFormat& format, std::unique_ptr<AudioQueueOutput> output, QObject* parent)
    : QIODevice(parent)
    , m_format(format)
    , m_output(std::move(output))
    , m_levels(static_cast<size_t>(std::max(0, format.channelCount())))
{
    // Unbuffered: a buffered device would read buffers ahead of the output and hand them back early.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

AudioQueue::~AudioQueue()
{
    if (m_running && m_output)
        m_output->stop();
}

void AudioQueue::enqueueBuffer(int index, const QByteArray& bytes)
{
    // Nothing is added while draining, so the drain can end.
    if (!m_stopWhenDrained)
        m_queued.push_back({index, bytes});
}

bool AudioQueue::start()
{
    // Starting a running queue only resumes it, so the output is not restarted and its played time
    // keeps counting.
    if (m_running) {
        resume();
        return true;
    }
    if (!m_output || !m_output->start(this))
        return false;
    m_running = true;
    m_paused = false;
    m_stopWhenDrained = false;
    return true;
}

void AudioQueue::pause()
{
    if (!m_running || m_paused)
        return;
    m_output->suspend();
    m_paused = true;
}

void AudioQueue::resume()
{
    if (!m_running || !m_paused)
        return;
    m_output->resume();
    m_paused = false;
}

void AudioQueue::stop(bool immediately)
{
    if (!m_running) {
        m_queued.clear();
        return;
    }
    // With nothing queued, no later read would finish the stop, so it finishes here.
    if (immediately || m_queued.empty()) {
        finishStop();
        return;
    }
    m_stopWhenDrained = true;
    // A paused queue is resumed so that the output pulls the remaining buffers and the drain can
    // finish.
    resume();
}

void AudioQueue::dropQueued()
{
    m_queued.clear();
    m_stopWhenDrained = false;
}

std::optional<qint64> AudioQueue::currentSampleTime() const
{
    if (!m_running)
        return std::nullopt;
    // Example: 1,000,000 µs at 44,100 Hz gives 44,100 frames.
    return m_output->processedUSecs() * m_format.sampleRate() / 1000000;
}

void AudioQueue::setVolume(float volume)
{
    if (m_output)
        m_output->setVolume(volume);
}

void AudioQueue::setLevelMeteringEnabled(bool enabled)
{
    m_metering = enabled;
    // Old readings are cleared whenever metering is switched.
    std::fill(m_levels.begin(), m_levels.end(), AudioLevelState{});
}

qint64 AudioQueue::bytesAvailable() const
{
    qint64 available = 0;
    for (const Queued& buffer : m_queued)
        available += buffer.bytes.size() - buffer.consumed;
    return available;
}

bool AudioQueue::atEnd() const
{
    return m_stopWhenDrained && m_queued.empty();
}

qint64 AudioQueue::readData(char* data, qint64 maxSize)
{
    qint64 copied = 0;
    std::vector<int> returned;
    while (copied < maxSize && !m_queued.empty()) {
        Queued& head = m_queued.front();
        // A buffer can be split across several reads, and consumed remembers where the last read
        // left off.
        const qint64 count = std::min<qint64>(maxSize - copied, head.bytes.size() - head.consumed);
        std::memcpy(data + copied, head.bytes.constData() + head.consumed, static_cast<size_t>(count));
        copied += count;
        head.consumed += count;
        if (head.consumed == head.bytes.size()) {
            meter(head.bytes);
            returned.push_back(head.index);
            m_queued.pop_front();
        }
    }
    // Handed back only now: the owner refills and enqueues from the signal, which changes m_queued.
    for (int index : returned)
        Q_EMIT bufferReturned(index);
    if (atEnd()) {
        // The output is inside its own read; it is stopped once that has returned, unless the owner has
        // started again meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (atEnd())
                    finishStop();
            },
            Qt::QueuedConnection);
    }
    return copied;
}

qint64 AudioQueue::writeData(const char*, qint64)
{
    // The device is read-only, so writes fail with -1.
    return -1;
}

void AudioQueue::meter(const QByteArray& bytes)
{
    const int channels = static_cast<int>(m_levels.size());
    if (!m_metering || channels == 0)
        return;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    // Example: 17,640 stereo bytes give 4,410 frames, and bytes of a trailing partial frame are
    // ignored.
    const qsizetype frames = bytes.size() / static_cast<qsizetype>(sizeof(int16_t) * static_cast<size_t>(channels));
    if (frames == 0)
        return;
    for (int channel = 0; channel < channels; ++channel) {
        double sumOfSquares = 0;
        double peak = 0;
        for (qsizetype frame = 0; frame < frames; ++frame) {
            // Dividing by 32,768 maps samples to the range −1 up to just below 1.
            const double value = samples[frame * channels + channel] / 32768.0;
            sumOfSquares += value * value;
            peak = std::max(peak, std::abs(value));
        }
        // The average is the root of the mean square. Example: a constant sample of 16,384 gives
        // 0.5 for both the average and the peak.
        m_levels[static_cast<size_t>(channel)] = {static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(frames))),
                                                  static_cast<float>(peak)};
    }
}

void AudioQueue::finishStop()
{
    // A second call does nothing, so the queued finish after an immediate stop emits no second
    // stopped.
    if (!m_running)
        return;
    m_output->stop();
    m_running = false;
    m_paused = false;
    m_stopWhenDrained = false;
    m_queued.clear();
    std::fill(m_levels.begin(), m_levels.end(), AudioLevelState{});
    Q_EMIT stopped();
}
