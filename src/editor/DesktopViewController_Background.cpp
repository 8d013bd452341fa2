// DesktopViewController: the background manager's pop-up and the answers to it.

#include "editor/DesktopViewController.h"

#include "model/MyTools.h"
#include "model/PTDataModel.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/SpecGeometry.h"

void DesktopViewController::selectBackground()
{
    outlets().backgroundBtn->setChecked(dataModel().editBackground());
    BackgroundManagerVC* manager = backgroundManager();
    if (!manager || !prjModel())
        return;
    manager->setIsFullScreen(isFullScreen());
    // The desk's overlay lets every press through, so the pop-ups open in the desk's own view, on top.
    manager->showInView(view(), centredOnDesk(QSizeF(manager->backgroundMenuView()->size())));
}

QPointF DesktopViewController::centredOnDesk(QSizeF size) const
{
    const QSizeF desk(view()->size());
    return {desk.width() * 0.5 - size.width() * 0.5, desk.height() * 0.5 - size.height() * 0.5};
}

QRectF DesktopViewController::backgroundManagerVCShouldShowMenu(BackgroundManagerVC*, const QRectF& frame)
{
    const QPointF p = centredOnDesk(frame.size());
    return {p.x() - 10, p.y() - frame.height() * 2 / 3 - 20, frame.width(), frame.height()};
}

QRectF DesktopViewController::backgroundManagerVCShouldShowLibrary(BackgroundManagerVC*, const QRectF& frame)
{
    return {centredOnDesk(frame.size()), frame.size()};
}

QRectF DesktopViewController::backgroundManagerVCShouldShowColorPickerPanel(BackgroundManagerVC*, const QRectF& frame)
{
    // Just past the background button's right edge, its bottom 20 points below the button's.
    const ImageButton* button = outlets().backgroundBtn;
    const QRectF onDesk(button->mapTo(view(), QPoint(0, 0)), QSizeF(button->size()));
    const QRectF yUp = SpecGeometry::fromQt(onDesk, view()->height());
    return {yUp.right(), yUp.y() - 20, frame.width(), frame.height()};
}

QWidget* DesktopViewController::backgroundManagerVCShouldShowSubview(BackgroundManagerVC*)
{
    return view();
}

void DesktopViewController::backgroundManagerVCDidChange(BackgroundManagerVC* manager)
{
    if (manager->backgroundType() == 7)
        outlets().backgroundImageView->setImage(MyTools::createImageWithColor(manager->backgroundColor()));
}
