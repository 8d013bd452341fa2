#pragma once

#include "panels/PanelViewController.h"

#include <QRectF>

#include <optional>

class EditorSession;
class NavigatorViewControllerDelegate;

// The zoom navigator: the page's thumbnail with a mark over the part the canvas shows, a zoom slider and
// the zoom-mode toggle. The operations below keep what the editor hands it; drawing the thumbnail and
// turning the canvas's frame into the mark are the navigator's own interface, still to come, and until then
// it has no mark and sends none. Main thread only.
class NavigatorViewController : public PanelViewController {
    Q_OBJECT

public:
    // The zoom tool's state is read from the editor's session, which must outlive the navigator.
    explicit NavigatorViewController(const EditorSession& session, QObject* parent = nullptr);

    virtual void setPage(qint64 page);
    // While the zoom tool is on, presses the zoom-mode toggle, so that the tool goes off.
    virtual void resetState();
    // Sends the mark again as a finished zoom.
    virtual void needUpdateSelected();
    // The canvas's frame and the viewport's rectangle, from which the mark follows.
    virtual void setDrawViewRect(const QRectF& drawViewRect, const QRectF& originRect);
    virtual void setIsFullScreen(bool fullScreen);

    qint64 page() const { return m_page; }
    QRectF drawViewRect() const { return m_drawViewRect; }
    QRectF originRect() const { return m_originRect; }
    bool isFullScreen() const { return m_isFullScreen; }
    // The mark's frame and the thumbnail area's bounds, once the navigator has drawn a mark.
    std::optional<QRectF> markRect() const { return m_markRect; }
    QRectF contextRect() const { return m_contextRect; }

    NavigatorViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(NavigatorViewControllerDelegate* delegate) { m_delegate = delegate; }

private:
    const EditorSession& m_session;
    NavigatorViewControllerDelegate* m_delegate = nullptr;
    qint64 m_page = 0;
    QRectF m_drawViewRect;
    QRectF m_originRect;
    std::optional<QRectF> m_markRect;
    QRectF m_contextRect;
    bool m_isFullScreen = false;
};
