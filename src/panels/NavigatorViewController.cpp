/*
 * Drives the navigator panel: loadView builds its widgets inside a PTWindow registered with
 * WindowManager, and every other method tolerates being called before that, doing less. Presses on
 * the panel reach panelMouseEvent through the event filter; it turns them into moveMarkImageView
 * or moveSlideBar, which update m_markRect and m_degree and report to the delegate. The editor's
 * own zooming comes back through setDrawViewRect without being reported again. Model notices
 * refresh the page and background images, and an application-wide filter turns "z" and right
 * clicks into zoomState.
 */
#include "panels/NavigatorViewController.h"

#include "canvas/PressHold.h"
#include "model/BackgroundLibrary.h"
#include "model/EditorSession.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/NavigatorGeometry.h"
#include "panels/NavigatorViewControllerDelegate.h"
#include "panels/PTWindow.h"
#include "panels/SideTab.h"
#include "panels/SideWindowLayout.h"
#include "panels/TextInput.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "panels/WindowTopBand.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// showFirstTime runs this long after loadView.
constexpr int kFirstShowingMsec = 1000;
// The state sent to the delegate when the session's zoom state is 0.
constexpr int kZoomIn = 2;
// The panel's parts, y-down as the widgets take them.
constexpr QRect kContextFrame(10, 10, 168, 126);
// The slider box is 128 wide and the knob 20, so the knob travels 108.
constexpr QRect kSlideBoxFrame(10, 146, 128, 24);
constexpr QRect kPercentFrame(140, 146, 44, 24);
constexpr QRect kZoomBtnFrame(186, 10, 26, 26);
constexpr QRect kZoomOutBtnFrame(186, 44, 26, 26);
constexpr QRect kZoomInBtnFrame(186, 78, 26, 26);
// The tab's right edge, 218 + 25, meets the panel's width of 243.
constexpr QRect kTabFrame(218, 0, 25, 182);
constexpr QSize kKnobSize(20, 22);

QImage art(const QString& name)
{
    return Resources::image(name);
}

ImageButton* toolButton(QWidget* parent, const char* name, const QString& image, const QRect& frame, const QString& tip)
{
    // The second image is the pressed look, named with a "_down" suffix.
    auto* button = new ImageButton(art(image + QStringLiteral(".png")), art(image + QStringLiteral("_down.png")), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(frame);
    button->setToolTip(tip);
    return button;
}

}  // namespace

NavigatorViewController::NavigatorViewController(const EditorSession& session, PTDataModel& model, QObject* parent)
    : PanelViewController(tr("Navigator"), parent)
    , m_session(session)
    , m_model(model)
{
    initNotifications();
    // An application-wide filter, so that monitorEvent sees every widget's events, not just the
    // panel's.
    qApp->installEventFilter(this);
}

NavigatorViewController::~NavigatorViewController()
{
    // The window (and the panel's view in it) goes with the panel, unless a parent window took it first.
    delete m_naviWindow.data();
}

void NavigatorViewController::initNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kProjectDataModelDidChangeNotification, this, [this](const Notification& n) {
        // Notices about other projects are ignored. A PageEdit notice sets the page even without a
        // Page entry, which then reads as 0, while other types set it only when Page is present.
        if (n.userInfo.value(QStringLiteral("ProjectName")).toString() != m_model.currentProjectName())
            return;
        const QVariant page = n.userInfo.value(QStringLiteral("Page"));
        if (n.userInfo.value(QStringLiteral("Type")).toString() == QLatin1String("PageEdit"))
            setPage(page.toLongLong());
        else if (page.isValid())
            setPage(page.toLongLong());
    });
    // Page 0 is shown whenever background editing ends, and whenever the model reports a
    // background being edited.
    center.addObserver(kBackgroundFinishEditNotification, this, [this](const Notification&) { setPage(0); });
    center.addObserver(kCurrentDataModelUpdateNotification, this, [this](const Notification&) {
        if (m_model.editBackground())
            setPage(0);
    });
    // Only the background is redrawn; the page icon stays.
    center.addObserver(kFileManagerBackgroundUpdateNotification, this, [this](const Notification&) { updateBGImage(); });
}

