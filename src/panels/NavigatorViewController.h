#pragma once

#include "panels/PanelViewController.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <optional>

class EditorSession;
class ImageButton;
class ImageView;
class NavigatorViewControllerDelegate;
class PTDataModel;
class QLabel;
class SideTab;

// The zoom navigator: a floating window with the current page's icon over the project's background, a mark
// over the part of the page the canvas's viewport shows, a zoom slider with its percentage, zoom buttons,
// the zoom-mode toggle and a tab that shows or tucks the panel away. Dragging the mark pans the canvas,
// the slider and the buttons zoom it: the navigator reports each change to its delegate, the editor, which
// moves the canvas; the editor hands back the canvas's frame after its own zooming and panning. Its window
// is registered as the navigator's (slot 5) and shows, tucked away, one second after the view is loaded.
//
// While the application runs, "z" without modifiers in the editor's windows toggles the zoom mode (unless a
// text field has the keyboard) and a right click ends it. Main thread only: the notices it follows come to
// it on the main thread.
class NavigatorViewController : public PanelViewController {
    Q_OBJECT

public:
    // The panel's size; its tab is the right-most strip.
    static constexpr int kWidth = 243;
    static constexpr int kHeight = 182;

    // The session and the model must outlive the navigator.
    NavigatorViewController(const EditorSession& session, PTDataModel& model, QObject* parent = nullptr);
    ~NavigatorViewController() override;

    // Shows a page's icon, or the edited background's while a background is edited, and the background.
    virtual void setPage(qint64 page);
    // While the zoom tool is on, presses the zoom-mode toggle, so that the tool goes off.
    virtual void resetState();
    // Sends the mark again as a finished zoom.
    virtual void needUpdateSelected();
    // The canvas's frame in the viewport and the viewport's rectangle (y-up): the mark and the degree
    // follow; nothing is reported.
    virtual void setDrawViewRect(const QRectF& drawViewRect, const QRectF& originRect);
    virtual void setIsFullScreen(bool fullScreen);

    // The zoom buttons, in steps of a tenth of a degree: zoomIn lowers the degree, zoomOut raises it.
    void zoomIn();
    void zoomOut();
    // The zoom-mode toggle's action.
    void zoomState();
    // Zooms the mark about its centre to a scale; reports when `end` is set.
    void changeToDegree(float scale, bool end);
    // Centres the mark on a point of the thumbnail area (y-up) and reports.
    void moveMarkImageView(QPointF point);
    // Zooms from a point of the slider box (y-up); reports at the end of the drag.
    void moveSlideBar(QPointF point, bool end);
    // Moves the panel inside its window by an offset (y-up), kept within the window across and below the
    // screen's top band upwards. The window's layout puts it back when the window is resized.
    void moveNavigatorWithOffset(QPointF offset);

    qint64 page() const { return m_page; }
    float degree() const { return m_degree; }
    bool isFullScreen() const { return m_isFullScreen; }
    QString percentText() const;
    // The mark's frame (y-up) in the thumbnail area and the area's bounds.
    QRectF markRect() const { return m_markRect; }
    QRectF contextRect() const;
    // The slider knob's x in its box.
    qreal knobX() const;
    QWidget* naviWindow() const { return m_naviWindow; }
    ImageButton* zoomBtn() const { return m_zoomBtn; }
    ImageButton* zoomInBtn() const { return m_zoomInBtn; }
    ImageButton* zoomOutBtn() const { return m_zoomOutBtn; }
    SideTab* closeTab() const { return m_closeTab; }
    QWidget* contextView() const { return m_contextView; }
    QWidget* slideBox() const { return m_slideBox; }
    // The images shown (null when none).
    QImage pageImage() const;
    QImage backgroundImage() const;
    bool isBackgroundShown() const;

    NavigatorViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(NavigatorViewControllerDelegate* delegate) { m_delegate = delegate; }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initNotifications();
    void updateBGImage();
    void setDegree(float scale);
    void setMarkImageViewRect(const QRectF& mark);
    void showFirstTime();
    // The panel's own presses: on the thumbnail they drag the mark, on the slider box the zoom.
    bool panelMouseEvent(QEvent* event);
    // The application-wide watch for "z" and right clicks.
    bool monitorEvent(QObject* receiver, QEvent* event);

    const EditorSession& m_session;
    PTDataModel& m_model;
    NavigatorViewControllerDelegate* m_delegate = nullptr;
    qint64 m_page = 0;
    float m_degree = 1;
    bool m_isFullScreen = false;
    bool m_select = false;
    bool m_zoom = false;
    // Where the current press began, in the panel's coordinates; none without a press.
    std::optional<QPointF> m_oldPoint;
    QRectF m_markRect;
    QPointer<QWidget> m_naviWindow;
    QWidget* m_panel = nullptr;  // the view, owned by the window
    QWidget* m_contextView = nullptr;
    ImageView* m_bgImageView = nullptr;
    ImageView* m_imageView = nullptr;
    QWidget* m_markImageView = nullptr;
    QLabel* m_percentLbl = nullptr;
    QWidget* m_slideBox = nullptr;
    ImageView* m_slideBar = nullptr;
    ImageButton* m_zoomBtn = nullptr;
    ImageButton* m_zoomInBtn = nullptr;
    ImageButton* m_zoomOutBtn = nullptr;
    SideTab* m_closeTab = nullptr;
};
