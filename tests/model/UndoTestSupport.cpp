/*
 * Helpers for undo tests that give every layer picture content of its own and read pages back as
 * short fingerprints, so a page restored by undo is recognised by what its files hold.
 * paintDistinctLays writes the pictures, pageContents turns each page of a list into one text
 * line, and filesIn and undoFiles list the plain files of a folder or of the undo manager's
 * default folders.
 */
#include "UndoTestSupport.h"

#include "ProjectTestSupport.h"

#include "model/PTUndoManager.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

std::optional<QByteArray> UndoTestSupport::fileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives nullopt, which pageContents prints as "none".
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray UndoTestSupport::pngOf(const QColor& color, QSize size)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ProjectTestSupport::filledImage(size, color).save(&buffer, "PNG");
    return data;
}

void UndoTestSupport::paintDistinctLays(ProjectDataModel& model, QSet<QString>* written)
{
    // Static, so the colour sequence carries on across calls and tests in one run. Since 97 × 256
    // and 57 × 256 are multiples of 256, the colours repeat only after 256 lays.
    static int next = 0;
    const QDir folder(model.projectDicPath());
    // false walks imagesArray and true walks temporarysArray, so the key frames of both lists are
    // painted.
    for (bool mark : {false, true}) {
        for (const PageInfo& page : mark ? model.temporarysArray() : model.imagesArray()) {
            if (!page.isKeyFrame())
                continue;
            for (const QString& lay : page.laysArray) {
                QFile file(folder.filePath(lay + QStringLiteral(".png")));
                ++next;
                file.open(QIODevice::WriteOnly);
                // For example, next = 1 gives (97, 57, 1) and next = 2 gives (194, 114, 2).
                file.write(pngOf(QColor::fromRgb((next * 97) % 256, (next * 57) % 256, next % 256)));
                written->insert(lay + QStringLiteral(".png"));
            }
        }
    }
    // Called after the lays are written, so the names already in `written` are passed along with
    // the model.
    ProjectTestSupport::drawMissingFiles(model, written);
}

QStringList UndoTestSupport::pageContents(const ProjectDataModel& model, bool mark)
{
    QStringList lines;
    for (const PageInfo& page : mark ? model.temporarysArray() : model.imagesArray()) {
        // A key frame with no repeat count is shown as "key 1"; pages that are not key frames show
        // only "duplicate" before their lays.
        QString line = page.isKeyFrame() ? QStringLiteral("key %1").arg(page.repeatNumber.value_or(1))
                                         : QStringLiteral("duplicate");
        for (const QString& lay : page.laysArray) {
            const auto bytes = fileBytes(QDir(model.projectDicPath()).filePath(lay + QStringLiteral(".png")));
            // Only the first 8 hex digits of the MD5 are kept, which is enough to tell the painted
            // pictures apart in a comparison of lines.
            line += u' ' + (bytes ? QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Md5).toHex().left(8))
                                  : QStringLiteral("none"));
        }
        lines.append(line);
    }
    return lines;
}

QSet<QString> UndoTestSupport::filesIn(const QString& folder)
{
    // QDir::Hidden is included so dot-files are listed too. Sub-folders are not, because only
    // QDir::Files is asked for.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    return QSet<QString>(names.cbegin(), names.cend());
}

QSet<QString> UndoTestSupport::undoFiles(const QString& folder)
{
    return filesIn(QDir(PTUndoManager::defaultDirectory()).filePath(folder));
}
