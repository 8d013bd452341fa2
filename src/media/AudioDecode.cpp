/*
 * Opens a project's sound file through FFmpeg, with the demuxer, protocol and codecs held to fixed
 * lists, then decodes its first audio stream into one output format kept in a sample queue. Reads
 * take samples from that queue; refill() feeds it by reading packets, draining the decoder frame
 * by frame and converting each frame. The converter is rebuilt whenever the decoded rate, format
 * or layout changes. At the end of the stream the decoder and converter are flushed, and when
 * looping the file is rewound. A seek empties the queue and records the wanted time, so the first
 * frame decoded afterwards tells how many leading samples to drop.
 */
#include "media/AudioDecode.h"

#include "media/FFmpegLibrary.h"
#include "media/FFmpegSupport.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Sound files a project can hold, by extension, with the only demuxer allowed to read each.
struct SoundFormat {
    const char* extension;
    const char* demuxer;
};
constexpr SoundFormat kSoundFormats[] = {
    {"caf", "caf"}, {"wav", "wav"}, {"aif", "aiff"}, {"aiff", "aiff"}, {"aifc", "aiff"},
};
// Names the demuxers of kSoundFormats; FFmpeg may use no other demuxer for the file.
constexpr const char* kFormatWhitelist = "caf,wav,aiff";
// What recorders put into those containers; anything else in a project's sound file is not ours.
constexpr const char* kCodecWhitelist =
    "pcm_s8,pcm_u8,pcm_s16le,pcm_s16be,pcm_s24le,pcm_s24be,pcm_s32le,pcm_s32be,pcm_f32le,pcm_f32be,pcm_f64le,"
    "pcm_f64be,pcm_alaw,pcm_mulaw,adpcm_ima_qt,adpcm_ima_wav,adpcm_ms,aac,alac,mp3float,mp3";
// Files with more channels are refused in beginDecodec.
constexpr int kMaxChannels = 8;

const char* demuxerForPath(const QString& path)
{
    // Matched on the lower-cased suffix, so "Sound.WAV" picks the wav demuxer, and the three AIFF
    // spellings share one demuxer.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const SoundFormat& format : kSoundFormats) {
        if (suffix == QLatin1String(format.extension))
            return format.demuxer;
    }
    // Any other extension gives null, which openAudioInput refuses before FFmpeg sees the file.
    return nullptr;
}

// WAV files without a channel mask report an unordered layout, which the resampler cannot place.
AVChannelLayout orderedLayout(const AVChannelLayout& layout)
{
    // The caller owns the result and must uninit it: convert and beginDecodec do, and
    // buildConverter keeps it as swrInLayout. A two-channel WAV without a mask becomes the default
    // stereo layout.
    AVChannelLayout result{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&result, layout.nb_channels);
    else
        av_channel_layout_copy(&result, &layout);
    return result;
}

void diagnostic(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
}

} // namespace

