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
    // Kept although Debian's FFmpeg cannot write it at this size (H.263 takes only its standard sizes and
    // there is no AMR encoder): the export then fails cleanly, as it always has.
    {"3gp", {"3gp", "h263", "libopencore_amrnb"}},
};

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
