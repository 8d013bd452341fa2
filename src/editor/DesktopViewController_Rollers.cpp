// DesktopViewController: the page rollers and the background tags. The desk's roller stands in the strip
// and full screen's at the end of the page slider on the board, where the columns' texts take its colours; each
// tag hangs in the gap between the paper and the strip, level with the background's buttons. The base's rules
// say whether the tags show and which picture they wear; where they stand, and that each shows only in its own
// mode, is this file's.

#include "editor/DesktopViewController.h"

#include "editor/DeskLayout.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PropertySliderView.h"
#include "panels/RollView.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QLayout>

namespace {

// An upright tag on its string, as its picture is drawn.
constexpr QSize kTagSize(16, 44);

}  // namespace

void DesktopViewController::buildRollersAndTags()
{
    const ModelViewOutlets& o = outlets();
    // Full screen's roller and tag lie on the board, which shows only in full screen.
    o.fullRollView->setParent(o.fullBorderView);
    // Its page count reads light on the dark board, as the side windows' tabs do.
    o.fullRollView->setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(240, 230, 210); } QLabel:disabled { color: rgba(240, 230, 210, 100); }"));
    o.fullRollView->show();
    o.fullBGStateMark->setParent(o.fullBorderView);
    m_bgStateSlot = new QWidget(view());
    m_bgStateSlot->setObjectName(QStringLiteral("bgStateSlot"));
    o.bgStateMark->setParent(m_bgStateSlot);
    // The tags only tell, but they answer the pointer with their tool tips; a press on one goes on to the
    // desk or the board under it.
    for (ImageView* tag : {o.bgStateMark, o.fullBGStateMark}) {
        tag->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        tag->resize(kTagSize);
    }
}

void DesktopViewController::placeRollersAndTags()
{
    const ModelViewOutlets& o = outlets();
    const bool full = isFullScreen();
    o.rollView->setHidden(full);
    m_bgStateSlot->setHidden(full);
    // The columns' texts read as the roller's count does: light on the board, dark on the desk's wood.
    const DrawToolsViewController* palette = o.fullToolsVC;
    for (QLabel* text :
         {o.pageMark, o.fpsMark, palette->sizeSlider()->titleLbl(), palette->opacitySlider()->titleLbl()})
        text->setStyleSheet(full ? o.fullRollView->styleSheet() : QString());
    m_strip->layout()->activate();
    const QRect tag = backgroundTagPlace();
    if (!full) {
        m_bgStateSlot->setGeometry(tag);
        m_bgStateSlot->raise();
        return;
    }
    QWidget* board = o.fullBorderView;
    const QRectF border = SpecGeometry::fromQt(QRectF(board->geometry()), view()->height());
    const QRectF roller = DeskLayout::fullRollerFrame(QSizeF(view()->size()), QSizeF(o.fullRollView->size()));
    o.fullRollView->setGeometry(SpecGeometry::toQt(roller.translated(-border.topLeft()), border.height()).toRect());
    o.fullRollView->raise();
    o.fullBGStateMark->setGeometry(QRect(board->mapFrom(view(), tag.topLeft()), tag.size()));
    o.fullBGStateMark->raise();
}

QRect DesktopViewController::backgroundTagPlace() const
{
    const ModelViewOutlets& o = outlets();
    const QRect paper = o.drawContentView->geometry();
    const QRect button(o.backgroundBtn->mapTo(view(), QPoint(0, 0)), o.backgroundBtn->size());
    const int gapCentre = (paper.right() + 1 + m_strip->x()) / 2;
    return {QPoint(gapCentre - kTagSize.width() / 2, button.center().y() - kTagSize.height() / 2), kTagSize};
}
