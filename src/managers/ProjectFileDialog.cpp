/*
 * Makes file dialogs for opening and saving projects, set up but not yet run. The caller owns the
 * returned dialog and executes it. Both dialogs use one name filter, and both start in the
 * documents folder or in home unless the save dialog is given a folder.
 */
#include "managers/ProjectFileDialog.h"

#include "platform/AppPaths.h"
#include "platform/LocalizedString.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString projectFilter()
{
    // Lower- and upper-case patterns are both listed, so a case-sensitive file system matches
    // either spelling.
    return QStringLiteral("%1 (*.pt *.PT *.PT2 *.pt2)").arg(QStringLiteral("Peltra"));
}

// The user's documents (or home), not whatever folder the program happened to be started from.
QString startFolder()
{
    const QString documents = AppPaths::documentsDir();
    // A documents path that is not an existing folder falls back to the home folder.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

std::unique_ptr<QFileDialog> ProjectFileDialog::openDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, LocalizedString(QStringLiteral("OpenNewProject")));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Only files already on disk can be chosen, any number of them.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(projectFilter());
    dialog->setLabelText(QFileDialog::Accept, LocalizedString(QStringLiteral("Open")));
    dialog->setDirectory(startFolder());
    return dialog;
}

std::unique_ptr<QFileDialog> ProjectFileDialog::saveDialog(QWidget* parent, const QString& folder,
                                                           const QString& name)
{
    auto dialog =
        std::make_unique<QFileDialog>(parent, LocalizedString(QStringLiteral("SaveAs")) + QStringLiteral("..."));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(projectFilter());
    dialog->setDefaultSuffix(QStringLiteral("pt"));
    dialog->setLabelText(QFileDialog::Accept, LocalizedString(QStringLiteral("Save")));
    dialog->setLabelText(QFileDialog::FileName, LocalizedString(QStringLiteral("Animation")) + QStringLiteral(":"));
    // An empty folder falls back to startFolder. selectFile then fills the name field with the
    // proposed name.
    dialog->setDirectory(folder.isEmpty() ? startFolder() : folder);
    dialog->selectFile(name);
    return dialog;
}
