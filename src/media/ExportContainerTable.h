#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The container and codecs of an export, named explicitly so the output does not depend on which
// encoders a particular FFmpeg build prefers.
struct ExportContainer {
    QByteArray formatName;  // the muxer
    QByteArray videoCodec;  // encoder name; empty for a container without video
    QByteArray audioCodec;  // encoder name; empty for a container without sound
};

class ExportContainerTable {
public:
    // The container for a file name, by its extension without regard to case: the table's entries first,
    // then any muxer that claims the extension with its own default codecs, and the MPEG-1 system stream
    // for a name nothing claims. Empty for muxers that write files of their own (image sequences, playlists):
    // such output cannot be written beside its name and moved into place whole.
    static std::optional<ExportContainer> containerForPath(const QString& path);
    // The extensions the export's save panel offers, in lower case, in the order it lists them.
    static QStringList offeredExtensions();
};
