/*
 * Sorts archive entry names into kinds by their extension, through a fixed table, and names each
 * kind for messages. The kind picks which size bound from the header applies.
 */
#include "model/ArchiveEntryBounds.h"

#include <QFileInfo>

#include <array>

namespace {

struct KindOfExtension {
    const char* extension;
    ArchiveEntryBounds::Kind kind;
};

// The kinds a project file carries (its pictures, its list and its sound, "m4r" a ringtone) and what the
// sound decoder reads besides.
constexpr std::array kKinds = {
    KindOfExtension{"png", ArchiveEntryBounds::Kind::Picture},
    KindOfExtension{"jpg", ArchiveEntryBounds::Kind::Picture},
    KindOfExtension{"jpeg", ArchiveEntryBounds::Kind::Picture},
    KindOfExtension{"caf", ArchiveEntryBounds::Kind::Sound},
    KindOfExtension{"wav", ArchiveEntryBounds::Kind::Sound},
    KindOfExtension{"aif", ArchiveEntryBounds::Kind::Sound},
    KindOfExtension{"aiff", ArchiveEntryBounds::Kind::Sound},
    KindOfExtension{"aifc", ArchiveEntryBounds::Kind::Sound},
    KindOfExtension{"m4r", ArchiveEntryBounds::Kind::Sound},
    KindOfExtension{"plist", ArchiveEntryBounds::Kind::PropertyList},
};

}  // namespace

ArchiveEntryBounds::Kind ArchiveEntryBounds::kindOf(const QString& name)
{
    // QFileInfo::suffix() is the text after the last dot, so "a.tar.PNG" gives "PNG", and a name
    // without a dot gives an empty suffix, which falls through to Other.
    const QString suffix = QFileInfo(name).suffix();
    for (const KindOfExtension& known : kKinds) {
        // The match ignores case, so "PNG" and "Jpeg" count as pictures; the first matching row of
        // kKinds wins.
        if (suffix.compare(QLatin1String(known.extension), Qt::CaseInsensitive) == 0)
            return known.kind;
    }
    return Kind::Other;
}

QString ArchiveEntryBounds::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Picture:
        return QStringLiteral("picture");
    case Kind::Sound:
        return QStringLiteral("sound");
    case Kind::PropertyList:
        return QStringLiteral("property list");
    case Kind::Other:
        break;
    }
    // Reached for Other, and for any value outside the enum, so a message always has a word.
    return QStringLiteral("file");
}
