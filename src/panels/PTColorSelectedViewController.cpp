/*
 * Builds a bar of swatches on demand and keeps its swatches, the preferences, the owner's brush
 * and every other bar in step. Each part is placed from a y-up frame designed for an unscaled bar,
 * then scaled and flipped into Qt coordinates. A swatch's edits come back through the delegate
 * methods, are stored under its tag and written to disk by one single-shot timer. A selection
 * stores the current tag, moves the mark, posts a notice so other bars move theirs, and hands the
 * colour to the owner. Bars skip the notices they posted themselves.
 */
#include "panels/PTColorSelectedViewController.h"

#include "model/ExtenDataModel.h"
#include "panels/ColorNotificationNames.h"
#include "panels/ColorSelectedLayout.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewControllerDelegate.h"
#include "panels/PopUpPlacement.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/NotificationCenter.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QWidget>

using namespace ColorSelectedLayout;

namespace {

// The desk's list hides by itself a while after it opens.
constexpr double kTicketsHideSeconds = 5.0;

// A part at its y-up frame in the bar as designed (`barHeight` high), drawn at `scale`.
void place(QWidget* view, const QRectF& frame, qreal barHeight, double scale)
{
    // Both the origin and the size are scaled; for example, frame (10, 20, 30, 30) at scale 0.5
    // becomes (5, 10, 15, 15), and it is then flipped against the scaled bar height into a
    // top-left origin.
    const QRectF scaled(frame.topLeft() * scale, frame.size() * scale);
    view->setGeometry(SpecGeometry::toQt(scaled, barHeight * scale).toRect());
}

}  // namespace

PTColorSelectedViewController::PTColorSelectedViewController(ExtenDataModel* preferences, QObject* parent)
    : PanelViewController(tr("Colours"), parent)
    , m_preferences(preferences)
{
    // scheduleSave never restarts a running timer, so a write comes 250 ms after the first edit of
    // a burst: edits at 0, 100 and 200 ms share one save at 250 ms, and an edit at 300 ms starts a
    // new one that saves at 550 ms.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMilliseconds);
    connect(&m_saveTimer, &QTimer::timeout, this, &PTColorSelectedViewController::save);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Notices from every bar reach these handlers; each handler compares the notice's object with
    // this to skip its own.
    center.addObserver(kColorUpdateNotification, this, [this](const Notification& n) { colorSelectViewUpdate(n); });
    center.addObserver(kColorIndexOfSelectedUpdateNotification, this,
                       [this](const Notification& n) { colorTagUpdate(n); });
}

PTColorSelectedViewController::~PTColorSelectedViewController()
{
    // Flushes an edit made within the last 250 ms, which the stopped timer would otherwise drop.
    if (m_saveTimer.isActive())
        save();
    // The palette list is shared and outlives the bars: it must not report to this one once it has gone.
    if (m_ticketsVC && m_ticketsVC->delegate() == this)
        m_ticketsVC->setDelegate(nullptr);
}

QWidget* PTColorSelectedViewController::loadView()
{
    auto* bar = new QWidget;
    // m_barView is a QPointer, so it becomes null if a window destroys the bar; the guards on
    // m_barView depend on this.
    m_barView = bar;
    bar->setObjectName(QStringLiteral("colorSelectedView"));
    m_backgroundView = new ImageView(bar);
    m_markImageView = new ImageView(bar);
    m_markImageView->setObjectName(QStringLiteral("markImageView"));
    m_markImageView->setImage(Resources::image(QStringLiteral("color_swatch_mark.png")));
    const QImage mask = Resources::image(QStringLiteral("color_swatch.png"));
    for (int tag = 0; tag < kSwatchCount; ++tag) {
        auto* swatch = new PTColorSelectView(bar);
        // The name is 'A' plus the tag: tag 0 gives colorSelectA and tag 2 gives colorSelectC.
        swatch->setObjectName(QStringLiteral("colorSelect%1").arg(QChar('A' + tag)));
        swatch->setToolTip(tr("Click to draw in this colour, double-click to change it"));
        swatch->setImage(mask);
        // The delegate is set before updateColors runs, so the colours loaded there come back
        // through colorSelectViewColorDidChange, which skips values equal to the stored ones.
        swatch->setDelegate(this);
        swatch->setColorTag(tag);
        m_swatches[static_cast<std::size_t>(tag)] = swatch;
    }
    const QImage paletteImage = Resources::image(QStringLiteral("swatches_button.png"));
    m_swatchesButton = new ImageButton(paletteImage, paletteImage, bar);
    m_swatchesButton->setObjectName(QStringLiteral("swatchesButton"));
    m_swatchesButton->setToolTip(tr("Palettes: load saved colours, or save these"));
    m_swatchesButton->setAccessibleName(tr("Palettes"));
    connect(m_swatchesButton, &QAbstractButton::clicked, this, &PTColorSelectedViewController::swatchesStateChange);
    // updateColors returns early unless m_barView is set, which happens at the top of this method.
    layOut();
    updateColors();
    // The owner takes the current colour as the bar appears, so the brush starts with the saved choice.
    if (m_delegate && m_preferences)
        m_delegate->setDrawViewBrushColor(m_preferences->colorWithColorTag(m_preferences->curColorTag()));
    // The mark starts on the saved current tag, or on tag 0 when there are no preferences.
    setColorTag(m_preferences ? m_preferences->curColorTag() : 0);
    return bar;
}

