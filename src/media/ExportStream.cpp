/*
 * Opens one FFmpeg encoder and its stream in an output container, then encodes frames and writes
 * their packets. openVideo and openAudio pick formats the encoder lists and fill the codec
 * context; both finish in open(), which adds the stream and copies the codec parameters to it.
 * write() needs one of them to have succeeded first, since it uses the context, stream and output
 * that open() stored. Errors go to errorString(); openAudio also prints to stderr.
 */
#include "media/ExportStream.h"

#include "media/ffmpegEncode.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t kVideoBitRate = 400000;
constexpr int kGopSize = 12;
constexpr int kMpeg2MaxBFrames = 2;
constexpr int64_t kAudioBitRate = 64000;
constexpr int kAudioSampleRate = 44100;
constexpr int kVariableFrameBytes = 10000;

// FFmpeg's capability lists end with a marker value.
template <typename T>
bool listContains(const T* list, T end, T wanted)
{
    // A null list contains nothing.
    for (; list && *list != end; ++list) {
        if (*list == wanted)
            return true;
    }
    return false;
}

AVPixelFormat videoFormat(const AVCodec& codec)
{
    // An encoder that lists no formats gets YUV 4:2:0, and so does one that lists it; otherwise
    // the first listed format is used.
    if (!codec.pix_fmts || listContains(codec.pix_fmts, AV_PIX_FMT_NONE, AV_PIX_FMT_YUV420P))
        return AV_PIX_FMT_YUV420P;
    return codec.pix_fmts[0];
}

AVSampleFormat sampleFormat(const AVCodec& codec)
{
    if (!codec.sample_fmts)
        return AV_SAMPLE_FMT_S16;
    if (listContains(codec.sample_fmts, AV_SAMPLE_FMT_NONE, AV_SAMPLE_FMT_S16))
        return AV_SAMPLE_FMT_S16;
    return codec.sample_fmts[0];
}

int sampleRate(const AVCodec& codec)
{
    if (!codec.supported_samplerates)
        return kAudioSampleRate;
    // The list ends with 0. The rate nearest 44,100 wins, and ties keep the earlier rate. {48000,
    // 32000} gives 48000, which is 3,900 away against 12,100.
    int best = codec.supported_samplerates[0];
    for (const int* rate = codec.supported_samplerates; *rate; ++rate) {
        if (std::abs(*rate - kAudioSampleRate) < std::abs(best - kAudioSampleRate))
            best = *rate;
    }
    return best;
}

} // namespace

const AVCodec* ExportStream::findEncoder(const QByteArray& codecName)
{
    // An empty name is not looked up and fails like an unknown one.
    const AVCodec* codec = codecName.isEmpty() ? nullptr : avcodec_find_encoder_by_name(codecName.constData());
    if (!codec)
        m_error = QStringLiteral("codec not found: %1").arg(QString::fromLatin1(codecName));
    return codec;
}

bool ExportStream::openVideo(AVFormatContext* output, const QByteArray& codecName, int width, int height)
{
    const AVCodec* codec = findEncoder(codecName);
    if (!codec)
        return false;
    m_context.reset(avcodec_alloc_context3(codec));
    if (!m_context)
        return false;
    AVCodecContext& c = *m_context;
    c.bit_rate = kVideoBitRate;
    c.width = width;
    c.height = height;
    // With a time base of one tick, a frame's pts is its frame number.
    c.time_base = AVRational{1, VideoTickRate};
    c.framerate = AVRational{VideoTickRate, 1};
    c.gop_size = kGopSize;
    c.pix_fmt = videoFormat(*codec);
    // Limited range with BT.601 (SMPTE 170M) tags, matching the conversion the composer performs.
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_SMPTE170M;
    c.color_primaries = AVCOL_PRI_SMPTE170M;
    c.color_trc = AVCOL_TRC_SMPTE170M;
    if (codec->id == AV_CODEC_ID_MPEG1VIDEO)
        c.mb_decision = FF_MB_DECISION_RD;
    if (codec->id == AV_CODEC_ID_MPEG2VIDEO)
        c.max_b_frames = kMpeg2MaxBFrames;
    return open(output, codec);
}

