/*
 * Draws one page tile of the current project: a mat for its state, the page's picture over the
 * project's background, and a three-digit page number. It also turns the pointer into clicks and
 * drags that its delegate may veto. A PaperTile holds the page's state and names the single view
 * showing it; setTile moves a tile between views and restarts a delayed load. Pictures come from a
 * PaperImageLoader; each request bumps a generation number, so an answer to an earlier request, or
 * for a destroyed view, is dropped. A press records the point in window coordinates: moves past
 * the drag distance become paperMove steps, a release without them a click, and a press-hold
 * callback cancels either.
 */
#include "managers/PTPaperView.h"

#include "canvas/PressHold.h"
#include "managers/PTPaperViewDelegate.h"
#include "managers/PaperArt.h"
#include "managers/PaperImageLoader.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageButton.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QApplication>
#include <QSet>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// The parts of a tile at kPaperSize, y-up from its lower left; they scale with the tile.
constexpr QRectF kPictureFrame(13, 20, 133, 93);
// The single-page badge, shown on a key frame that is not repeated.
constexpr QRectF kRepeatNewFrame(119, 83, 36, 36);
// The taller badge shown once the key frame repeats two or more times.
constexpr QRectF kRepeatAddFrame(122, 5, 37, 113);
// The page number keeps its size; its margins share out the tile's growth.
constexpr QRectF kPageFieldFrame(5, 103, 40, 15);
// Pixels rather than points, so the number is the same size on every screen.
constexpr int kPageFontPixels = 12;

// Dynamic backgrounds (types 3 to 6) have an icon for every page.
constexpr int kFirstDynamicBackground = 3;
constexpr int kLastDynamicBackground = 6;

// Opened wins over selected: opened and selected gives "Thumbnail03.png", selected alone
// "Thumbnail02.png", neither "Thumbnail01.png".
QString matName(bool opened, bool selected)
{
    return QStringLiteral("Thumbnail%1.png").arg(opened ? 3 : selected ? 2 : 1, 2, 10, QLatin1Char('0'));
}

// A part of the tile in Qt coordinates at the tile's present size.
QRectF scaledFrame(const QRectF& frame, const QSize& size)
{
    // Each axis scales by its own factor, so a tile stretched unevenly stretches its parts the
    // same way.
    const qreal sx = size.width() / qreal(PTPaperView::kPaperSize.width());
    const qreal sy = size.height() / qreal(PTPaperView::kPaperSize.height());
    // The y-up spec rectangle is turned into Qt's y-down one at kPaperSize's height before
    // scaling.
    const QRectF full = SpecGeometry::toQt(frame, PTPaperView::kPaperSize.height());
    return QRectF(full.x() * sx, full.y() * sy, full.width() * sx, full.height() * sy);
}

// The number's field keeps its size; the room around it grows in proportion to the tile.
QRectF pageFieldFrame(const QSize& size)
{
    // Only the offsets are scaled, by the tile's free room over kPaperSize's free room: if the
    // room beside the 40-wide field doubles, an x of 5 becomes 10 while the width stays 40.
    const QRectF full = SpecGeometry::toQt(kPageFieldFrame, PTPaperView::kPaperSize.height());
    const qreal freeX = PTPaperView::kPaperSize.width() - full.width();
    const qreal freeY = PTPaperView::kPaperSize.height() - full.height();
    return QRectF(full.x() * (size.width() - full.width()) / freeX, full.y() * (size.height() - full.height()) / freeY,
                  full.width(), full.height());
}

const QFont& pageFont()
{
    // Built once on first use and shared by every tile's paint.
    static const QFont font = [] {
        QFont made;
        made.setPixelSize(kPageFontPixels);
        return made;
    }();
    return font;
}

}  // namespace

// Renders the mats ahead of time at both tile sizes and the badges at their paper-size frames, so
// the first paints at those sizes need not draw them.
void PTPaperView::prepareArt(qreal ratio)
{
    const QStringList mats = {QStringLiteral("frame_thumbnail01.png"), matName(false, false), matName(false, true),
                              matName(true, false), QStringLiteral("Thumbnails.png")};
    PaperArt::prepare(mats, {kPaperSize, kTempSize}, ratio);
    PaperArt::prepare({QStringLiteral("repeat01.png")}, {scaledFrame(kRepeatNewFrame, kPaperSize).toRect().size()}, ratio);
    PaperArt::prepare({QStringLiteral("repeat02.png")}, {scaledFrame(kRepeatAddFrame, kPaperSize).toRect().size()}, ratio);
}

