#include "panels/NavigatorViewController.h"

#include "model/EditorSession.h"
#include "panels/NavigatorViewControllerDelegate.h"

NavigatorViewController::NavigatorViewController(const EditorSession& session, QObject* parent)
    : PanelViewController(tr("Navigator"), parent)
    , m_session(session)
{
}

void NavigatorViewController::setPage(qint64 page)
{
    m_page = page;
}

void NavigatorViewController::resetState()
{
    const int zoomState = m_session.zoomState();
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