bool ExportStream::openAudio(AVFormatContext* output, const QByteArray& codecName, int channels)
{
    const AVCodec* codec = findEncoder(codecName);
    if (!codec) {
        std::fputs("codec not found\n", stderr);
        return false;
    }
    m_context.reset(avcodec_alloc_context3(codec));
    if (!m_context) {
        std::fputs("Could not alloc stream\n", stderr);
        return false;
    }
    AVCodecContext& c = *m_context;
    c.bit_rate = kAudioBitRate;
    c.sample_fmt = sampleFormat(*codec);
    c.sample_rate = sampleRate(*codec);
    // Sound timestamps count samples.
    c.time_base = AVRational{1, c.sample_rate};
    av_channel_layout_default(&c.ch_layout, channels);
    const bool opened = open(output, codec);
    if (!opened)
        std::fputs("could not open codec\n", stderr);
    return opened;
}

bool ExportStream::open(AVFormatContext* output, const AVCodec* codec)
{
    m_output = output;
    AVCodecContext* c = m_context.get();
    // This must be set before avcodec_open2, because the encoder builds the extradata that the
    // container stores once at open time.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(c, codec, nullptr);
    if (opened < 0) {
        m_error = ffmpegError("could not open codec", opened);
        return false;
    }
    m_stream = avformat_new_stream(output, nullptr);
    // m_packet is allocated with the object, and a failed allocation is only reported here.
    if (!m_stream || !m_packet) {
        m_error = QStringLiteral("Could not alloc stream");
        return false;
    }
    m_stream->id = static_cast<int>(output->nb_streams) - 1;
    // This is only a request: writing the container header may change the stream's time base,
    // which is why write() rescales every packet.
    m_stream->time_base = c->time_base;
    const int copied = avcodec_parameters_from_context(m_stream->codecpar, c);
    if (copied < 0) {
        m_error = ffmpegError("stream parameters", copied);
        return false;
    }
    return true;
}

int ExportStream::audioFrameSize() const
{
    const AVCodecContext& c = *m_context;
    // The fallback applies when the encoder has no fixed size (0 or 1) or accepts any size: 10000
    // divided by the channel count, halved for 16-bit PCM. Stereo 16-bit PCM gives 10000 / 2 =
    // 5000, then 2500 samples.
    if (c.frame_size > 1 && !(c.codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return c.frame_size;
    const bool pcm16 = c.codec_id == AV_CODEC_ID_PCM_S16LE || c.codec_id == AV_CODEC_ID_PCM_S16BE
        || c.codec_id == AV_CODEC_ID_PCM_U16LE || c.codec_id == AV_CODEC_ID_PCM_U16BE;
    const int samples = kVariableFrameBytes / c.ch_layout.nb_channels;
    return pcm16 ? samples / 2 : samples;
}

bool ExportStream::acceptsShortLastFrame() const
{
    return m_context->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
}

bool ExportStream::write(AVFrame* frame)
{
    const int sent = avcodec_send_frame(m_context.get(), frame);
    if (sent < 0) {
        m_error = ffmpegError("encoding", sent);
        return false;
    }
    for (;;) {
        const int received = avcodec_receive_packet(m_context.get(), m_packet.get());
        // EAGAIN means the encoder wants more input; EOF means a drain with a null frame has
        // emptied it. Both end the call successfully.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0) {
            m_error = ffmpegError("encoding", received);
            return false;
        }
        // Every picture lasts one tick; without a duration the last one would fall outside the edit list
        // that MP4 and QuickTime write, and players would drop it.
        if (m_packet->duration == 0 && m_context->codec_type == AVMEDIA_TYPE_VIDEO)
            m_packet->duration = 1;
        av_packet_rescale_ts(m_packet.get(), m_context->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        // The muxer takes the packet's data and leaves m_packet empty for the next receive.
        const int written = av_interleaved_write_frame(m_output, m_packet.get());
        if (written < 0) {
            m_error = ffmpegError("writing", written);
            return false;
        }
    }
}