// The tile starts with a placeholder state; setPage then asks the current project whether the page
// is a key frame and how often it repeats.
PTPaperView::PTPaperView(PTDataModel& dataModel, PaperImageLoader* loader, qint64 page, bool isTemporary,
                         QWidget* parent)
    : PTPaperView(dataModel, loader, parent)
{
    setTile(std::make_shared<PaperTile>(page, isTemporary, true, 1));
    setPage(page);
}

PTPaperView::PTPaperView(PTDataModel& dataModel, PaperImageLoader* loader, QWidget* parent)
    : QWidget(parent), m_dataModel(dataModel), m_loader(loader)
{
    // The press-hold gesture ends any click or drag under way through pressTaken.
    resize(kPaperSize);
    new PressHold(this, [this] { pressTaken(); });
}

PTPaperView::~PTPaperView()
{
    // The tile may already have moved to another view, whose claim must stay.
    if (m_tile && m_tile->m_view == this)
        m_tile->m_view = nullptr;
}

void PTPaperView::setTile(PaperTileRef tile)
{
    // Rebinding the same tile keeps its pictures and pending load.
    if (tile == m_tile)
        return;
    if (m_tile && m_tile->m_view == this)
        m_tile->m_view = nullptr;
    // A tile is shown by one view at most: taking it leaves the former view empty.
    if (tile && tile->m_view)
        tile->m_view->setTile(nullptr);
    m_tile = std::move(tile);
    // The pictures held were another page's.
    cancelPictures();
    m_paperImage = QImage();
    m_paperBgImage = QImage();
    m_paperShown = QImage();
    m_paperBgShown = QImage();
    m_stack = false;
    if (m_tile) {
        m_tile->m_view = this;
        // The delay restarts with each rebinding, so a tile passed on quickly during a scroll
        // never loads.
        m_loadTimer.start(kLoadDelayMs, this);
    }
    showState();
}

void PTPaperView::tileDidChange(bool pictures)
{
    // Only a change of pictures reloads; a change of state just repaints.
    if (pictures)
        m_loadTimer.start(kLoadDelayMs, this);
    showState();
}

void PTPaperView::setPage(qint64 page)
{
    if (!m_tile)
        return;
    const std::shared_ptr<ProjectDataModel> project = m_dataModel.currentProjectDataModel();
    const bool temporary = m_tile->isTemporary();
    const bool keyFrame = project && project->keyFrameWithPage(page, temporary);
    // A repeat count applies only to key frames of the strip; temporary pages and other pages
    // count as 1.
    const qint64 count = keyFrame && !temporary ? project->keyFrameDupCountWithPage(page, temporary) : 1;
    m_tile->setPage(page, temporary, keyFrame, count);
    m_loadTimer.start(kLoadDelayMs, this);
}

void PTPaperView::setIsTemporary(bool temporary)
{
    if (m_tile)
        m_tile->setIsTemporary(temporary);
}

