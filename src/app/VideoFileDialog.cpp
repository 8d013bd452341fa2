/*
 * Builds a save dialog for exporting a movie and returns it unopened; the caller owns it and
 * decides how to show it.
 */
#include "app/VideoFileDialog.h"

#include "media/ExportContainerTable.h"
#include "platform/LocalizedString.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

std::unique_ptr<QFileDialog> VideoFileDialog::exportDialog(QWidget* parent)
{
    auto dialog =
        std::make_unique<QFileDialog>(parent, LocalizedString(QStringLiteral("ExportTo")) + QStringLiteral("..."));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Both cases: the panel matches names as they are written.
    QStringList patterns;
    // For an extension "mov" this adds "*.mov *.MOV". The joined patterns go into the first
    // filter, and an all-files filter follows it.
    for (const QString& extension : ExportContainerTable::offeredExtensions())
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    dialog->setNameFilters({QStringLiteral("%1 (%2)")
                                .arg(LocalizedString(QStringLiteral("Movies")), patterns.join(QLatin1Char(' '))),
                            QStringLiteral("%1 (*)").arg(LocalizedString(QStringLiteral("AllFiles")))});
    // QFileDialog adds this only when the typed name has no suffix, so a name typed with another
    // extension keeps it.
    dialog->setDefaultSuffix(QStringLiteral("mov"));
    dialog->setLabelText(QFileDialog::Accept, LocalizedString(QStringLiteral("Export")));
    dialog->setLabelText(QFileDialog::FileName, LocalizedString(QStringLiteral("VideoPath")) + QStringLiteral(":"));
    dialog->setDirectory(QDir::homePath());
    dialog->selectFile(QStringLiteral("Movie"));
    return dialog;
}
