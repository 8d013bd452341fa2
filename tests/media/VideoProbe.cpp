/*
 * Reads a media file back with libavformat and libavcodec into a VideoProbe: container name and
 * brand, the codec and shape of the first video and the first audio stream, the mean Y, U and V of
 * each decoded picture around its centre and any requested points, and the decoded sound mixed
 * down to mono float. read opens and probes the file, prepares one Decoder per stream kind, then
 * sends each packet to the decoder of its stream and drains that decoder through one shared
 * AVFrame; a null packet at the end flushes the frames each decoder still holds. The resampler is
 * built lazily from the first audio frame, keeping its rate and changing only channels and sample
 * format. soundEndSeconds then scans that mono sound in 10 ms blocks.
 */
#include "VideoProbe.h"

#include "media/FFmpegSupport.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// The mean of each plane over the 32 x 32 samples around `centre` (kept inside the picture).
VideoProbe::Yuv around(const AVFrame& frame, QPoint centre)
{
    // The window is 32 samples square, or smaller when the plane is, and is clamped so it never
    // leaves the plane; e.g. centre x 5 in a 640-wide plane gives x0 = clamp(-11, 0, 608) = 0.
    const auto mean = [&](int plane, int w, int h, int cx, int cy) {
        const int size = std::min({32, w, h});
        const int x0 = std::clamp(cx - size / 2, 0, w - size);
        const int y0 = std::clamp(cy - size / 2, 0, h - size);
        double sum = 0;
        for (int y = y0; y < y0 + size; ++y) {
            for (int x = x0; x < x0 + size; ++x)
                sum += frame.data[plane][y * frame.linesize[plane] + x];
        }
        return sum / (size * size);
    };
    // Chroma planes are taken as half width and height, the 4:2:0 layout, so the point is halved
    // too and a 32 x 32 chroma window covers 64 x 64 picture pixels.
    const int cw = frame.width / 2;
    const int ch = frame.height / 2;
    return {mean(0, frame.width, frame.height, centre.x(), centre.y()),
            mean(1, cw, ch, centre.x() / 2, centre.y() / 2), mean(2, cw, ch, centre.x() / 2, centre.y() / 2)};
}

VideoProbe::Yuv middle(const AVFrame& frame)
{
    return around(frame, QPoint(frame.width / 2, frame.height / 2));
}

// One per stream kind; index -1 means no stream of that kind has been taken yet, which is how read
// keeps only the first of each.
struct Decoder {
    CodecContextPtr context;
    int index = -1;

    bool open(const AVStream& stream)
    {
        const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
        // Without a decoder for the codec the context stays null, and read's loops then send this
        // stream nothing.
        context.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        index = stream.index;
        return context && avcodec_parameters_to_context(context.get(), stream.codecpar) >= 0
            && avcodec_open2(context.get(), codec, nullptr) >= 0;
    }
};

} // namespace

VideoProbe VideoProbe::read(const QString& path, const std::vector<QPoint>& points)
{
    VideoProbe probe;
    AVFormatContext* made = nullptr;
    // On failure the probe returns with opened false and every other field at its default.
    if (avformat_open_input(&made, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return probe;
    const InputContextPtr input(made);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return probe;
    // Set before any decoding, so a file whose streams cannot be decoded still reports opened.
    probe.opened = true;
    probe.formatName = QString::fromLatin1(input->iformat->name);
    // Only containers that store a major_brand fill this; for the others majorBrand stays empty.
    if (const AVDictionaryEntry* brand = av_dict_get(input->metadata, "major_brand", nullptr, 0))
        probe.majorBrand = QString::fromLatin1(brand->value);

    Decoder video;
    Decoder audio;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream& stream = *input->streams[i];
        const AVCodecParameters& p = *stream.codecpar;
        if (p.codec_type == AVMEDIA_TYPE_VIDEO && video.index < 0) {
            probe.videoCodec = QString::fromLatin1(avcodec_get_name(p.codec_id));
            probe.width = p.width;
            probe.height = p.height;
            // Left at 0 when the container states no duration.
            if (stream.duration > 0)
                probe.videoStreamSeconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
            video.open(stream);
        } else if (p.codec_type == AVMEDIA_TYPE_AUDIO && audio.index < 0) {
            probe.hasAudio = true;
            probe.audioCodec = QString::fromLatin1(avcodec_get_name(p.codec_id));
            probe.sampleRate = p.sample_rate;
            probe.channels = p.ch_layout.nb_channels;
            audio.open(stream);
        }
    }

    SwrContextPtr mixer;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    // Drains every frame the decoder has ready; called after each packet and once more after the
    // flush.
    const auto take = [&](Decoder& decoder) {
        while (avcodec_receive_frame(decoder.context.get(), frame.get()) >= 0) {
            // Told apart by address, since video and audio share this lambda and the one frame
            // buffer.
            if (&decoder == &video) {
                probe.frames.push_back(middle(*frame));
                std::vector<Yuv> sampled;
                for (const QPoint& point : points)
                    sampled.push_back(around(*frame, point));
                probe.samples.push_back(std::move(sampled));
            } else {
                // Built from the first audio frame only; later frames are converted with that
                // frame's layout, format and rate.
                if (!mixer) {
                    SwrContext* swr = nullptr;
                    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
                    // Input and output rate are the same, so only the channels are mixed to mono
                    // and the samples turned to float.
                    swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, frame->sample_rate, &frame->ch_layout,
                                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
                    mixer.reset(swr);
                    swr_init(mixer.get());
                }
                // 64 places beyond the frame's own sample count, so samples the resampler held
                // back can come out with this call.
                std::vector<float> block(static_cast<size_t>(frame->nb_samples) + 64);
                uint8_t* out[] = {reinterpret_cast<uint8_t*>(block.data())};
                const int got = swr_convert(mixer.get(), out, static_cast<int>(block.size()),
                                            const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                if (got > 0)
                    probe.sound.insert(probe.sound.end(), block.begin(), block.begin() + got);
            }
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Each packet goes only to the decoder of its stream; packets of other streams, and of a
        // stream with no decoder context, are dropped.
        for (Decoder* decoder : {&video, &audio}) {
            if (decoder->context && packet->stream_index == decoder->index) {
                // The send result is not checked; take still drains whatever frames are ready.
                avcodec_send_packet(decoder->context.get(), packet.get());
                take(*decoder);
            }
        }
        av_packet_unref(packet.get());
    }
    for (Decoder* decoder : {&video, &audio}) {
        if (decoder->context) {
            // A null packet starts draining, so the frames the decoder still holds come out in
            // take.
            avcodec_send_packet(decoder->context.get(), nullptr);
            take(*decoder);
        }
    }
    return probe;
}

double VideoProbe::soundEndSeconds(float threshold) const
{
    // A block is a hundredth of a second in samples, at least 1; e.g. 44100 Hz gives 441.
    const size_t block = static_cast<size_t>(std::max(1, sampleRate / 100));
    double end = 0;
    // Only whole blocks count; a trailing part block is ignored.
    for (size_t start = 0; start + block <= sound.size(); start += block) {
        double energy = 0;
        for (size_t i = start; i < start + block; ++i)
            energy += static_cast<double>(sound[i]) * sound[i];
        // RMS of the block; the last block above threshold sets end, so silence after a tone
        // leaves end where the tone stopped. E.g. a tone filling the first 26460 samples at 44100
        // Hz fills 60 blocks, giving 26460 / 44100 = 0.6 s; with no block above threshold the
        // result stays 0.
        if (std::sqrt(energy / static_cast<double>(block)) > threshold)
            end = static_cast<double>(start + block) / sampleRate;
    }
    return end;
}
