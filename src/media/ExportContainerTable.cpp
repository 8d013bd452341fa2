#include "media/ExportContainerTable.h"

#include "media/FFmpegSupport.h"

#include <QFileInfo>

namespace {

struct TableRow {
    const char* extension;
    ExportContainer container;
};

const TableRow kTable[] = {
    {"mov", {"mov", "mpeg4", "aac"}},
    {"mp4", {"mp4", "mpeg4", "aac"}},
    {"avi", {"avi", "mpeg4", "mp2"}},
    {"mpeg", {"mpeg", "mpeg1video", "mp2"}},
    {"rm", {"rm", "rv10", "ac3"}},
    // RealMedia whatever its bit rate: no muxer claims the name, and players read such files as RealMedia.
    {"rmvb", {"rm", "rv10", "ac3"}},
    // A 3GPP file takes MPEG-4 video and AAC at any size. The muxer's own H.263 takes only its standard sizes
    // (640 x 480 is none of them) and its AMR sound has no encoder in most FFmpeg builds; FFmpeg's own MPEG-4
    // and AAC encoders are in every build.
    {"3gp", {"3gp", "mpeg4", "aac"}},
};

// What the export's save panel offers: every name writes the container it says.
const char* const kOffered[] = {"mov", "mp4", "mpeg", "avi", "3gp", "rm", "rmvb"};

const ExportContainer kFallback{"mpeg", "mpeg1video", "mp2"};

QByteArray encoderName(AVCodecID id)
{
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(id);
    return codec ? QByteArray(codec->name) : QByteArray();
}

} // namespace

std::optional<ExportContainer> ExportContainerTable::containerForPath(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const TableRow& row : kTable) {
        if (suffix == QLatin1String(row.extension))
            return row.container;
    }
    // Only the extension may choose the muxer: guessing from a whole name would also read "name:" prefixes.
    const QByteArray probe = "x." + suffix.toUtf8();
    const AVOutputFormat* format = suffix.isEmpty() ? nullptr : av_guess_format(nullptr, probe.constData(), nullptr);
    if (!format || fileName.isEmpty())
        return kFallback;
    if (format->flags & AVFMT_NOFILE)
        return std::nullopt;
    return ExportContainer{format->name, encoderName(format->video_codec), encoderName(format->audio_codec)};
}

QStringList ExportContainerTable::offeredExtensions()
{
    QStringList extensions;
    for (const char* extension : kOffered)
        extensions.append(QString::fromLatin1(extension));
    return extensions;
}
