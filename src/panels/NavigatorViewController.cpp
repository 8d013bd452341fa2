#include "panels/NavigatorViewController.h"

#include "model/PTDataModel.h"
#include "panels/NavigatorViewControllerDelegate.h"

NavigatorViewController::NavigatorViewController(QObject* parent)
    : NavigatorViewController(PTDataModel::sharedModel(), parent)
{
}

NavigatorViewController::NavigatorViewController(PTDataModel& model, QObject* parent)
    : PanelViewController(tr("Navigator"), parent)
    , m_model(model)
{
}

void NavigatorViewController::setPage(qint64 page)
{
    m_page = page;
}

void NavigatorViewController::resetState()
{
    const int zoomState = m_model.zoomState();
    if (zoomState != 0 && m_delegate)
        m_delegate->navigatorViewControllerDidChangeZoomState(this, zoomState);
}

void NavigatorViewController::needUpdateSelected()
{
    if (m_markRect && m_delegate)
        m_delegate->navigatorViewControllerDidZoomWithMarkRect(this, *m_markRect, m_contextRect);
}

void NavigatorViewController::setDrawViewRect(const QRectF& drawViewRect, const QRectF& originRect)
{
    m_drawViewRect = drawViewRect;
    m_originRect = originRect;
}

void NavigatorViewController::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
}