QWidget* NavigatorViewController::loadView()
{
    auto* panel = new QWidget;
    // Kept so that eventFilter can tell the panel's own events from those seen application-wide.
    m_panel = panel;
    panel->setObjectName(QStringLiteral("navigatorPanel"));
    panel->setFixedSize(kWidth, kHeight);
    panel->installEventFilter(this);
    // Seen before the filter above: a drag whose release is taken ends where it got to, the zoom it chose
    // applied as its release would apply it.
    new PressHold(this, panel, [this] {
        // Only a slider drag that had begun is resent as a finished zoom. A mark drag already
        // reported each step.
        const bool zooming = m_oldPoint && m_zoom;
        m_oldPoint.reset();
        m_select = false;
        m_zoom = false;
        if (zooming)
            needUpdateSelected();
    });
    auto* backdrop = new ImageView(panel);
    backdrop->setObjectName(QStringLiteral("fullBackgroundIV"));
    backdrop->setGeometry(0, 0, kWidth, kHeight);
    backdrop->setImage(art(QStringLiteral("navigator_bg.png")));

    m_contextView = new QWidget(panel);
    m_contextView->setObjectName(QStringLiteral("contextView"));
    m_contextView->setGeometry(kContextFrame);
    // The thumbnail and the slider box pass mouse events through to the panel, so panelMouseEvent
    // receives every press and hit-tests the parts itself.
    m_contextView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_contextView->setAutoFillBackground(true);
    QPalette paper = m_contextView->palette();
    paper.setColor(QPalette::Window, QColor(250, 248, 242));
    m_contextView->setPalette(paper);
    // Siblings stack in creation order: background first, page icon over it, mark on top.
    m_bgImageView = new ImageView(m_contextView);
    m_bgImageView->setObjectName(QStringLiteral("bgImageView"));
    m_bgImageView->setGeometry(m_contextView->rect());
    m_imageView = new ImageView(m_contextView);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setGeometry(m_contextView->rect());
    m_markImageView = new QWidget(m_contextView);
    m_markImageView->setObjectName(QStringLiteral("markImageView"));
    m_markImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_markImageView->setAttribute(Qt::WA_StyledBackground);
    m_markImageView->setStyleSheet(
        QStringLiteral("#markImageView { border: 2px solid rgba(214, 72, 48, 230); background: rgba(255, 255, 255, 0); }"));

    m_slideBox = new QWidget(panel);
    m_slideBox->setObjectName(QStringLiteral("slideBox"));
    m_slideBox->setGeometry(kSlideBoxFrame);
    m_slideBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* track = new ImageView(m_slideBox);
    // The track runs from the knob's centre at one end to its centre at the other (10 to 118), 3
    // high and centred at y 10.
    track->setGeometry(kKnobSize.width() / 2, (kSlideBoxFrame.height() - 3) / 2, kSlideBoxFrame.width() - kKnobSize.width(), 3);
    track->setImage(art(QStringLiteral("slider_line_horizontal.png")));
    m_slideBar = new ImageView(m_slideBox);
    m_slideBar->setObjectName(QStringLiteral("slideBar"));
    // The knob is centred vertically, at y 1, and starts at x 0 for 100 %.
    m_slideBar->setGeometry(QRect(QPoint(0, (kSlideBoxFrame.height() - kKnobSize.height()) / 2), kKnobSize));
    m_slideBar->setImage(art(QStringLiteral("slider_horizontal.png")));
    m_percentLbl = new QLabel(panel);
    m_percentLbl->setObjectName(QStringLiteral("percentLbl"));
    m_percentLbl->setGeometry(kPercentFrame);
    m_percentLbl->setAlignment(Qt::AlignCenter);
    m_percentLbl->setStyleSheet(QStringLiteral("color: rgb(236, 226, 206); background: transparent;"));
    m_percentLbl->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_zoomBtn = toolButton(panel, "zoomBtn", QStringLiteral("navi_zoom_mode"), kZoomBtnFrame,
                           tr("Zoom tool (Z): click the canvas to zoom in, again to leave it"));
    m_zoomBtn->setCheckable(true);
    m_zoomOutBtn = toolButton(panel, "zoomOutBtn", QStringLiteral("navi_zoom_more"), kZoomOutBtnFrame, tr("Closer"));
    m_zoomInBtn = toolButton(panel, "zoomInBtn", QStringLiteral("navi_zoom_less"), kZoomInBtnFrame, tr("Further"));
    m_closeTab = new SideTab(panel);
    m_closeTab->setObjectName(QStringLiteral("fullTitleItem"));
    m_closeTab->setText(tr("Navigator"));
    m_closeTab->setToolTip(tr("Show or tuck away the navigator"));
    m_closeTab->setGeometry(kTabFrame);
    connect(m_zoomBtn, &QAbstractButton::clicked, this, &NavigatorViewController::zoomState);
    connect(m_zoomOutBtn, &QAbstractButton::clicked, this, &NavigatorViewController::zoomOut);
    connect(m_zoomInBtn, &QAbstractButton::clicked, this, &NavigatorViewController::zoomIn);
    connect(m_closeTab, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->navigatorViewControllerDidReceiveCloseAction(this);
    });

    auto* window = new PTWindow;
    // A QPointer, so a window deleted elsewhere reads as null here and in the destructor.
    m_naviWindow = window;
    window->setObjectName(QStringLiteral("naviWindow"));
    window->setWindowTitle(tr("Navigator"));
    window->setViewcontroller(this, panel);
    window->resize(kWidth, kHeight);
    // Registered so that WindowManager lookups for the navigator's slot return this window.
    WindowManager::sharedWindowManager().setWindow(m_naviWindow, WindowIndexNavigator);

    // The mark starts over the whole area at degree 1, with the knob at the left end.
    m_markRect = contextRect();
    setMarkImageViewRect(m_markRect);
    setDegree(1);
    QTimer::singleShot(kFirstShowingMsec, this, &NavigatorViewController::showFirstTime);
    // This is sent only if the delegate was set before the view was loaded.
    if (m_delegate)
        m_delegate->navigatorViewControllerDidFinishLaunching(this);
    return panel;
}

