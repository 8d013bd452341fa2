/*
 * Implements the add-background tile. A centred image button opens a file dialog, and the chosen
 * file is read through ImageData. The image then goes to the delegate, while a failure is shown in
 * an alert with the file's name and the reason.
 */
#include "panels/AddBackgroundView.h"

#include "model/ImageData.h"
#include "panels/AddBackgroundViewDelegate.h"
#include "panels/AlertView.h"
#include "panels/ImageButton.h"
#include "panels/PTBackgroundView.h"
#include "platform/Resources.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

constexpr QSize kButtonSize(83, 62);

}  // namespace

AddBackgroundView::AddBackgroundView(QWidget* parent)
    : QWidget(parent)
{
    resize(PTBackgroundView::kWidth, PTBackgroundView::kHeight);
    m_button = new ImageButton(this);
    m_button->setObjectName(QStringLiteral("addBackgroundBtn"));
    const QImage image = Resources::image(QStringLiteral("background_explorer.png"));
    m_button->setImage(image);
    m_button->setAlternateImage(image);
    // Integer division centres the button, so a one-pixel remainder falls to the right and bottom.
    m_button->setGeometry((width() - kButtonSize.width()) / 2, (height() - kButtonSize.height()) / 2,
                          kButtonSize.width(), kButtonSize.height());
    m_button->setToolTip(tr("Make a background from a picture"));
    connect(m_button, &QAbstractButton::clicked, this, &AddBackgroundView::backgroundAdd);
}

void AddBackgroundView::backgroundAdd()
{
    const QString path = QFileDialog::getOpenFileName(window(), tr("Choose a Picture"), QString(),
                                                      tr("Pictures (*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG)"));
    // An empty path means the dialog was cancelled, so nothing happens.
    if (path.isEmpty())
        return;
    const QString refusal = addPictureFile(path);
    if (!refusal.isEmpty()) {
        AlertView::alertViewWithTitle(tr("The picture cannot be used"), refusal, tr("OK"), QString(), nullptr, {})
            ->showOverWindow(window());
    }
}

QString AddBackgroundView::addPictureFile(const QString& path)
{
    // Read and checked whole, never waited for: a FIFO or device, an empty, damaged or cut-short file and a
    // picture larger than memory allows are refused with the reason.
    QString why;
    const std::optional<ImageData::Picture> picture = ImageData::pictureWithContentsOfFile(path, &why);
    if (!picture)
        return tr("\"%1\" could not be read as a picture: %2").arg(QFileInfo(path).fileName(), why);
    // Without a delegate the picture is read and then dropped, and the empty result still reports
    // success.
    if (m_delegate)
        m_delegate->addBackgroundViewDidAdd(this, picture->image);
    return QString();
}