// Holds every FFmpeg object and read position of the open file; the packet and frame are allocated
// once and reused for each file.
struct AudioDecode::State {
    InputContextPtr input;
    CodecContextPtr codec;
    int streamIndex = -1;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};

    // Output format and the converter into it; the converter is rebuilt when the decoded format changes.
    int outRate = 0;
    AVChannelLayout outLayout{};
    AVSampleFormat outFormat = AV_SAMPLE_FMT_S16;
    SwrContextPtr swr;
    // The input the converter was built for, compared with each decoded frame in convert.
    AVChannelLayout swrInLayout{};
    int swrInRate = 0;
    int swrInFormat = -1;
    AudioFifoPtr fifo;
    // One buffer per output plane, holding convertedCapacity samples per channel; it only grows.
    uint8_t** converted = nullptr;
    int convertedCapacity = 0;
    std::vector<uint8_t> package;  // the block getNextPackage hands out

    // demuxEnded is set once reading fails and the drain packet has been sent; decoderEnded is set
    // when the decoder stops or a conversion fails; samplesSinceRewind counts samples converted
    // since the last open, seek or rewind.
    bool demuxEnded = false;
    bool decoderEnded = false;
    qint64 samplesSinceRewind = 0;
    // After a seek: the stream time wanted, until the first decoded frame tells how much lies before it,
    // and then the output samples still to be dropped.
    int64_t seekTarget = AV_NOPTS_VALUE;
    int64_t dropSamples = 0;

    ~State()
    {
        // These buffers and layouts are not held by the smart pointers, so they are freed by hand.
        freeConverted();
        av_channel_layout_uninit(&outLayout);
        av_channel_layout_uninit(&swrInLayout);
    }

    void freeConverted()
    {
        // converted[0] owns the single allocation behind all planes, so it is freed before the
        // pointer array.
        if (converted)
            av_freep(&converted[0]);
        av_freep(&converted);
        convertedCapacity = 0;
    }

    bool reserveConverted(int samples)
    {
        // A request for 1024 samples keeps a 4096-sample buffer, while a request for 5000 frees it
        // and allocates 5000.
        if (samples <= convertedCapacity)
            return true;
        freeConverted();
        if (av_samples_alloc_array_and_samples(&converted, nullptr, outLayout.nb_channels, samples, outFormat, 0) < 0)
            return false;
        convertedCapacity = samples;
        return true;
    }

    bool buildConverter(const AVChannelLayout& inLayout, AVSampleFormat inFormat, int inRate)
    {
        swr.reset();
        av_channel_layout_uninit(&swrInLayout);
        // The converter gets the ordered layout, and that same layout is kept to compare later
        // frames against.
        AVChannelLayout in = orderedLayout(inLayout);
        SwrContext* context = nullptr;
        const int made =
            swr_alloc_set_opts2(&context, &outLayout, outFormat, outRate, &in, inFormat, inRate, 0, nullptr);
        swr.reset(context);
        swrInLayout = in;
        swrInRate = inRate;
        swrInFormat = inFormat;
        return made >= 0 && swr_init(swr.get()) >= 0;
    }

    // Moves what the converter still holds back into the queue.
    bool flushConverter()
    {
        if (!swr)
            return true;
        for (;;) {
            // With no new input, this tells how many samples the converter's buffered input still
            // yields.
            const int pending = swr_get_out_samples(swr.get(), 0);
            if (pending <= 0)
                return true;
            if (!reserveConverted(pending))
                return false;
            const int got = swr_convert(swr.get(), converted, pending, nullptr, 0);
            // Zero means the converter is empty; a negative count is an error.
            if (got <= 0)
                return got == 0;
            // The queue grows to take the samples, so a short write means it could not grow.
            if (av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(converted), got) < got)
                return false;
        }
    }

    bool convert(const AVFrame& decoded)
    {
        const auto format = static_cast<AVSampleFormat>(decoded.format);
        AVChannelLayout in = orderedLayout(decoded.ch_layout);
        // The comparison uses the ordered layout, because the converter was built with it.
        const bool same = swr && swrInRate == decoded.sample_rate && swrInFormat == decoded.format
            && av_channel_layout_compare(&swrInLayout, &in) == 0;
        av_channel_layout_uninit(&in);
        // The old converter's leftover samples are queued first, so a format change mid-file loses
        // none.
        if (!same && (!flushConverter() || !buildConverter(decoded.ch_layout, format, decoded.sample_rate)))
            return false;
        // This is an upper bound for the frame plus what the converter holds: 1024 input samples
        // from 44100 Hz to 48000 Hz give about 1115, plus the converter's delay.
        const int capacity = swr_get_out_samples(swr.get(), decoded.nb_samples);
        if (capacity < 0 || !reserveConverted(capacity))
            return false;
        const int got = swr_convert(swr.get(), converted, capacity,
                                    const_cast<const uint8_t**>(decoded.extended_data), decoded.nb_samples);
        if (got < 0)
            return false;
        // The count is taken before trimming, so samples dropped after a seek still show that the
        // sound yields samples, which refill relies on to stop looping an empty sound.
        samplesSinceRewind += got;
        if (av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(converted), got) < got)
            return false;
        // Trimming runs after the write, so the drop applies to samples already queued.
        trimAfterSeek(decoded);
        return true;
    }

    // A seek lands on the packet at or before the wanted time; what comes before it is dropped here.
    void trimAfterSeek(const AVFrame& decoded)
    {
        if (seekTarget != AV_NOPTS_VALUE) {
            const int64_t start = decoded.best_effort_timestamp;
            if (start != AV_NOPTS_VALUE && start < seekTarget) {
                const AVRational timeBase = input->streams[streamIndex]->time_base;
                // With a 1/44100 time base, 48000 Hz output and a frame starting 1000 ticks before
                // the target, 1000·48000/44100 ≈ 1088 samples are dropped.
                dropSamples = av_rescale_q(seekTarget - start, timeBase, AVRational{1, outRate});
            }
            // The target is read only from the first frame; later frames just pay off what remains
            // of dropSamples.
            seekTarget = AV_NOPTS_VALUE;
        }
        // A drop larger than the queue spreads over later frames: dropping 1088 from a queue of
        // 500 drains 500 and leaves 588.
        const int64_t dropped = std::min<int64_t>(dropSamples, av_audio_fifo_size(fifo.get()));
        if (dropped > 0) {
            av_audio_fifo_drain(fifo.get(), static_cast<int>(dropped));
            dropSamples -= dropped;
        }
    }
};

