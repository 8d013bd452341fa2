/*
 * Plays a decoded sound file through an AudioQueue. The constructor opens the file, builds the
 * queue around an output from the factory, sizes the buffers for 0.1 s and reads the duration.
 * playAt seeks the decoder to a packet, fills the buffers through the same callback that the
 * queue's bufferReturned signal later calls, and then starts the queue. Each returned buffer is
 * refilled from the decoder until a read yields no whole packet, and then the player stops. The
 * queue's stopped signal closes the file and emits didStop, so a later playAt has to reopen it.
 */
#include "media/AudioPlayer.h"

#include "media/SoundOutputLibrary.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

// Byte limits on one buffer: at most 64 KiB unless a single packet is larger, and at least 16 KiB.
constexpr uint32_t kMaxBufferSize = 0x10000;
constexpr uint32_t kMinBufferSize = 0x4000;

// The sample format is always Int16, which matches the linearPCM16 description that
// openPlaybackFile sets and the 16-bit samples that AudioQueue meters.
QAudioFormat queueFormat(const AudioStreamDescription& description)
{
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(description.sampleRate));
    format.setChannelCount(static_cast<int>(description.channelsPerFrame));
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

AudioPlayer::AudioPlayer(const QUrl& url, AudioQueueOutputFactory outputFactory, QObject* parent)
    : AudioQueueObject(parent)
    , m_outputFactory(std::move(outputFactory))
{
    if (!m_outputFactory) {
        // When the library cannot make an output, the error is logged and null is returned. The
        // queue is still built, and its start then fails, with outputError reporting that the
        // output cannot be loaded.
        m_outputFactory = [](const QAudioFormat& format) {
            QString error;
            std::unique_ptr<AudioQueueOutput> output = SoundOutputLibrary::createOutput(format, &error);
            if (!output)
                qWarning("peltra: %s", qUtf8Printable(error));
            return output;
        };
    }
    setAudioFileURL(url);
    // A queue exists only when the file opened, and without a queue playAt answers false at once.
    if (openPlaybackFile(url))
        setupPlaybackAudioQueueObject();
    // This must follow openPlaybackFile, since the sizes come from the format it sets. Example: at
    // 44,100 Hz stereo, a packet is 4 bytes, 4,410 packets last 0.1 s, and a buffer holds 17,640
    // bytes.
    calculateSizesFor(0.1);
    getDuration();
}

AudioPlayer::~AudioPlayer()
{
    // A queue that is still running is stopped at once, not drained, so its stopped handler closes
    // the file while the player still exists.
    if (AudioQueue* queue = queueObject())
        queue->stop(true);
}

