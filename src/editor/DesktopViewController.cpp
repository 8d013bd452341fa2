#include "editor/DesktopViewController.h"

#include "canvas/Quartz2DDrawView.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kButtonHeight = 30;
constexpr QSize kButtonImageSize(120, 30);
constexpr int kStripGap = 18;
constexpr int kZoomIn = 2;

// The strip's buttons: a light card, darker while chosen.
QImage buttonImage(bool chosen)
{
    QImage image(kButtonImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(150, 130, 100));
    painter.setBrush(chosen ? QColor(214, 196, 166) : QColor(250, 247, 240));
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    return image;
}

}  // namespace

DesktopViewController::DesktopViewController(PTDataModel& dataModel, PTUndoManager& undoManager, QObject* parent)
    : ModelViewController(dataModel, undoManager, parent)
{
    setBackgroundManager(new BackgroundManagerVC(dataModel, this));
    buildStrip();
    updateLayState(dataModel.layPosition() != LayPositionForeground);
}

void DesktopViewController::setPrjModel(std::shared_ptr<ProjectDataModel> project)
{
    ModelViewController::setPrjModel(project);
    undoManager().setCurrentJobName(project ? project->curProjectName() : QString(), project);
}

void DesktopViewController::buildStrip()
{
    const ModelViewOutlets& o = outlets();
    m_strip = new QWidget(view());
    m_strip->setObjectName(QStringLiteral("deskStrip"));
    auto* layout = new QVBoxLayout(m_strip);
    layout->setContentsMargins(0, 0, 0, 0);
    m_zoomBtn = new ImageButton(m_strip);
    m_zoomBtn->setObjectName(QStringLiteral("zoomBtn"));
    m_zoomBtn->setCheckable(true);

    const struct {
        ImageButton* button;
        QString title;
    } entries[] = {
        {o.playBtn, tr("Play")},
        {o.reseveBtn, tr("Play in Reverse")},
        {o.loopBtn, tr("Loop")},
        {o.middlegroundBtn, tr("Middle ground")},
        {o.foregroundBtn, tr("Foreground")},
        {o.backgroundBtn, tr("Background")},
        {o.undoBtn, tr("Undo")},
        {o.redoBtn, tr("Redo")},
        {m_zoomBtn, tr("Zoom")},
    };
    o.jobNameTF->setParent(m_strip);
    o.jobNameTF->setAlignment(Qt::AlignCenter);
    o.jobNameTF->show();
    layout->addWidget(o.jobNameTF);
    for (const auto& entry : entries) {
        entry.button->setParent(m_strip);
        entry.button->setText(entry.title);
        entry.button->setImage(buttonImage(false));
        entry.button->setAlternateImage(buttonImage(true));
        entry.button->setTitleColor(Qt::black);
        entry.button->setMinimumHeight(kButtonHeight);
        // The layer buttons hide while the player plays; the others keep their places under the pointer.
        QSizePolicy policy = entry.button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        entry.button->setSizePolicy(policy);
        entry.button->show();
        layout->addWidget(entry.button);
    }
    layout->addStretch();

    // The chosen layer's button is disabled (a second click does nothing) but shows plainly as chosen.
    for (ImageButton* layerButton : {o.middlegroundBtn, o.foregroundBtn, o.backgroundBtn})
        layerButton->setDisabledOpacity(1.0);
    connect(o.middlegroundBtn, &QAbstractButton::clicked, this, [this] { setLayPosition(LayPositionMiddleGround); });
    connect(o.foregroundBtn, &QAbstractButton::clicked, this, [this] { setLayPosition(LayPositionForeground); });
    connect(o.backgroundBtn, &QAbstractButton::clicked, this, &DesktopViewController::selectBackground);
    connect(o.undoBtn, &QAbstractButton::clicked, this, [this] { undoRedo(true); });
    connect(o.redoBtn, &QAbstractButton::clicked, this, [this] { undoRedo(false); });
    connectPlayButton(o.playBtn, false, tr("Play"));
    connectPlayButton(o.reseveBtn, true, tr("Play in Reverse"));
    connect(o.loopBtn, &QAbstractButton::clicked, this, &ModelViewController::loopPressed);
    o.playView->installEventFilter(this);
    connect(m_zoomBtn, &QAbstractButton::clicked, this, [this] {
        setZoomState(kZoomIn);
        m_zoomBtn->setChecked(dataModel().zoomState() != 0);
    });
}

void DesktopViewController::connectPlayButton(ImageButton* button, bool reverse, const QString& title)
{
    // A play button is on, and offers to stop, exactly while the player plays in its direction.
    connect(button, &QAbstractButton::toggled, button,
            [button, title](bool playing) { button->setText(playing ? tr("Stop") : title); });
    connect(button, &QAbstractButton::clicked, this, [this, button, reverse] {
        playPressed(reverse);
        const PTPlayView* player = outlets().playView;
        button->setChecked(player->isPlaying() && player->isReserve() == reverse);
    });
}

bool DesktopViewController::eventFilter(QObject* watched, QEvent* event)
{
    PTPlayView* player = outlets().playView;
    if (watched == player && event->type() == QEvent::MouseButtonPress && player->isPlaying()) {
        player->stop();
        return true;
    }
    return ModelViewController::eventFilter(watched, event);
}

void DesktopViewController::layOutDesk(const QRect& sheet)
{
    const ModelViewOutlets& o = outlets();
    o.drawContentView->setGeometry(sheet);
    o.drawRectView->setGeometry(QRect(QPoint(0, 0), sheet.size()));
    o.outView->setGeometry(QRect(QPoint(0, 0), view()->size()));
    o.drawView->setFrame(QRectF(QPointF(0, 0), QSizeF(sheet.size())));
    placeStrip(sheet);
}

void DesktopViewController::placeStrip(const QRect& sheet)
{
    const int x = sheet.right() + 1 + kStripGap;
    m_strip->setGeometry(x, sheet.top(), kStripWidth, sheet.height());
    m_strip->raise();
}

void DesktopViewController::selectBackground()
{
    BackgroundManagerVC* manager = backgroundManager();
    const std::shared_ptr<ProjectDataModel> project = prjModel();
    if (!manager || !project || dataModel().editBackground()) {
        outlets().backgroundBtn->setChecked(dataModel().editBackground());
        return;
    }
    const QString name = project->curBackgroundName().value_or(QString());
    if (PTDataModel::canEdit(name) && dataModel().backgroundInfoWithBGName(name))
        manager->editBackground(name);
    else
        manager->createEmptyBackgroundForUsed(true);
}