void PTColorSelectedViewController::layOut()
{
    // The shape picks both the background image and every part's frame, and all frames are flipped
    // against the same designed bar height.
    const bool rows = rowsOfFour();
    const QSizeF size = barSize(rows);
    // The designed size is scaled; for example, 400 by 60 at scale 0.5 gives a fixed size of 200
    // by 30.
    m_barView->setFixedSize((size * m_scale).toSize());
    m_backgroundView->setImage(Resources::image(rows ? QStringLiteral("color_swatches_full_bg.png")
                                                     : QStringLiteral("color_swatches_bg.png")));
    m_backgroundView->setGeometry(m_barView->rect());
    for (int tag = 0; tag < kSwatchCount; ++tag)
        place(m_swatches[static_cast<std::size_t>(tag)], swatchFrame(tag, rows), size.height(), m_scale);
    place(m_markImageView, QRectF(markOrigin(m_selectColorTag, rows), markSize(rows)), size.height(), m_scale);
    place(m_swatchesButton, paletteButtonFrame(rows), size.height(), m_scale);
}

void PTColorSelectedViewController::setIsFullScreen(bool fullScreen)
{
    // Lays out again even when the value is unchanged, unlike setIsCompact.
    m_isFullScreen = fullScreen;
    shapeChanged();
}

void PTColorSelectedViewController::setIsCompact(bool compact)
{
    if (compact == m_isCompact)
        return;
    m_isCompact = compact;
    shapeChanged();
}

void PTColorSelectedViewController::shapeChanged()
{
    if (m_barView)
        layOut();
    // The mark goes back to the preferences' current tag, not to m_selectColorTag, and to tag 0
    // without preferences.
    setColorTag(m_preferences ? m_preferences->curColorTag() : 0);
}

void PTColorSelectedViewController::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    if (m_barView)
        layOut();
}

PTColorSelectView* PTColorSelectedViewController::colorSelectView(int tag)
{
    // Null before the view is loaded, after the bar is destroyed, and for tags outside 0 to
    // kSwatchCount − 1.
    if (!m_barView || tag < 0 || tag >= kSwatchCount)
        return nullptr;
    return m_swatches[static_cast<std::size_t>(tag)];
}

ImageView* PTColorSelectedViewController::markImageView()
{
    return m_barView ? m_markImageView : nullptr;
}

void PTColorSelectedViewController::updateColors()
{
    if (!m_preferences || !m_barView)
        return;
    for (int tag = 0; tag < kSwatchCount; ++tag) {
        PTColorSelectView* swatch = m_swatches[static_cast<std::size_t>(tag)];
        swatch->setPanelSlideValue(m_preferences->panelSlideValueWithColorTag(tag));
        swatch->setPanelColorPosition(m_preferences->panelColorPositionWithColorTag(tag));
        swatch->setColor(m_preferences->colorWithColorTag(tag));
    }
}

int PTColorSelectedViewController::colorTagWithColorSelectedView(const QObject* view) const
{
    // A linear search. A view not found here, or any view once the bar is gone, maps to tag 0, so
    // its edits would land on tag 0.
    for (int tag = 0; tag < kSwatchCount; ++tag) {
        if (m_barView && m_swatches[static_cast<std::size_t>(tag)] == view)
            return tag;
    }
    return 0;
}

void PTColorSelectedViewController::setColorTag(int tag)
{
    // The tag is kept even when the mark is not loaded, so the next layOut places the mark on it.
    m_selectColorTag = tag;
    if (ImageView* mark = markImageView())
        place(mark, QRectF(markOrigin(tag, rowsOfFour()), markSize(rowsOfFour())), barSize(rowsOfFour()).height(),
              m_scale);
}

void PTColorSelectedViewController::colorSelectViewColorDidChange(PTColorSelectView* view)
{
    // The colour is recorded even without preferences.
    m_selectColor = view->color();
    if (!m_preferences)
        return;
    const int tag = colorTagWithColorSelectedView(view);
    // Showing the bar hands each swatch the preferences' own values, which come back here: only a change is
    // worth a write of the preferences, which waits for the disk.
    if (m_preferences->colorWithColorTag(tag) == view->color() &&
        m_preferences->panelColorPositionWithColorTag(tag) == view->panelColorPosition() &&
        m_preferences->panelSlideValueWithColorTag(tag) == view->panelSlideValue())
        return;
    // All three values are written together so the colour panel reopens at the brightness and
    // wheel point where the colour was picked.
    m_preferences->setColorTagColor(tag, view->color());
    m_preferences->setColorTagPanelColorPosition(tag, view->panelColorPosition());
    m_preferences->setColorTagPanelSlideValue(tag, view->panelSlideValue());
    scheduleSave();
}

