#include "editor/PictureOpenPanel.h"

#include "editor/ImportPathList.h"
#include "platform/LocalizedString.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

#include <algorithm>

PictureOpenPanel::PictureOpenPanel(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(LocalizedString(QStringLiteral("Add Frames")));
    setLabelText(QFileDialog::Accept, LocalizedString(QStringLiteral("Add")));
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString& extension : ImportPathList::acceptedExtensions())
        patterns.append(QStringLiteral("*.") + extension);
    setNameFilter(patterns.join(QLatin1Char(' ')));
    // The user's pictures, not whatever folder the program happened to be started from.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    setDirectory(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
}

void PictureOpenPanel::accept()
{
    // Typed and confirmed in the name field, a folder opens (Qt's own confirmation does that); chosen in the
    // list and confirmed with the button, it is imported whole.
    const auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field && field->hasFocus()) {
        QFileDialog::accept();
        return;
    }
    const QStringList chosen = selectedFiles();
    const auto isFolder = [](const QString& path) { return QFileInfo(path).isDir(); };
    const auto exists = [](const QString& path) { return QFileInfo::exists(path); };
    const bool anyFolder = std::any_of(chosen.begin(), chosen.end(), isFolder);
    const bool allExist = std::all_of(chosen.begin(), chosen.end(), exists);
    // The file dialog would open a chosen folder; the import takes it whole.
    if (!chosen.isEmpty() && anyFolder && allExist) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}
