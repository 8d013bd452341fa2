#pragma once

#include <QString>

#include <cstdint>
#include <memory>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

// Decodes the first audio stream of a project's sound file and hands its samples out converted (through
// libswresample) to one output format: by default 16-bit interleaved at the file's own rate and channel
// count; the exporter asks for whatever its encoder takes. Only local files of the formats a project holds
// (CAF, WAV, AIFF) are opened: a project file may come from someone else, and FFmpeg's full prober would
// also follow playlists and network addresses.
class AudioDecode {
public:
    AudioDecode();
    ~AudioDecode();
    AudioDecode(const AudioDecode&) = delete;
    AudioDecode& operator=(const AudioDecode&) = delete;

    // Opens the file and its decoder; afterwards canGetBuffer() tells whether samples can be read. A file
    // that is not a CAF, WAV or AIFF file, by name and by content, is refused.
    void decodeWithFilePath(const QString& path);
    // Converts the output to this rate, layout and sample format; call after decodeWithFilePath and before
    // the first read. False when the converter refuses the combination (nothing can be read then).
    bool setOutputFormat(int sampleRate, const AVChannelLayout& layout, AVSampleFormat format);

    // Copies up to `size` bytes of interleaved output into `data` (a packed output format); answers the
    // count copied, short only at the end of the sound.
    int getNextData(uint8_t* data, int size);
    // Decodes what comes next when nothing is queued, then hands out every queued sample as one block of
    // interleaved output (a packed output format): `*data` points into the decoder's own buffer, valid until
    // the next read or endDecodec. Answers the block's byte count; 0 (and no block) when nothing can be read,
    // at the end of the sound, or for a planar output format. Mixed with getNextData, no sample is handed out
    // twice or skipped.
    int getNextPackage(const uint8_t** data);
    // Fills up to `count` samples per channel into `planes` (one pointer per plane of the output format);
    // answers the count filled, short only at the end of the sound.
    int readSamples(uint8_t** planes, int count);
    // Moves the read position to sample `frame` of the file (counted at its own rate from the start of the
    // sound); the next read starts exactly there. False when the file cannot be positioned.
    bool seekToFrame(int64_t frame);
    // The file's estimated duration in seconds; 0 when the file does not tell.
    double estimatedDuration() const;
    // Closes the file, the decoder and the converter; a second call finds nothing open.
    void endDecodec();

    bool canGetBuffer() const { return m_canGetBuffer; }
    // Channel count of the file's audio stream; 0 until known.
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    // At the end of the file, start again from its beginning.
    bool isLoop() const { return m_isLoop; }
    void setIsLoop(bool loop) { m_isLoop = loop; }
    // Why the last open failed; empty after a successful one.
    QString errorString() const { return m_error; }

private:
    struct State;
    bool openAudioInput();
    bool beginDecodec();
    bool refill();
    bool drainDecoder();

    std::unique_ptr<State> m_state;
    QString m_path;
    QString m_error;
    bool m_canGetBuffer = false;
    bool m_isLoop = false;
    int m_channels = 0;
    int m_sampleRate = 0;
};