void PTPaperView::timerEvent(QTimerEvent* event)
{
    // Only the load timer is handled here; any other timer goes to QWidget.
    if (event->timerId() != m_loadTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    loadData();
}

QString PTPaperView::pageText() const
{
    // At least three digits: page 7 shows "007", page 1234 "1234".
    return QStringLiteral("%1").arg(page(), 3, 10, QLatin1Char('0'));
}

void PTPaperView::setSelected(bool selected)
{
    // A change of state ends the stacked look that showMoreBg set.
    m_stack = false;
    if (m_tile)
        m_tile->setSelected(selected);
}

void PTPaperView::setOpened(bool opened)
{
    m_stack = false;
    if (m_tile)
        m_tile->setOpened(opened);
}

void PTPaperView::showMoreBg()
{
    // The stack mat stays until the next selection, opening or change of tile.
    m_stack = true;
    QWidget::update();
}

QString PTPaperView::bgImageName() const
{
    // The stack mat takes precedence, and a tile without a state shows the plain frame.
    if (m_stack)
        return QStringLiteral("Thumbnails.png");
    if (!m_tile || !m_tile->hasState())
        return QStringLiteral("frame_thumbnail01.png");
    return matName(m_tile->opened(), m_tile->selected());
}

void PTPaperView::showState()
{
    const bool stripKeyFrame = m_tile && !m_tile->isTemporary() && m_tile->isKeyFrame();
    const qint64 count = m_tile ? m_tile->repeatCount() : 0;
    // Badges only for key frames of the strip: a count of 0 or 1 shows the single badge, 3 shows
    // the repeated one, and a temporary tile or no tile hides both.
    showRepeatButtons(stripKeyFrame && count <= 1, stripKeyFrame && count >= 2);
    QWidget::update();
}

// Reloads only the page's picture; with no background requested, the answer leaves the background
// image as it was.
void PTPaperView::update()
{
    requestPictures(false);
}

void PTPaperView::loadData()
{
    requestPictures(true);
}

void PTPaperView::cancelPictures()
{
    // Stops a pending delayed load; the new generation makes any answer still on its way stale.
    m_loadTimer.stop();
    ++m_generation;
}

void PTPaperView::requestPictures(bool withBackground)
{
    // A direct request replaces the pending delayed one, so the page is not loaded twice.
    m_loadTimer.stop();
    const std::shared_ptr<ProjectDataModel> project = m_dataModel.currentProjectDataModel();
    if (!project || !m_tile)
        return;
    // The group's count as the project has it now.
    const qint64 page = m_tile->page();
    const bool temporary = m_tile->isTemporary();
    // A key frame's repeat count may have changed since the tile was bound, so it is read again.
    if (m_tile->isKeyFrame() && !temporary)
        m_tile->setPage(page, temporary, true, project->keyFrameDupCountWithPage(page));

    std::optional<QString> background;
    if (withBackground) {
        // No value keeps the background, an empty string asks for none (backgrounds off),
        // otherwise a path is given.
        if (!project->isOpenOfBackground()) {
            background = QString();
        } else if (const int type = project->backgroundType();
                   type >= kFirstDynamicBackground && type <= kLastDynamicBackground) {
            // A dynamic background has an icon per page, chosen by this page's number.
            background = m_dataModel.backgroundLibrary().dynamicBackgroundIconFullPathWithBackgroundName(
                project->curBackgroundName().value_or(QString()), page);
        } else {
            background = project->backgroundIconFullPath();
        }
    }
    if (!m_loader)
        return;
    // Every request gets a new number; only the answer to the latest one is taken.
    const quint64 generation = ++m_generation;
    // The weak pointer lets an answer that arrives after the view is destroyed be ignored.
    const QPointer<PTPaperView> self(this);
    m_loader->load(this, project->iconFullPathAtPage(page, temporary), background,
                   [self, generation](const PaperImageLoader::Pictures& pictures) {
                       if (!self || self->m_generation != generation)
                           return;
                       self->m_paperImage = pictures.paper;
                       // Clearing the scaled copy makes the next paint fit the new picture.
                       self->m_paperShown = QImage();
                       if (pictures.background) {
                           self->m_paperBgImage = *pictures.background;
                           self->m_paperBgShown = QImage();
                       }
                       self->QWidget::update();
                   });
}

void PTPaperView::showRepeatButtons(bool single, bool repeated)
{
    // Badges are made on first need and afterwards only hidden or shown.
    if (single && !m_repeatCountBtnNew)
        m_repeatCountBtnNew = makeRepeatButton(QStringLiteral("repeat01.png"));
    if (repeated && !m_repeatCountBtnAdd)
        m_repeatCountBtnAdd = makeRepeatButton(QStringLiteral("repeat02.png"));
    if (m_repeatCountBtnNew)
        m_repeatCountBtnNew->setVisible(single);
    if (m_repeatCountBtnAdd)
        m_repeatCountBtnAdd->setVisible(repeated);
    placeRepeatButtons();
}

ImageButton* PTPaperView::makeRepeatButton(const QString& imageName)
{
    auto* button = new ImageButton(this);
    // The object name carries the art's name, so that placeRepeatButtons can render the art at the
    // button's size.
    button->setObjectName(imageName);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &ImageButton::clicked, this, &PTPaperView::showRepeatView);
    return button;
}

void PTPaperView::placeRepeatButtons()
{
    const auto place = [this](ImageButton* button, const QRectF& frame) {
        if (!button)
            return;
        const QRect geometry = scaledFrame(frame, size()).toRect();
        // The art is fetched again only when the button's size changes, not on every placement.
        if (geometry.size() != button->size()) {
            // Drawn at the button's size, the badge is painted without scaling.
            const QImage image = PaperArt::at(button->objectName(), geometry.size(), devicePixelRatioF());
            button->setImage(image);
            button->setAlternateImage(image);
        }
        button->setGeometry(geometry);
    };
    place(m_repeatCountBtnNew, kRepeatNewFrame);
    place(m_repeatCountBtnAdd, kRepeatAddFrame);
}