bool AudioPlayer::openPlaybackFile(const QUrl& url)
{
    AudioDecode& file = audioFileID();
    // The flag is cleared first so that any failure below leaves the player closed.
    m_fileOpen = false;
    if (!url.isLocalFile()) {
        m_error = QStringLiteral("not a local file");
        return false;
    }
    file.decodeWithFilePath(url.toLocalFile());
    if (!file.canGetBuffer()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    m_fileOpen = true;
    // The stream is always described as packed 16-bit PCM with one frame per packet, using the
    // decoder's rate and channel count.
    setAudioFormat(AudioStreamDescription::linearPCM16(file.sampleRate(), static_cast<uint32_t>(file.channels())));
    getQualityType();
    return true;
}

void AudioPlayer::setupPlaybackAudioQueueObject()
{
    const QAudioFormat format = queueFormat(audioFormat());
    auto queue = std::make_unique<AudioQueue>(format, m_outputFactory(format));
    // The queue hands back each buffer it has used up, and the callback refills it.
    connect(queue.get(), &AudioQueue::bufferReturned, this, &AudioPlayer::audioQueueOutputCallback);
    connect(queue.get(), &AudioQueue::stopped, this, [this] {
        closeFile();
        Q_EMIT didStop();
    });
    setQueueObject(std::move(queue));
    // enableLevelMetering sizes the level list from the channel count, so this has to come after
    // the format is set.
    setupVolume(1.0f);
}

void AudioPlayer::setupVolume(float gain)
{
    m_gain = gain;
    if (AudioQueue* queue = queueObject())
        queue->setVolume(gain);
    enableLevelMetering();
}

void AudioPlayer::setupAudioQueueBuffers()
{
    // While this flag is set, reaching the end of the file does not call stop before playAt has
    // started the queue; the rollback clears the flag on exit.
    const QScopedValueRollback filling(m_fillingBuffers, true);
    // A short file can end before every buffer is filled, and the loop then stops early.
    for (int index = 0; index < kNumberOfBuffers && !m_donePlayingFile; ++index) {
        m_buffers[static_cast<size_t>(index)] = QByteArray(static_cast<qsizetype>(m_bufferByteSize), Qt::Uninitialized);
        audioQueueOutputCallback(index);
    }
}

bool AudioPlayer::playAt(double seconds)
{
    AudioQueue* queue = queueObject();
    if (!queue)
        return false;
    // A stop closes the file; playing again opens it again.
    if (!m_fileOpen && !openPlaybackFile(audioFileURL()))
        return false;
    const AudioStreamDescription format = audioFormat();
    // Negative times become 0, and times past the end become the duration.
    const double at = std::clamp(seconds, 0.0, m_duration);
    // Example: at 44,100 Hz with one frame per packet, 1.5 s gives packet 66,150, so the decoder
    // seeks to frame 66,150.
    const int64_t packet = format.framesPerPacket == 0
        ? 0
        : static_cast<int64_t>(std::trunc(format.sampleRate / format.framesPerPacket * at));
    // Buffers from the old position are dropped before seeking, which also cancels a pending drain
    // stop.
    queue->dropQueued();
    if (!audioFileID().seekToFrame(packet * format.framesPerPacket)) {
        m_error = QStringLiteral("The sound file cannot be positioned");
        return false;
    }
    // The packet count restarts at the seek point, and getTimeElapsed reads it.
    setStartingPacketNumber(packet);
    m_donePlayingFile = false;
    // The buffers are filled before start so that the output has sound on its first pull.
    setupAudioQueueBuffers();
    if (!queue->start()) {
        m_error = queue->outputError();
        queue->dropQueued();
        return false;
    }
    m_error.clear();
    // If the file ended during the fill, the drain stop is issued now that the queue runs, so the
    // filled buffers play out before stopped.
    if (m_donePlayingFile && !m_audioPlayerShouldStopImmediately)
        stop();
    return true;
}

void AudioPlayer::stop()
{
    // A running queue closes the file through its stopped signal; otherwise the file is closed
    // here and didStop is not emitted.
    if (AudioQueue* queue = queueObject(); queue && queue->isRunning())
        queue->stop(m_audioPlayerShouldStopImmediately);
    else
        closeFile();
}

void AudioPlayer::pause()
{
    if (AudioQueue* queue = queueObject())
        queue->pause();
}

void AudioPlayer::resume()
{
    if (AudioQueue* queue = queueObject())
        queue->resume();
}

AudioPlayer::BufferSizes AudioPlayer::bufferSizesFor(const AudioStreamDescription& format, uint32_t maxPacketSize,
                                                     double seconds)
{
    uint32_t size = 0;
    if (format.framesPerPacket != 0) {
        const double packets = format.sampleRate / format.framesPerPacket * seconds;
        // The byte count is capped at UINT32_MAX before the cast.
        size = static_cast<uint32_t>(std::min(packets * maxPacketSize, static_cast<double>(UINT32_MAX)));
    } else {
        size = std::max(kMaxBufferSize, maxPacketSize);
    }
    // Example: at 48,000 Hz stereo, 1 s is 192,000 bytes, which becomes 65,536 bytes and 16,384
    // packets. At 8,000 Hz mono, 0.1 s is 1,600 bytes, which is raised to 16,384 bytes and 8,192
    // packets.
    if (size > kMaxBufferSize && size > maxPacketSize)
        size = kMaxBufferSize;
    else if (size < kMinBufferSize)
        size = kMinBufferSize;
    // A format that names no packet size cannot be read by packets at all.
    return {size, maxPacketSize == 0 ? 0 : size / maxPacketSize};
}

int AudioPlayer::qualityTypeForRate(double sampleRate)
{
    if (sampleRate < 11025)
        return 0;
    if (sampleRate < 44100)
        return 1;
    return 2;
}

void AudioPlayer::calculateSizesFor(double seconds)
{
    const AudioStreamDescription format = audioFormat();
    // For 16-bit PCM the packet size is the frame size, and that is passed as the largest packet.
    const BufferSizes sizes = bufferSizesFor(format, format.bytesPerPacket, seconds);
    m_bufferByteSize = sizes.bufferByteSize;
    m_numPacketsToRead = sizes.numPacketsToRead;
}

int AudioPlayer::getQualityType()
{
    m_qualityType = qualityTypeForRate(audioFormat().sampleRate);
    return m_qualityType;
}

double AudioPlayer::getDuration()
{
    m_duration = m_fileOpen ? audioFileID().estimatedDuration() : 0;
    return m_duration;
}

double AudioPlayer::getTimeElapsed() const
{
    const AudioStreamDescription format = audioFormat();
    if (format.sampleRate <= 0)
        return 0;
    // This counts packets handed to the queue, not packets heard. Example: right after playAt(0)
    // at 44,100 Hz, three buffers of 4,410 packets give 0.3 s.
    return static_cast<double>(startingPacketNumber()) * format.framesPerPacket / format.sampleRate;
}

double AudioPlayer::getTimeLine() const
{
    const AudioQueue* queue = queueObject();
    const double rate = audioFormat().sampleRate;
    const std::optional<qint64> sampleTime = queue ? queue->currentSampleTime() : std::nullopt;
    if (!sampleTime || rate <= 0)
        return 0;
    // Output time is counted since the queue's start, not from the seek point, and is 0 while
    // stopped.
    return static_cast<double>(*sampleTime) / rate;
}

void AudioPlayer::audioQueueOutputCallback(int bufferIndex)
{
    AudioQueue* queue = queueObject();
    // Buffers that come back after the end or after a close are not refilled.
    if (m_donePlayingFile || !queue || !m_fileOpen)
        return;
    QByteArray& buffer = m_buffers[static_cast<size_t>(bufferIndex)];
    const uint32_t packetSize = audioFormat().bytesPerPacket;
    const qsizetype wanted = static_cast<qsizetype>(m_numPacketsToRead) * packetSize;
    if (buffer.size() < wanted)
        buffer.resize(wanted);
    // With no packet size, nothing is read, and that counts as the end of the file.
    const int read = wanted == 0 ? 0
                                 : audioFileID().getNextData(reinterpret_cast<uint8_t*>(buffer.data()),
                                                             static_cast<int>(wanted));
    // Bytes of a trailing partial packet are dropped. Example: reading 17,641 bytes of 4-byte
    // packets gives 4,410 packets.
    const uint32_t packets = packetSize == 0 ? 0 : static_cast<uint32_t>(read) / packetSize;
    if (packets > 0) {
        queue->enqueueBuffer(bufferIndex, buffer.left(static_cast<qsizetype>(packets) * packetSize));
        incrementStartingPacketNumberBy(packets);
        return;
    }
    m_donePlayingFile = true;
    // A file that ends while playAt is still filling is stopped once the queue has started.
    if (!m_audioPlayerShouldStopImmediately && !m_fillingBuffers)
        stop();
}

void AudioPlayer::closeFile()
{
    // Once the flag is cleared, the next playAt reopens the file.
    audioFileID().endDecodec();
    m_fileOpen = false;
}