bool PTColorSelectedViewController::colorSelectViewShouldSelect(PTColorSelectView*)
{
    // While disabled, every swatch's selection is refused.
    return m_enabled;
}

void PTColorSelectedViewController::colorSelectViewDidSelect(PTColorSelectView* view)
{
    m_selectColor = view->color();
    const int tag = colorTagWithColorSelectedView(view);
    if (m_preferences) {
        // The preferences are updated before the notice is posted, because bars reading the same
        // preferences take curColorTag from them in colorTagUpdate.
        m_preferences->setCurColorTag(tag);
        scheduleSave();
    }
    setColorTag(tag);
    // Posted with this as the object, so this bar's own colorTagUpdate ignores it.
    NotificationCenter::defaultCenter().postNotification(kColorIndexOfSelectedUpdateNotification, this);
    if (m_delegate)
        m_delegate->setDrawViewBrushColor(view->color());
}

QWidget* PTColorSelectedViewController::colorSelectViewShouldShow(PTColorSelectView*)
{
    // No proposal is passed; a null answer leaves the swatch to use its default view.
    return m_delegate ? m_delegate->colorSelectedViewControllerShouldShowColorTicketsViewInView(this, nullptr)
                      : nullptr;
}

void PTColorSelectedViewController::colorSelectViewUpdate(const Notification& notification)
{
    if (notification.object != this)
        updateColors();
}

void PTColorSelectedViewController::colorTagUpdate(const Notification& notification)
{
    if (notification.object != this && m_preferences)
        setColorTag(m_preferences->curColorTag());
}

void PTColorSelectedViewController::scheduleSave()
{
    // Never restarts a running timer, so a steady stream of edits still saves every 250 ms.
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void PTColorSelectedViewController::save()
{
    // Stopping makes a direct call, as from the destructor, leave no second save pending.
    m_saveTimer.stop();
    if (m_preferences)
        m_preferences->saveData();
}

void PTColorSelectedViewController::swatchesStateChange()
{
    m_ticketsViewShow = !m_ticketsViewShow;
    // Closing only detaches the list's view; setParent(nullptr) hides a child widget.
    if (!m_ticketsViewShow) {
        // Closed by the button: the list's timer, if it runs, is left to run out.
        if (m_ticketsVC && m_ticketsVC->isViewLoaded())
            m_ticketsVC->view()->setParent(nullptr);
        return;
    }
    if (!m_ticketsVC)
        m_ticketsVC = &ColorTicketsSelectViewController::sharedColorTicketsViewController();
    m_ticketsVC->setPreferences(m_preferences);
    m_ticketsVC->setDelegate(this);
    m_ticketsVC->setIsFullScreen(m_isFullScreen);
    QWidget* list = m_ticketsVC->view();
    // The list's own frame is the proposal: y-up, its origin where it stood.
    QRectF frame = SpecGeometry::fromQt(QRectF(list->geometry()),
                                        list->parentWidget() ? list->parentWidget()->height() : list->height());
    // The main window is the default host; the owner may replace both the frame and the host.
    QWidget* host = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexMain);
    if (m_delegate) {
        if (const std::optional<QRectF> answer =
                m_delegate->colorSelectedViewControllerShouldShowColorTicketsViewRect(this, frame))
            frame = *answer;
        if (QWidget* answer = m_delegate->colorSelectedViewControllerShouldShowColorTicketsViewInView(this, host))
            host = answer;
    }
    if (!host) {
        // With nowhere to show the list, the flag is cleared so that the next press tries to open
        // it again instead of closing it.
        m_ticketsViewShow = false;
        return;
    }
    list->setParent(host);
    // The y-up frame is flipped against the host's height and then kept inside the host's
    // rectangle.
    list->setGeometry(PopUpPlacement::keptInside(SpecGeometry::toQt(frame, host->height()).toRect(), host->rect()));
    list->show();
    list->raise();
    // Only the desk's list hides itself after 5 s; in full screen it stays until closed.
    if (!m_isFullScreen)
        m_ticketsVC->beginTimerWithTimeInterval(kTicketsHideSeconds);
}

void PTColorSelectedViewController::colorTicketsSelectViewControllerTicketsDidChange(ColorTicketsSelectViewController*)
{
    updateColors();
    // Posted with this as the object: other bars reload from the preferences, while this bar skips
    // a second reload.
    NotificationCenter::defaultCenter().postNotification(kColorUpdateNotification, this);
    if (m_delegate && m_preferences)
        m_delegate->setDrawViewBrushColor(m_preferences->colorWithColorTag(m_preferences->curColorTag()));
}

void PTColorSelectedViewController::colorTicketsSelectViewControllerDidDisapper(ColorTicketsSelectViewController*)
{
    // The list went away by itself, so the next button press opens it instead of closing it.
    m_ticketsViewShow = false;
}