void PTPaperView::showRepeatView()
{
    // Temporary tiles have no repeat count to edit.
    if (isTemporary() || !m_delegate)
        return;
    const std::shared_ptr<ProjectDataModel> project = m_dataModel.currentProjectDataModel();
    if (!project)
        return;
    m_delegate->paperViewNeedShowRepeatCountView(this, project->keyFrameDupCountWithPage(page(), isTemporary()));
}

// --- Geometry ---

QPointF PTPaperView::center() const
{
    // In the parent's coordinates, the same ones that changeSizeWithCenter uses to place the tile.
    return QRectF(geometry()).center();
}

void PTPaperView::changeSizeWithCenter(const QPointF& center, const QSize& size)
{
    // Rounding keeps the centre within half a pixel of where it was, so growing and shrinking back
    // does not creep.
    setGeometry(qRound(center.x() - size.width() / 2.0), qRound(center.y() - size.height() / 2.0), size.width(),
                size.height());
}

void PTPaperView::changeToPaperSize()
{
    changeSizeWithCenter(center(), kPaperSize);
}

void PTPaperView::changeToTempSize()
{
    changeSizeWithCenter(center(), kTempSize);
}

void PTPaperView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeRepeatButtons();
}

void PTPaperView::removeFromSuperview()
{
    // Hides without reparenting; the canceled load means a hidden tile gets no pictures.
    cancelPictures();
    hide();
}

// --- Pointer ---

void PTPaperView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Window coordinates, because the tile itself moves under the pointer while dragged, which
    // would shift local positions.
    m_oldPoint = event->scenePosition();
    m_pressPoint = m_oldPoint;
    m_moveBegin = true;
}

void PTPaperView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_moveBegin)
        return;
    const QPointF point = event->scenePosition();
    // A move with no previous point only takes it as the base for the next step.
    if (!m_oldPoint) {
        m_oldPoint = point;
        return;
    }
    // A hand that shakes a little while clicking clicks; it does not drag the page.
    if (!m_isMoved && m_pressPoint
        && (point - *m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    paperMove(false, point - *m_oldPoint);
    m_oldPoint = point;
    m_isMoved = true;
}

void PTPaperView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_moveBegin) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A release after moves drops the tile where it ends, and one without moves is a click.
    if (m_isMoved) {
        if (m_oldPoint)
            paperMove(true, event->scenePosition() - *m_oldPoint);
        else
            QWidget::mouseReleaseEvent(event);
    } else {
        click(event->modifiers());
    }
    m_isMoved = false;
    m_moveBegin = false;
    m_oldPoint.reset();
    m_pressPoint.reset();
}

void PTPaperView::pressTaken()
{
    // A click needs its release, and a drag goes back whole: its pages stay where they were, and no step of
    // the history is made for them.
    const bool dragging = m_beginMove;
    m_isMoved = false;
    // With the press state cleared, the coming release goes to QWidget and makes no click.
    m_moveBegin = false;
    m_oldPoint.reset();
    m_pressPoint.reset();
    if (!dragging)
        return;
    releaseMouse();
    m_beginMove = false;
    if (m_delegate)
        m_delegate->paperViewCancelMove(this);
    if (isTemporary())
        changeToTempSize();
    // Selecting the tile again with its own state puts back its mat in place of the stack one.
    setSelected(selected());
}

void PTPaperView::click(Qt::KeyboardModifiers modifiers)
{
    // Ctrl gives type 2 and wins over Shift (type 1); a plain click is 0.
    const int type = modifiers.testFlag(Qt::ControlModifier) ? 2 : modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0;
    if (m_delegate && !m_delegate->paperViewShouldSelected(this, type))
        return;
    // Modified clicks, and any click on a temporary tile, toggle the selection instead of opening
    // the page.
    if (type != 0 || isTemporary()) {
        setSelected(!selected());
        return;
    }
    setOpened(true);
    const std::shared_ptr<ProjectDataModel> project = m_dataModel.currentProjectDataModel();
    if (!project)
        return;
    // The page is sent as the first page of its key frame, so any page of a repeated group opens
    // that group.
    NotificationCenter::defaultCenter().postNotification(
        kPicManagerDidUpdateNotification, nullptr,
        {{QStringLiteral("PicManagerUpdateTypeKey"), 3},
         {QStringLiteral("page"), static_cast<qint32>(project->keyFramePageWithPage(page()))}});
}

