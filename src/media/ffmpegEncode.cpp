/*
 * Exports a project to a video file. encoder() checks the size, the project, its speed, the FFmpeg
 * library and the container, then opens an atomic file and passes that file's device to writeFile.
 * writeFile builds an FFmpeg output with an optional video stream and an optional audio stream,
 * routes FFmpeg's output through callbacks that write into the device, and interleaves sound and
 * picture frames until both reach the plan's length. Every failure sets m_error through fail().
 * The write callback records the system's error in m_fileError, so encoder can report a refused
 * write through the atomic file.
 */
#include "media/ffmpegEncode.h"

#include "media/AudioDecode.h"
#include "media/ExportContainerTable.h"
#include "media/ExportFrameComposer.h"
#include "media/ExportPlan.h"
#include "media/ExportStream.h"
#include "media/FFmpegLibrary.h"
#include "platform/AtomicFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <optional>

namespace {

// Stereo at most: the encoders of the table take no more, and a project's sound is speech or music.
constexpr int kMaxExportChannels = 2;
// Size of the buffer FFmpeg fills before each writeToFile call; it is allocated with av_malloc
// because IoContextFree releases it with av_freep.
constexpr int kIoBufferSize = 64 * 1024;

// The file FFmpeg writes through, and the error number of the first write that failed: FFmpeg's own error
// for it would only say "Input/output error", where the system said why (a full disk, as a rule).
struct FileOutput {
    QIODevice* device;
    int* error;
};

// FFmpeg writes through the atomic file's device, which keeps the data beside the final name until it is
// committed.
int writeToFile(void* opaque, uint8_t* data, int size)
{
    const auto* output = static_cast<FileOutput*>(opaque);
    // errno is cleared first, so a failed write that sets no errno reports EIO rather than a value
    // left by an earlier call.
    errno = 0;
    if (output->device->write(reinterpret_cast<const char*>(data), size) == size)
        return size;
    const int error = errno != 0 ? errno : EIO;
    // Only the first failed write's error is kept; later failures do not overwrite it.
    if (*output->error == 0)
        *output->error = error;
    // FFmpeg expects a negative AVERROR code from a failed write.
    return AVERROR(error);
}

int64_t seekInFile(void* opaque, int64_t offset, int whence)
{
    QIODevice* file = static_cast<FileOutput*>(opaque)->device;
    // AVSEEK_FORCE is masked off so the mode is matched on its own; AVSEEK_SIZE asks for the size
    // without moving.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file->size();
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += file->pos();
        break;
    case SEEK_END:
        offset += file->size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    // The result is the new absolute position: SEEK_CUR with offset -8 at position 100 seeks to 92
    // and returns 92.
    return file->seek(offset) ? offset : AVERROR(EIO);
}

struct IoContextFree {
    void operator()(AVIOContext* io) const
    {
        // The buffer is freed through the context's own field before the context itself is freed.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

} // namespace

ffmpegEncode::ffmpegEncode() = default;
ffmpegEncode::~ffmpegEncode() = default;

bool ffmpegEncode::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool ffmpegEncode::encoder(const QString& path, QSizeF size)
{
    m_error.clear();
    // Written as !(x >= 1.0) so that NaN is rejected along with sizes under one pixel.
    if (!(size.width() >= 1.0) || !(size.height() >= 1.0) || size.width() > 16384.0 || size.height() > 16384.0)
        return fail(QStringLiteral("the frame size is not usable"));
    const int width = static_cast<int>(size.width());
    const int height = static_cast<int>(size.height());
    // 4:2:0 halves the chroma in both directions; a width of 641 (or 641.7 truncated to 641) is
    // refused here.
    if (width % 2 != 0 || height % 2 != 0)
        return fail(QStringLiteral("4:2:0 pictures need an even width and height"));
    if (!m_projDataModel)
        return fail(QStringLiteral("no project to export"));
    const ExportPlan plan = ExportPlan::fromProject(*m_projDataModel);
    if (!plan.isExportable())
        return fail(QStringLiteral("the project's speed gives no playable video"));
    if (QString why; !FFmpegLibrary::load(&why))
        return fail(why);
    const std::optional<ExportContainer> container = ExportContainerTable::containerForPath(path);
    if (!container)
        return fail(QStringLiteral("this file type writes several files and cannot be exported to"));

    // Written beside its name and moved into place whole: a failure never leaves a partial file and never
    // harms a file already at that name.
    AtomicFile file(QFileInfo(path).absoluteFilePath());
    // Reset so that an earlier export's failure is not reported for this one.
    m_writeFailure = AtomicFile::Failure::None;
    m_fileError = 0;
    const auto fileFailed = [this, &file](const char* what) {
        m_writeFailure = file.failure();
        return fail(QStringLiteral("%1: %2").arg(QLatin1String(what), file.errorString()));
    };
    if (!file.open())
        return fileFailed("cannot write the file");
    // With m_fileError still 0, writeFile failed for a reason of its own and m_error already holds
    // that reason.
    if (!writeFile(*file.device(), plan, *container, width, height)) {
        // A write the disk refused is the file's failure, named and told like every other one.
        if (m_fileError == 0)
            return false;
        file.deviceWriteFailed(m_fileError);
        return fileFailed("cannot write the file");
    }
    // True only once commit succeeds; a failed commit sets the error and still returns false.
    return file.commit() || fileFailed("cannot finish the file");
}

bool ffmpegEncode::writeFile(QIODevice& file, const ExportPlan& plan, const ExportContainer& container, int width,
                             int height)
{
    AVFormatContext* made = nullptr;
    // The format is chosen only by the container table's name, not guessed from a file name.
    const int allocated = avformat_alloc_output_context2(&made, nullptr, container.formatName.constData(), nullptr);
    if (allocated < 0 || !made)
        return fail(ffmpegError("no output format", allocated));
    const OutputContextPtr output(made);

    std::optional<ExportStream> video;
    if (!container.videoCodec.isEmpty()) {
        video.emplace();
        if (!video->openVideo(output.get(), container.videoCodec, width, height))
            return fail(video->errorString());
    }
    AudioDecode sound;
    std::optional<ExportStream> audio;
    // An audio stream is added even without a sound file; it is then filled with silence.
    if (m_needAudio && !container.audioCodec.isEmpty()) {
        if (!plan.soundPath.isEmpty())
            sound.decodeWithFilePath(plan.soundPath);
        // A 6-channel sound is exported as stereo, and a channel count below 1 gives mono.
        const int channels = std::clamp(sound.channels(), 1, kMaxExportChannels);
        audio.emplace();
        if (!audio->openAudio(output.get(), container.audioCodec, channels))
            return fail(audio->errorString());
        const AVCodecContext& c = *audio->context();
        // A sound that cannot be converted leaves the stream silent, as a missing one does.
        if (sound.canGetBuffer())
            sound.setOutputFormat(c.sample_rate, c.ch_layout, c.sample_fmt);
    }
    if (!video && !audio)
        return fail(QStringLiteral("the file type holds neither video nor sound"));
    // Without video the composer still needs a pixel format, but its validity is checked only when
    // there is video.
    const AVPixelFormat pixelFormat = video ? video->context()->pix_fmt : AV_PIX_FMT_YUV420P;
    ExportFrameComposer composer(plan, width, height, pixelFormat);
    if (video && !composer.isValid())
        return fail(QStringLiteral("cannot convert pictures for the video encoder"));

    FramePtr soundFrame;
    if (audio) {
        const AVCodecContext& c = *audio->context();
        // One audio frame is reused for every write; writeSound makes it writable again before
        // filling it.
        soundFrame.reset(av_frame_alloc());
        if (!soundFrame)
            return fail(QStringLiteral("out of memory"));
        soundFrame->format = c.sample_fmt;
        soundFrame->sample_rate = c.sample_rate;
        soundFrame->nb_samples = audio->audioFrameSize();
        if (av_channel_layout_copy(&soundFrame->ch_layout, &c.ch_layout) < 0
            || av_frame_get_buffer(soundFrame.get(), 0) < 0)
            return fail(QStringLiteral("out of memory"));
    }

    // target is declared before io so it outlives the context that holds a pointer to it.
    FileOutput target{&file, &m_fileError};
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    const std::unique_ptr<AVIOContext, IoContextFree> io(
        buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, &target, nullptr, writeToFile, seekInFile) : nullptr);
    if (!io) {
        // When the buffer was allocated but the context was not, the buffer is freed here, because
        // IoContextFree only runs for a non-null context.
        av_free(buffer);
        return fail(QStringLiteral("out of memory"));
    }
    output->pb = io.get();
    // Marks pb as the caller's own I/O, so FFmpeg does not try to close it as if it had opened it.
    output->flags |= AVFMT_FLAG_CUSTOM_IO;