AudioDecode::AudioDecode()
    : m_state(std::make_unique<State>())
{
}

AudioDecode::~AudioDecode()
{
    endDecodec();
}

void AudioDecode::decodeWithFilePath(const QString& path)
{
    // Reopening always starts from a closed state.
    endDecodec();
    m_path = path;
    m_error.clear();
    // Each step runs only when the one before succeeded, so m_error holds the cause of the first
    // failure.
    m_canGetBuffer = FFmpegLibrary::load(&m_error) && openAudioInput() && beginDecodec();
    // Closes whatever a failing step left half open.
    if (!m_canGetBuffer)
        endDecodec();
}

bool AudioDecode::openAudioInput()
{
    State& state = *m_state;
    const char* demuxer = demuxerForPath(m_path);
    const QFileInfo file(m_path);
    // The path must be absolute and name an existing regular file, as well as carry one of the
    // listed extensions.
    if (!demuxer || !file.isAbsolute() || !file.isFile()) {
        m_error = QStringLiteral("not a local CAF, WAV or AIFF file");
        diagnostic("av_open_input_file error");
        return false;
    }
    // The demuxer is fixed by the name and only local files may be read, so a crafted "audio.wav" cannot
    // turn into a playlist or a script that reaches other files or the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "codec_whitelist", kCodecWhitelist, 0);
    AVFormatContext* context = nullptr;
    // The "file:" prefix makes FFmpeg read the path as a local file, even when it contains a
    // colon.
    const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(file.absoluteFilePath());
    // The forced demuxer means the content is not probed for another format, so a file whose
    // content does not match its extension fails here.
    const int opened = avformat_open_input(&context, url.constData(), av_find_input_format(demuxer), &options);
    av_dict_free(&options);
    if (opened < 0) {
        m_error = ffmpegError("av_open_input_file error", opened);
        diagnostic("av_open_input_file error");
        return false;
    }
    // From here the context is owned by State, so the failure paths below are closed by
    // endDecodec.
    state.input.reset(context);
    const int probed = avformat_find_stream_info(context, nullptr);
    if (probed < 0) {
        m_error = ffmpegError("av_find_stream_info error", probed);
        diagnostic("av_find_stream_info error");
        return false;
    }
    int videoIndex = -1;
    // The first audio stream wins; a video stream is only noted for the diagnostic.
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVMediaType type = context->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO && state.streamIndex < 0)
            state.streamIndex = static_cast<int>(i);
        else if (type == AVMEDIA_TYPE_VIDEO && videoIndex < 0)
            videoIndex = static_cast<int>(i);
    }
    if (state.streamIndex >= 0) {
        diagnostic("audiostream");
        return true;
    }
    if (videoIndex >= 0)
        diagnostic("videostream");
    m_error = QStringLiteral("no audio stream");
    return false;
}

bool AudioDecode::beginDecodec()
{
    State& state = *m_state;
    const AVCodecParameters* parameters = state.input->streams[state.streamIndex]->codecpar;
    const int channels = parameters->ch_layout.nb_channels;
    // For example, a ten-channel file or a zero sample rate is refused.
    if (channels < 1 || channels > kMaxChannels || parameters->sample_rate <= 0) {
        m_error = QStringLiteral("unsupported channel count or sample rate");
        return false;
    }
    m_channels = channels;
    m_sampleRate = parameters->sample_rate;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder) {
        m_error = QStringLiteral("no decodec");
        diagnostic("no decodec");
        return false;
    }
    state.codec.reset(avcodec_alloc_context3(decoder));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", kCodecWhitelist, 0);
    // Allocation failure becomes ENOMEM and a failed parameter copy becomes EINVAL, so all three
    // failures share one error path.
    const int opened = !state.codec ? AVERROR(ENOMEM)
        : avcodec_parameters_to_context(state.codec.get(), parameters) < 0
        ? AVERROR(EINVAL)
        : avcodec_open2(state.codec.get(), decoder, &options);
    av_dict_free(&options);
    if (opened < 0) {
        m_error = ffmpegError("avcodec_open error", opened);
        diagnostic("avcodec_open error");
        return false;
    }
    // The default output is the file's own rate and ordered layout, as 16-bit interleaved samples.
    AVChannelLayout layout = orderedLayout(parameters->ch_layout);
    const bool converts = setOutputFormat(m_sampleRate, layout, AV_SAMPLE_FMT_S16);
    av_channel_layout_uninit(&layout);
    return converts;
}

