/*
 * Writes interleaved signed 16-bit PCM into a WAV, AIFF or CAF container through libavformat, and
 * builds the sample vectors the tests feed it. No encoder is opened: writePcm fills the stream's
 * codec parameters by hand and puts already-formatted bytes into the packets, so the byte order it
 * writes must match the codec id it chose for the container. tone and ramp return samples frame by
 * frame, channel within frame, which is the order writePcm cuts into blocks.
 */
#include "SoundFixture.h"

#include "media/FFmpegSupport.h"

#include <QFile>

#include <cmath>
#include <numbers>

bool SoundFixture::writePcm(const QString& path, const char* container, int channels, int rate,
                            const std::vector<int16_t>& samples)
{
    AVFormatContext* made = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&made, nullptr, container, file.constData()) < 0)
        return false;
    const OutputContextPtr output(made);
    // Only AIFF gets big-endian samples; WAV and CAF both take little-endian, and both the codec
    // id and the byte placement in the packet loop follow this one flag.
    const bool bigEndian = QByteArray(container) == "aiff";
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream)
        return false;
    AVCodecParameters& parameters = *stream->codecpar;
    parameters.codec_type = AVMEDIA_TYPE_AUDIO;
    parameters.codec_id = bigEndian ? AV_CODEC_ID_PCM_S16BE : AV_CODEC_ID_PCM_S16LE;
    parameters.sample_rate = rate;
    parameters.bits_per_coded_sample = 16;
    // A frame is two bytes per channel; e.g. stereo at 22050 Hz gives block_align 4 and bit_rate
    // 22050 * 2 * 16 = 705600.
    parameters.block_align = 2 * channels;
    parameters.bit_rate = static_cast<int64_t>(rate) * channels * 16;
    av_channel_layout_default(&parameters.ch_layout, channels);
    // A time base of one sample, so the pts and duration set on each packet below count frames.
    stream->time_base = AVRational{1, rate};
    if (avio_open(&output->pb, file.constData(), AVIO_FLAG_WRITE) < 0)
        return false;
    bool ok = avformat_write_header(output.get(), nullptr) >= 0;
    // Integer division drops a trailing part frame when the sample count is not a multiple of
    // channels.
    const int frames = static_cast<int>(samples.size()) / channels;
    constexpr int kBlock = 1024;
    PacketPtr packet(av_packet_alloc());
    // Blocks of 1024 frames; e.g. 13230 frames make 12 full packets and a last one of 942. A
    // failure stops the loop, and ok carries it to the end.
    for (int start = 0; ok && start < frames; start += kBlock) {
        const int count = std::min(kBlock, frames - start);
        ok = av_new_packet(packet.get(), count * channels * 2) >= 0;
        for (int i = 0; ok && i < count * channels; ++i) {
            // Casting to uint16_t keeps the two's-complement bit pattern so the two bytes can be
            // split; e.g. -2 becomes 0xFFFE.
            const auto value = static_cast<uint16_t>(samples[static_cast<size_t>(start * channels + i)]);
            // Little-endian puts the low byte first; for AIFF the two positions swap.
            packet->data[2 * i + (bigEndian ? 1 : 0)] = static_cast<uint8_t>(value & 0xff);
            packet->data[2 * i + (bigEndian ? 0 : 1)] = static_cast<uint8_t>(value >> 8);
        }
        packet->pts = packet->dts = start;
        packet->duration = count;
        packet->stream_index = stream->index;
        ok = ok && av_write_frame(output.get(), packet.get()) >= 0;
        // Releases the payload so the next av_new_packet starts from an empty packet.
        av_packet_unref(packet.get());
    }
    ok = ok && av_write_trailer(output.get()) >= 0;
    // avio_closep runs before ok is tested, so the file is closed even after a failed write, and a
    // failed close alone also makes the result false.
    return avio_closep(&output->pb) >= 0 && ok;
}

std::vector<int16_t> SoundFixture::tone(int channels, int rate, double toneSeconds, double totalSeconds)
{
    // Lengths round to whole frames; e.g. 0.6 s of tone in 1 s at 22050 Hz gives 13230 tone frames
    // out of 22050, and the rest stay zero. toneSeconds must not exceed totalSeconds, since the
    // loop writes into a vector sized from the total.
    const auto frames = static_cast<int>(std::lround(totalSeconds * rate));
    const auto toneFrames = static_cast<int>(std::lround(toneSeconds * rate));
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels), 0);
    for (int i = 0; i < toneFrames; ++i) {
        // Amplitude 16000 is about half the int16 range; the same value goes to every channel of
        // frame i.
        const double value = 16000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(std::lround(value));
    }
    return samples;
}

std::vector<int16_t> SoundFixture::ramp(int channels, int frames)
{
    // Frame-major order makes sample i * channels + c equal rampValue(i, c).
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            samples.push_back(rampValue(i, c));
    }
    return samples;
}