    const qint64 frames = video ? plan.frameCount() : 0;
    // The sample count is rounded up: 2.5 s at 48000 Hz gives 120000 samples.
    const qint64 samples =
        audio ? static_cast<qint64>(std::ceil(plan.duration() * audio->context()->sample_rate)) : 0;

    const auto writeSound = [&] {
        const AVCodecContext& c = *audio->context();
        const int frameSize = audio->audioFrameSize();
        soundFrame->nb_samples = frameSize;
        if (av_frame_make_writable(soundFrame.get()) < 0)
            return fail(QStringLiteral("out of memory"));
        // When the encoder accepts it, the last frame is shortened: frame size 1024 with 500
        // samples left gives 500. Otherwise a full frame is written.
        const int count = audio->acceptsShortLastFrame()
            ? static_cast<int>(std::min<qint64>(frameSize, samples - audio->nextPts))
            : frameSize;
        soundFrame->nb_samples = count;
        const int got = sound.readSamples(soundFrame->data, count);
        // Samples the decoder could not supply, past the sound's end or with no sound at all, are
        // filled with silence.
        if (got < count)
            av_samples_set_silence(soundFrame->data, got, count - got, c.ch_layout.nb_channels, c.sample_fmt);
        soundFrame->pts = audio->nextPts;
        audio->nextPts += count;
        return audio->write(soundFrame.get()) || fail(audio->errorString());
    };
    const auto writePicture = [&] {
        AVFrame* picture = composer.frame(video->nextPts);
        if (!picture)
            return fail(QStringLiteral("cannot compose frame %1").arg(video->nextPts));
        if (!video->write(picture))
            return fail(video->errorString());
        ++video->nextPts;
        // The progress handler runs after each frame; a false answer ends the export as the
        // failure "cancelled".
        return !m_progress || m_progress(video->nextPts, frames) || fail(QStringLiteral("cancelled"));
    };
    const auto writeStreams = [&] {
        const int header = avformat_write_header(output.get(), nullptr);
        if (header < 0)
            return fail(ffmpegError("cannot write the header", header));
        // Both streams run to the video's length; the one behind in time goes next, equal times to video.
        for (;;) {
            const bool videoDone = !video || video->nextPts >= frames;
            const bool audioDone = !audio || audio->nextPts >= samples;
            if (videoDone && audioDone)
                break;
            // The two positions are compared in their own time bases. With time bases 1/48000 and
            // 1/25, audio at 1024 (about 0.021 s) is behind video frame 1 (0.04 s), so sound goes
            // next.
            const bool soundNext = !audioDone
                && (videoDone
                    || av_compare_ts(audio->nextPts, audio->context()->time_base, video->nextPts,
                                     video->context()->time_base)
                        < 0);
            if (!(soundNext ? writeSound() : writePicture()))
                return false;
        }
        // After the loop each stream gets a null frame, and the trailer is written only once both
        // streams have had theirs.
        if (video && !video->write(nullptr))
            return fail(video->errorString());
        if (audio && !audio->write(nullptr))
            return fail(audio->errorString());
        const int trailer = av_write_trailer(output.get());
        return trailer >= 0 || fail(ffmpegError("cannot write the trailer", trailer));
    };

    if (!writeStreams())
        return false;
    // Bytes still in the I/O buffer reach the device only on a flush; errors from that flush show
    // only in io->error, so it is checked afterwards.
    avio_flush(io.get());
    return io->error >= 0 || fail(ffmpegError("cannot write the file", io->error));
}