bool AudioDecode::setOutputFormat(int sampleRate, const AVChannelLayout& layout, AVSampleFormat format)
{
    State& state = *m_state;
    // av_channel_layout_check answers 0 for an invalid layout.
    if (!state.codec || sampleRate <= 0 || av_channel_layout_check(&layout) == 0 || format == AV_SAMPLE_FMT_NONE) {
        m_canGetBuffer = false;
        return false;
    }
    state.outRate = sampleRate;
    av_channel_layout_uninit(&state.outLayout);
    av_channel_layout_copy(&state.outLayout, &layout);
    state.outFormat = format;
    // Buffers sized for the old format no longer fit.
    state.freeConverted();
    // The queue starts at one sample and grows with each write.
    state.fifo.reset(av_audio_fifo_alloc(format, layout.nb_channels, 1));
    const AVCodecContext& codec = *state.codec;
    // The converter is built from the codec's announced input, and convert rebuilds it when frames
    // differ.
    const bool built = state.fifo && state.buildConverter(codec.ch_layout, codec.sample_fmt, codec.sample_rate);
    if (!built) {
        m_error = QStringLiteral("the sound cannot be converted to the output format");
        m_canGetBuffer = false;
    }
    return built;
}

bool AudioDecode::drainDecoder()
{
    State& state = *m_state;
    for (;;) {
        // EAGAIN means the decoder wants more packets; any other negative value (end after the
        // drain packet, or an error) ends the decoder.
        const int received = avcodec_receive_frame(state.codec.get(), state.frame.get());
        if (received == AVERROR(EAGAIN))
            return false;
        if (received < 0) {
            state.decoderEnded = true;
            return false;
        }
        const bool converted = state.convert(*state.frame);
        av_frame_unref(state.frame.get());
        if (!converted) {
            state.decoderEnded = true;
            return false;
        }
        // A frame that queues nothing, such as one fully trimmed after a seek, lets the loop take
        // the next frame.
        if (av_audio_fifo_size(state.fifo.get()) > 0)
            return true;
    }
}