void PTPaperView::paperMove(bool end, const QPointF& delta)
{
    // A vetoed step leaves m_beginMove false, so the delegate is asked again on the next move.
    if (!m_beginMove) {
        if (m_delegate && !m_delegate->paperViewShouldMove(this))
            return;
        m_beginMove = true;
        // The owner may have moved the tile into another view, which ends the press's implicit grab: the
        // rest of the drag must still come here.
        grabMouse();
        // A temporary tile grows to paper size about its centre while it is dragged.
        if (isTemporary())
            changeToPaperSize();
    }
    if (m_delegate)
        m_delegate->paperViewMove(this);

    // Kept inside the window's content: the lower bounds first, then the upper ones.
    QPoint origin = pos() + delta.toPoint();
    if (QWidget* container = parentWidget()) {
        // The window's whole area in the parent's coordinates: for a window 800 wide at the
        // parent's origin and a tile 160 wide, x is held between 0 and 640.
        const QRect content(container->mapFrom(window(), QPoint(0, 0)), window()->size());
        // When the tile is wider than the window, the upper bound, applied last, decides.
        origin.setX(std::min(std::max(origin.x(), content.left()), content.left() + content.width() - width()));
        origin.setY(std::min(std::max(origin.y(), content.top()), content.top() + content.height() - height()));
    }
    move(origin);

    if (!end)
        return;
    // The grab taken at the drag's start is given back before the delegate places the page.
    releaseMouse();
    if (m_delegate)
        m_delegate->paperViewFinishMove(this);
    if (isTemporary())
        changeToTempSize();
    // Reapplying the state ends the drag's look and any stacked mat.
    m_beginMove = false;
    setSelected(selected());
}

// --- Drawing ---

void PTPaperView::paintEvent(QPaintEvent* /*event*/)
{
    // A view without a tile paints nothing, leaving whatever lies beneath it visible.
    if (!m_tile)
        return;
    // Every part is copied at whole pixels and at its own size: the raster engine blends such a copy directly,
    // while a scaled or fractional draw goes through its span fillers, which hand even a tile's rows to worker
    // threads and wait for them, and a scrolling strip repaints dozens of tiles a step.
    QPainter painter(this);
    painter.setOpacity(alpha());
    const qreal ratio = devicePixelRatioF();
    const QImage mat = PaperArt::at(bgImageName(), size(), ratio);
    if (!mat.isNull())
        painter.drawImage(QPoint(0, 0), mat);
    const QRect picture = scaledFrame(kPictureFrame, size()).toRect();
    // In device pixels: at kPaperSize the picture's place is 133×93, so at a ratio of 2 the image
    // must be 266×186.
    const QSize pixels = (QSizeF(picture.size()) * ratio).toSize();
    // A picture of another size than its place is scaled once, when first drawn there.
    const auto drawFitted = [&](const QImage& source, QImage& shown) {
        if (source.isNull())
            return;
        // The scaled copy is remade only when it is missing or its place has changed size.
        if (shown.isNull() || shown.size() != pixels) {
            shown = source.size() == pixels ? source
                                            : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // With the ratio set, the copy draws at the place's logical size, pixel for pixel.
            if (shown.devicePixelRatio() != ratio)
                shown.setDevicePixelRatio(ratio);
        }
        painter.drawImage(picture.topLeft(), shown);
    };
    // The background goes under the page's picture, both in the same place.
    drawFitted(m_paperBgImage, m_paperBgShown);
    drawFitted(m_paperImage, m_paperShown);
    // Setting the text again only when it changes keeps the laid-out static text for reuse.
    if (m_pageText.text() != pageText())
        m_pageText.setText(pageText());
    const QRectF field = pageFieldFrame(size());
    const QFontMetricsF metrics(pageFont());
    painter.setFont(pageFont());
    painter.setPen(Qt::black);
    // The number is centred in its field vertically and put on whole pixels.
    painter.drawStaticText(QPointF(field.x(), field.center().y() - metrics.height() / 2).toPoint(), m_pageText);
}