void NavigatorViewController::moveNavigatorWithOffset(QPointF offset)
{
    QWidget* panel = view();
    const QWidget* superview = panel->parentWidget();
    if (!superview)
        return;
    const QScreen* display = QGuiApplication::primaryScreen();
    // With no primary screen the height is 0, so room is negative and the panel's y ends at 0.
    const qreal screenHeight = display ? display->geometry().height() : 0;
    // The frame is converted to y-up against the parent's height and then converted back, so the
    // clamping is done y-up.
    const QRectF frame = SpecGeometry::fromQt(QRectF(panel->geometry()), superview->height());
    const QPointF origin = NavigatorGeometry::movedPanelOrigin(frame, QSizeF(superview->size()), screenHeight, offset);
    panel->setGeometry(SpecGeometry::toQt(QRectF(origin, frame.size()), superview->height()).toRect());
}

void NavigatorViewController::showFirstTime()
{
    QWidget* window = m_naviWindow.data();
    // A navigator the editor has placed already (shown within the first second) stays where it is.
    if (!window || window->isVisible())
        return;
    // Over the desk's window, tucked away at the left edge of the screen until the editor shows it.
    QWidget* mainWindow = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexMain);
    if (mainWindow && window->parentWidget() != mainWindow)
        window->setParent(mainWindow, window->windowFlags());
    const QScreen* display = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect screen = display ? display->geometry() : QRect();
    const QSizeF size(screen.size());
    const QRectF frame = SideWindowLayout::navigatorFrame(
        size, false, SideWindowLayout::leftColumn(size, WindowTopBand::inScreen(mainWindow, screen)));
    // The y-up frame is flipped with the screen's height and shifted by the screen's top-left, so
    // a screen that is not at the origin is placed correctly.
    window->setGeometry(SpecGeometry::toQt(frame, screen.height()).translated(screen.topLeft()).toRect());
    window->show();
    window->raise();
    // Focus goes back to the main window after the navigator is shown and raised.
    WindowManager::makeKey(mainWindow);
}

QRectF NavigatorViewController::contextRect() const
{
    // Every mark and every geometry call is in this 168 × 126 area with its origin at 0.
    return QRectF(QPointF(0, 0), QSizeF(kContextFrame.size()));
}

QString NavigatorViewController::percentText() const
{
    // For example, degree 2.25 reads as "225%".
    return QString::asprintf("%.0f%%", double(m_degree) * 100);
}

qreal NavigatorViewController::knobX() const
{
    return m_slideBar ? m_slideBar->x() : 0;
}

QImage NavigatorViewController::pageImage() const
{
    return m_imageView ? m_imageView->image() : QImage();
}

QImage NavigatorViewController::backgroundImage() const
{
    return m_bgImageView ? m_bgImageView->image() : QImage();
}

bool NavigatorViewController::isBackgroundShown() const
{
    return m_bgImageView && m_bgImageView->isVisible();
}