bool AudioDecode::refill()
{
    State& state = *m_state;
    for (;;) {
        if (drainDecoder())
            return true;
        if (state.decoderEnded) {
            // The converter's tail is queued before looping or stopping, so the end of the sound
            // is not lost.
            if (!state.flushConverter())
                return false;
            // Looping a sound that yields no samples at all would spin for ever.
            if (!m_isLoop || state.samplesSinceRewind == 0)
                return false;
            // Stream -1 seeks in AV_TIME_BASE units, here to the start of the file.
            if (av_seek_frame(state.input.get(), -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
                return false;
            avcodec_flush_buffers(state.codec.get());
            state.demuxEnded = false;
            state.decoderEnded = false;
            state.samplesSinceRewind = 0;
            // The flushed tail may already have queued samples to hand out.
            if (av_audio_fifo_size(state.fifo.get()) > 0)
                return true;
            continue;
        }
        if (state.demuxEnded)
            return false;
        const int read = av_read_frame(state.input.get(), state.packet.get());
        if (read < 0) {
            state.demuxEnded = true;
            // The null packet puts the decoder into draining, so the next drain returns its last
            // frames and then its end.
            avcodec_send_packet(state.codec.get(), nullptr);
            continue;
        }
        // A packet the decoder refuses is skipped; the sound goes on with the next one.
        if (state.packet->stream_index == state.streamIndex)
            avcodec_send_packet(state.codec.get(), state.packet.get());
        // Packets of other streams are released unread.
        av_packet_unref(state.packet.get());
    }
}

int AudioDecode::readSamples(uint8_t** planes, int count)
{
    State& state = *m_state;
    if (!m_canGetBuffer || count < 1 || !state.fifo)
        return 0;
    // Decodes until `count` samples are queued or nothing more comes.
    while (av_audio_fifo_size(state.fifo.get()) < count) {
        if (!refill())
            break;
    }
    const int available = std::min(count, av_audio_fifo_size(state.fifo.get()));
    if (available <= 0)
        return 0;
    return std::max(0, av_audio_fifo_read(state.fifo.get(), reinterpret_cast<void**>(planes), available));
}

int AudioDecode::getNextData(uint8_t* data, int size)
{
    const State& state = *m_state;
    if (!m_canGetBuffer || size < 1 || av_sample_fmt_is_planar(state.outFormat))
        return 0;
    const int frameBytes = av_get_bytes_per_sample(state.outFormat) * state.outLayout.nb_channels;
    if (frameBytes <= 0)
        return 0;
    uint8_t* planes[] = {data};
    // The byte size is rounded down to whole frames: 1000 bytes of stereo 16-bit output (4 bytes a
    // frame) gives 250 frames.
    return readSamples(planes, size / frameBytes) * frameBytes;
}

int AudioDecode::getNextPackage(const uint8_t** data)
{
    State& state = *m_state;
    *data = nullptr;
    if (!m_canGetBuffer || !state.fifo || av_sample_fmt_is_planar(state.outFormat))
        return 0;
    // Decoding happens only when the queue is empty, so samples already queued are handed out
    // first.
    if (av_audio_fifo_size(state.fifo.get()) == 0)
        refill();
    const int samples = av_audio_fifo_size(state.fifo.get());
    const int frameBytes = av_get_bytes_per_sample(state.outFormat) * state.outLayout.nb_channels;
    if (samples <= 0 || frameBytes <= 0)
        return 0;
    // The block is reused and resized on each call, which is why `*data` is valid only until the
    // next read.
    state.package.resize(static_cast<size_t>(samples) * static_cast<size_t>(frameBytes));
    uint8_t* planes[] = {state.package.data()};
    const int got = av_audio_fifo_read(state.fifo.get(), reinterpret_cast<void**>(planes), samples);
    if (got <= 0)
        return 0;
    *data = state.package.data();
    return got * frameBytes;
}

bool AudioDecode::seekToFrame(int64_t frame)
{
    State& state = *m_state;
    if (!m_canGetBuffer || frame < 0)
        return false;
    const AVStream& stream = *state.input->streams[state.streamIndex];
    // Frame 44100 of a 44100 Hz file with a 1/1000 time base gives 1000, shifted by the stream's
    // start time.
    int64_t target = av_rescale_q(frame, AVRational{1, m_sampleRate}, stream.time_base);
    if (stream.start_time != AV_NOPTS_VALUE)
        target += stream.start_time;
    // A backward seek lands at or before the target; trimAfterSeek drops the difference.
    const bool sought = av_seek_frame(state.input.get(), state.streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0;
    // Some demuxers refuse a time at or past the end; there is nothing left to read from there.
    const bool pastEnd = !sought && frame >= std::llround(estimatedDuration() * m_sampleRate);
    if (!sought && !pastEnd)
        return false;
    avcodec_flush_buffers(state.codec.get());
    // The converter may still hold samples from before the seek; it is rebuilt with the next frame.
    state.swr.reset();
    av_audio_fifo_reset(state.fifo.get());
    // Past the end both flags are set, so the next read yields nothing, even when looping, because
    // no sample has been converted since.
    state.demuxEnded = pastEnd;
    state.decoderEnded = pastEnd;
    state.samplesSinceRewind = 0;
    state.seekTarget = target;
    state.dropSamples = 0;
    return true;
}

double AudioDecode::estimatedDuration() const
{
    const State& state = *m_state;
    if (!state.input || state.streamIndex < 0)
        return 0;
    const AVStream& stream = *state.input->streams[state.streamIndex];
    // The stream's own duration comes first, then the container's, which is counted in
    // AV_TIME_BASE units.
    if (stream.duration > 0)
        return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    if (state.input->duration > 0)
        return static_cast<double>(state.input->duration) / AV_TIME_BASE;
    return 0;
}

void AudioDecode::endDecodec()
{
    State& state = *m_state;
    state.codec.reset();
    state.input.reset();
    state.swr.reset();
    state.fifo.reset();
    state.freeConverted();
    // The swap frees the block's memory instead of only emptying it.
    std::vector<uint8_t>().swap(state.package);
    // Clears the positions, so the next file starts fresh.
    state.streamIndex = -1;
    state.demuxEnded = false;
    state.decoderEnded = false;
    state.samplesSinceRewind = 0;
    state.seekTarget = AV_NOPTS_VALUE;
    state.dropSamples = 0;
    m_canGetBuffer = false;
}
