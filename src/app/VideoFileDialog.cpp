#include "app/VideoFileDialog.h"

#include "platform/LocalizedString.h"

#include <QDir>
#include <QFileDialog>

std::unique_ptr<QFileDialog> VideoFileDialog::exportDialog(QWidget* parent)
{
    auto dialog =
        std::make_unique<QFileDialog>(parent, LocalizedString(QStringLiteral("ExportTo")) + QStringLiteral("..."));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("%1 (*.mov *.MOV *.mp4 *.MP4 *.MPEG *.mpeg *.AVI *.avi *.3GP *.3gp "
                                           "*.rm *.RM *.RMVB *.rmvb *.MK4 *.mk4)")
                                .arg(LocalizedString(QStringLiteral("Movies"))),
                            QStringLiteral("%1 (*)").arg(LocalizedString(QStringLiteral("AllFiles")))});
    dialog->setDefaultSuffix(QStringLiteral("mov"));
    dialog->setLabelText(QFileDialog::Accept, LocalizedString(QStringLiteral("Export")));
    dialog->setLabelText(QFileDialog::FileName, LocalizedString(QStringLiteral("VideoPath")) + QStringLiteral(":"));
    dialog->setDirectory(QDir::homePath());
    dialog->selectFile(QStringLiteral("Movie"));
    return dialog;
}