void NavigatorViewController::setPage(qint64 page)
{
    // The page is stored even before the view exists, because updateBGImage uses it for
    // page-dependent backgrounds.
    m_page = page;
    if (!m_imageView)
        return;
    QString path;
    // While a background is edited, its icon is shown whatever the page.
    if (m_model.editBackground()) {
        path = m_model.backgroundLibrary().backgroundIconFullPathWithBackgroundName(m_model.editBackgroundName());
    } else if (const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel()) {
        path = project->iconFullPathAtPage(page, false);
    }
    m_imageView->setImage(path.isEmpty() ? QImage() : ImageData::pagePictureWithContentsOfFile(path));
    // The background is redrawn too, because some background types depend on the page.
    updateBGImage();
}

void NavigatorViewController::updateBGImage()
{
    if (!m_bgImageView)
        return;
    const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel();
    // The background is hidden when there is no project, the project's background is off, or a
    // background is being edited.
    if (!project || !project->isOpenOfBackground() || m_model.editBackground()) {
        m_bgImageView->hide();
        return;
    }
    // Library names pass the library's own checks before they become paths; a name that does not answers
    // no path, and no picture.
    const BackgroundLibrary& library = m_model.backgroundLibrary();
    const QString name = project->curBackgroundName().value_or(QString());
    const int type = project->backgroundType();
    QString path;
    if (type == BackgroundLibrary::kSystemStatic)
        path = library.backgroundIconFullPathWithBackgroundName(name);
    else if (type >= BackgroundLibrary::kSystemLooping && type <= BackgroundLibrary::kUserStopping)
        path = library.dynamicBackgroundIconFullPathWithBackgroundName(name, m_page);
    else
        path = project->backgroundIconFullPath();
    m_bgImageView->setImage(path.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(path));
    m_bgImageView->show();
}

void NavigatorViewController::setDegree(float scale)
{
    const float s = NavigatorGeometry::clampedScale(scale);
    // The degree is the square of the clamped scale, so scale 1.5 gives 2.25. Before loadView only
    // this value changes.
    m_degree = s * s;
    if (!m_percentLbl)
        return;
    m_percentLbl->setText(percentText());
    // The widths come from the widgets, 128 and 20, so scale 1.5 puts the knob at 54.
    const float x = NavigatorGeometry::knobX(s, float(m_slideBox->width()), float(m_slideBar->width()));
    m_slideBar->move(qRound(x), m_slideBar->y());
}

void NavigatorViewController::setMarkImageViewRect(const QRectF& mark)
{
    m_markRect = mark;
    if (m_markImageView)
        m_markImageView->setGeometry(SpecGeometry::toQt(mark, contextRect().height()).toRect());
}

void NavigatorViewController::setDrawViewRect(const QRectF& drawViewRect, const QRectF& originRect)
{
    // The mark and degree follow without any report to the delegate, which would send the editor's
    // own change back to it. Zero-sized frames leave everything as it was.
    const std::optional<NavigatorGeometry::MarkAndScale> follow =
        NavigatorGeometry::markForCanvas(drawViewRect, originRect, contextRect().size());
    if (!follow)
        return;
    setMarkImageViewRect(follow->mark);
    setDegree(follow->scale);
}

void NavigatorViewController::changeToDegree(float scale, bool end)
{
    setDegree(scale);
    // zoomedMark gets the unclamped scale; the mark is area / scale about its old centre.
    const std::optional<QRectF> mark = NavigatorGeometry::zoomedMark(m_markRect, scale, contextRect().size());
    if (!mark)
        return;
    setMarkImageViewRect(*mark);
    // Only the end of a step is reported. During a slider drag just the mark and knob move.
    if (end && m_delegate)
        m_delegate->navigatorViewControllerDidZoomWithMarkRect(this, m_markRect, contextRect());
}

void NavigatorViewController::moveMarkImageView(QPointF point)
{
    // Unlike zooming, each move is reported at once.
    setMarkImageViewRect(NavigatorGeometry::movedMark(m_markRect, point, contextRect().size()));
    if (m_delegate)
        m_delegate->navigatorViewControllerDidChangeWithMarkRect(this, m_markRect, contextRect());
}

void NavigatorViewController::moveSlideBar(QPointF point, bool end)
{
    const std::optional<float> scale =
        NavigatorGeometry::scaleAtSliderPoint(point.x(), kSlideBoxFrame.width(), kKnobSize.width());
    if (scale)
        changeToDegree(*scale, end);
}

void NavigatorViewController::needUpdateSelected()
{
    if (m_delegate)
        m_delegate->navigatorViewControllerDidZoomWithMarkRect(this, m_markRect, contextRect());
}

void NavigatorViewController::zoomIn()
{
    // zoomIn lowers the degree: 2.25 becomes 2.15, and nothing happens at 1.
    if (const std::optional<float> scale = NavigatorGeometry::zoomInScale(m_degree))
        changeToDegree(*scale, true);
}

