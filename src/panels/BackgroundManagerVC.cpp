#include "panels/BackgroundManagerVC.h"

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QWidget>

namespace {

constexpr int kEditing = 1;
constexpr int kUserStatic = 2;

}  // namespace

BackgroundManagerVC::BackgroundManagerVC(QObject* parent)
    : BackgroundManagerVC(PTDataModel::sharedModel(), parent)
{
}

BackgroundManagerVC::BackgroundManagerVC(PTDataModel& model, QObject* parent)
    : PanelViewController(tr("Background manager"), parent)
    , m_model(model)
{
}

void BackgroundManagerVC::createEmptyBackgroundForUsed(bool use)
{
    const QString name = m_model.backgroundLibrary().createEmptyBackground(true);
    if (name.isEmpty())
        return;
    m_state = kEditing;
    m_backgroundType = kUserStatic;
    m_backgroundName = name;
    if (use) {
        if (const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel()) {
            project->setCurBackgroundName(name);
            // Made to be drawn and seen: a new project keeps its background switched off until it has one.
            project->setBackgroundOpen(true);
            project->saveData();
        }
    }
    if (m_backgroundMenuView)
        m_backgroundMenuView->hide();
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
}

void BackgroundManagerVC::editBackground(const QString& name)
{
    m_state = kEditing;
    m_model.setEditBackground(true);
    m_model.setEditBackgroundName(name);
    if (isViewLoaded())
        view()->hide();
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
}

void BackgroundManagerVC::showInView(QWidget* superview, QPointF position)
{
    if (!superview)
        return;
    QWidget* shown = view();
    shown->setParent(superview);
    shown->adjustSize();
    const QRectF frame(position, QSizeF(shown->size()));
    shown->move(SpecGeometry::toQt(frame, superview->height()).topLeft().toPoint());
    shown->show();
    shown->raise();
}

void BackgroundManagerVC::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
}
