#pragma once

#include "media/FFmpegSupport.h"

#include <QByteArray>
#include <QString>

// One encoded stream of an export: its encoder, its stream in the container and its own running
// timestamp (in the encoder's time base). Every packet is written through the muxer's interleaving queue
// and every write is checked.
class ExportStream {
public:
    // Opens the named encoder for video at the size, 25 frames per second, and adds the stream.
    bool openVideo(AVFormatContext* output, const QByteArray& codecName, int width, int height);
    // Opens the named encoder for sound with the channel count at 44,100 Hz (or the encoder's nearest
    // rate), in the encoder's own sample format, and adds the stream.
    bool openAudio(AVFormatContext* output, const QByteArray& codecName, int channels);

    // Encodes the frame (null drains the encoder) and writes what comes out.
    bool write(AVFrame* frame);

    AVCodecContext* context() const { return m_context.get(); }
    // Samples per sound frame that the encoder takes; for encoders of any frame size a fixed block.
    int audioFrameSize() const;
    // Whether the last sound frame may be shorter than the others.
    bool acceptsShortLastFrame() const;
    qint64 nextPts = 0;
    QString errorString() const { return m_error; }

private:
    bool open(AVFormatContext* output, const AVCodec* codec);
    const AVCodec* findEncoder(const QByteArray& codecName);

    AVFormatContext* m_output = nullptr;
    CodecContextPtr m_context;
    AVStream* m_stream = nullptr;
    PacketPtr m_packet{av_packet_alloc()};
    QString m_error;
};