void NavigatorViewController::zoomOut()
{
    if (const std::optional<float> scale = NavigatorGeometry::zoomOutScale(m_degree))
        changeToDegree(*scale, true);
}

void NavigatorViewController::zoomState()
{
    // A state of 0 checks the button and asks the delegate for kZoomIn; any other state unchecks
    // it and is passed on as it is.
    const int state = m_session.zoomState();
    if (m_zoomBtn)
        m_zoomBtn->setChecked(state == 0);
    if (m_delegate)
        m_delegate->navigatorViewControllerDidChangeZoomState(this, state != 0 ? state : kZoomIn);
}

void NavigatorViewController::resetState()
{
    // Only a non-zero session state is toggled.
    if (m_session.zoomState() != 0)
        zoomState();
}

void NavigatorViewController::setIsFullScreen(bool fullScreen)
{
    // The panel looks the same on the desk and in full screen.
    m_isFullScreen = fullScreen;
}

bool NavigatorViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's own events go to the drag logic; everything else is checked by the
    // application-wide watch.
    if (m_panel && watched == m_panel)
        return panelMouseEvent(event);
    return monitorEvent(watched, event);
}

bool NavigatorViewController::panelMouseEvent(QEvent* event)
{
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    // Non-mouse events, and every event before loadView has run, pass through untouched.
    if (!mouse || !m_contextView || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove
                   && event->type() != QEvent::MouseButtonRelease))
        return false;
    // The position is in panel coordinates, because the filter is on the panel.
    const QPointF at = mouse->position();
    // Points in a part, y-up from its bottom-left.
    const auto in = [at](const QWidget* part) {
        return SpecGeometry::fromQt(at - QPointF(part->pos()), part->height());
    };
    // The press is recorded even outside both parts, so later moves in that drag change nothing.
    const auto press = [&] {
        m_oldPoint = at;
        if (m_contextView->geometry().contains(at.toPoint())) {
            m_select = true;
            moveMarkImageView(in(m_contextView));
        } else if (m_slideBox->geometry().contains(at.toPoint())) {
            moveSlideBar(in(m_slideBox), false);
            m_zoom = true;
        }
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Every press is consumed, but only the left button starts a drag.
        if (mouse->button() == Qt::LeftButton)
            press();
        return true;
    case QEvent::MouseMove:
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        // A move with the left button held but no recorded press, for example after PressHold
        // cleared the drag, starts the drag here.
        if (!m_oldPoint)
            press();
        else if (m_select)
            moveMarkImageView(in(m_contextView));
        else if (m_zoom)
            moveSlideBar(in(m_slideBox), false);
        return true;
    default:
        // The type check above leaves only releases here. Other buttons' releases are consumed
        // without touching the drag.
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (m_oldPoint) {
            if (m_select)
                moveMarkImageView(in(m_contextView));
            else if (m_zoom)
                moveSlideBar(in(m_slideBox), true);
        }
        // All three flags are cleared together, so the next press starts afresh.
        m_oldPoint.reset();
        m_select = false;
        m_zoom = false;
        return true;
    }
}

bool NavigatorViewController::monitorEvent(QObject* receiver, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress;
    // The static_cast is sound because the type is checked first.
    const bool rightClick = event->type() == QEvent::MouseButtonPress
                            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    if (!key && !rightClick)
        return false;
    // Widgets see the events after their windows: each is looked at once, at its widget.
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    const WindowManager& registry = WindowManager::sharedWindowManager();
    // Keys and clicks count only in the navigator, main and root windows.
    if (window != m_naviWindow.data() && window != registry.windowAtIndex(WindowIndexMain)
        && window != registry.windowAtIndex(WindowIndexRoot))
        return false;
    if (rightClick) {
        if (m_session.zoomState() != 0)
            zoomState();
        // A right click ends zoom mode but still goes on to its widget.
        return false;
    }
    const auto* press = static_cast<QKeyEvent*>(event);
    constexpr Qt::KeyboardModifiers kHeld = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // "z" with any modifier is left to other shortcuts.
    if (press->modifiers() & kHeld)
        return false;
    if (press->text() != QLatin1String("z") && press->text() != QLatin1String("Z"))
        return false;
    // A text field that takes text keeps its "z".
    if (TextInput::takesText(receiver))
        return false;
    // The key is consumed even when the button is disabled and nothing toggles.
    if (m_zoomBtn && m_zoomBtn->isEnabled())
        zoomState();
    return true;
}
