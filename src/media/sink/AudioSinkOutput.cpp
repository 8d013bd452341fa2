/*
 * Wraps a QAudioSink for one format and device so playback can go through the AudioQueueOutput
 * interface. start() checks the device, then lets the sink pull from the source and turns any sink
 * error into a message that errorString() returns. The other methods pass straight to the sink.
 */
#include "media/sink/AudioSinkOutput.h"

#include <QMediaDevices>

AudioSinkOutput::AudioSinkOutput(const QAudioFormat& format, const QAudioDevice& device)
    : m_device(device)
    , m_sink(device, format)
{
}

QAudioDevice AudioSinkOutput::defaultDevice()
{
    return QMediaDevices::defaultAudioOutput();
}

bool AudioSinkOutput::start(QIODevice* source)
{
    m_error.clear();
    if (m_device.isNull()) {
        m_error = QStringLiteral("No audio output device");
        return false;
    }
    // The sink pulls from `source` itself; any error from opening the device shows up at once in
    // error().
    m_sink.start(source);
    switch (m_sink.error()) {
    case QAudio::NoError:
        return true;
    case QAudio::OpenError:
        m_error = QStringLiteral("The audio output device cannot be opened");
        break;
    case QAudio::IOError:
    case QAudio::UnderrunError:
    case QAudio::FatalError:
        m_error = QStringLiteral("The audio output device failed");
        break;
    }
    // The sink is stopped after a failed start, so it does not stay half-open until the next call.
    m_sink.stop();
    return false;
}

void AudioSinkOutput::stop()
{
    m_sink.stop();
}

void AudioSinkOutput::suspend()
{
    m_sink.suspend();
}

void AudioSinkOutput::resume()
{
    m_sink.resume();
}

void AudioSinkOutput::setVolume(float volume)
{
    m_sink.setVolume(volume);
}

qint64 AudioSinkOutput::processedUSecs() const
{
    return m_sink.processedUSecs();
}
