/*
 * Shows the current item in a label that fills the chooser, and a preview strip of item labels in
 * m_preView. The strip is moved into a host widget during a press and returned to this view at
 * release. Mouse and touch both come down to pressAt, dragTo and releaseAt. moveTo turns pointer
 * travel since m_prePoint into whole selection steps through SelectViewLayout, which also sizes
 * and places the strip's items. updateListItems rebuilds the label, strip size, item frames,
 * opacities and backdrop from the items, selection, orientation and zoom; each setter here that
 * changes one of these calls it.
 */
#include "canvas/SelectView.h"

#include "canvas/CanvasPreferences.h"
#include "canvas/PressHold.h"
#include "canvas/SelectViewDelegate.h"
#include "canvas/SelectViewLayout.h"
#include "platform/SpecGeometry.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTouchEvent>

#include <algorithm>

namespace {

constexpr int kBackdropMargin = 5;

QPointF touchPoint(const QTouchEvent* event)
{
    // A touch event without points maps to (0, 0), which then acts as a press or drag at the
    // top-left corner.
    return event->points().isEmpty() ? QPointF() : event->points().first().position();
}

}  // namespace

SelectView::SelectView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent)
    : MoveView(parent)
    , m_preferences(std::move(preferences))
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Out of sight, and the chooser's own, until a press shows it in its host.
    m_preView = new QWidget(this);
    m_preView->setObjectName(QStringLiteral("selectPreView"));
    m_preView->resize(kPreviewSize);
    // Presses on the strip pass through to whatever lies below it.
    m_preView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_preView->hide();
    m_backdrop = new QFrame(m_preView);
    m_backdrop->setObjectName(QStringLiteral("selectBackdrop"));
    // Opaque: the faded items must not mix with the controls the strip pops up over.
    m_backdrop->setStyleSheet(QStringLiteral("#selectBackdrop { background: rgb(48, 36, 26); border-radius: 8px; }"));
    m_curSelectView = new QLabel(this);
    m_curSelectView->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Presses pass through the shown image to the chooser itself.
    m_curSelectView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_curSelectView->resize(size());
    // A choice whose release is taken is made where it stands.
    new PressHold(this, [this] { finishedSelectBrush(); });
}

SelectView::~SelectView()
{
    // A host holding the strip at this moment does not own it.
    delete m_preView.data();
}

void SelectView::resizeEvent(QResizeEvent* event)
{
    m_curSelectView->resize(size());
    MoveView::resizeEvent(event);
}

void SelectView::setItemsWithImages(const QList<QImage>& images, const QList<QImage>& preImages)
{
    const qsizetype count = std::min(images.size(), preImages.size());
    // For example, 5 images and 3 previews keep the first 3 of each list.
    m_imagesArray = images.first(count);
    m_preImagesArray = preImages.first(count);
    // Each old label is deleted before new ones are made. m_items then matches m_preImagesArray
    // index for index, which updateListItems relies on when it reads layout[i].
    qDeleteAll(m_items);
    m_items.clear();
    for (const QImage& preImage : std::as_const(m_preImagesArray)) {
        auto* item = new QLabel(m_preView);
        item->setPixmap(QPixmap::fromImage(preImage));
        item->setScaledContents(true);
        item->setGraphicsEffect(new QGraphicsOpacityEffect(item));
        item->resize(preImage.deviceIndependentSize().toSize());
        item->show();
        m_items.append(item);
    }
    // Fewer items than before must not leave the selection past the last one.
    if (m_selectIndex >= listCount())
        m_selectIndex = listCount() == 0 ? 0 : listCount() - 1;
    updateListItems();
}

void SelectView::setItemsWithImages(const QList<QImage>& images)
{
    setItemsWithImages(images, images);
}

void SelectView::setSelectIndex(quint64 index)
{
    // For example, with 4 items, index 9 selects 3; an empty list keeps 0.
    m_selectIndex = listCount() == 0 ? 0 : std::min(index, listCount() - 1);
    updateListItems();
}

void SelectView::updateToSelectIndex(qint64 index)
{
    const std::optional<quint64> wrapped = SelectViewLayout::wrappedIndex(index, 0, listCount());
    // When wrapping yields nothing, the selection, the delegate and the view are all left alone.
    if (!wrapped)
        return;
    m_selectIndex = *wrapped;
    if (m_delegate)
        m_delegate->selectViewDidSelectIndex(this, m_selectIndex);
    updateListItems();
}

void SelectView::updateSelect(qint64 step)
{
    // The index is made signed, so a step of −1 from 0 reaches wrapping as −1.
    updateToSelectIndex(static_cast<qint64>(m_selectIndex) + step);
}

void SelectView::setOrientation(int orientation)
{
    m_orientation = orientation;
    updateListItems();
}

void SelectView::moveTo(QPointF point)
{
    const SelectViewLayout::Step step =
        SelectViewLayout::moveOffset(point - m_prePoint, QSizeF(size()), m_frequencyFactor, m_orientation);
    updateSelect(step.steps);
    // Only the travel used by whole steps advances the reference; the remainder carries into the
    // next move.
    m_prePoint += step.used;
}

void SelectView::pressAt(QPointF localPoint)
{
    // With no items the press is ignored entirely, so the strip never shows.
    if (listCount() == 0)
        return;
    // The reference starts at the centre, so the press point's distance from the centre may
    // already step the selection.
    m_prePoint = QPointF(width() / 2.0, height() / 2.0);
    moveTo(SpecGeometry::fromQt(localPoint, height()));
    beginSelectBrush();
}

void SelectView::dragTo(QPointF localPoint)
{
    if (listCount() != 0)
        moveTo(SpecGeometry::fromQt(localPoint, height()));
}

void SelectView::releaseAt(QPointF localPoint)
{
    // The release applies its last move before the index is reported.
    dragTo(localPoint);
    finishedSelectBrush();
}

void SelectView::mouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressAt(event->position());
}

void SelectView::mouseDragged(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        dragTo(event->position());
}

void SelectView::mouseUp(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        releaseAt(event->position());
}

void SelectView::touchesBeganWithEvent(QTouchEvent* event)
{
    pressAt(touchPoint(event));
}

void SelectView::touchesMovedWithEvent(QTouchEvent* event)
{
    dragTo(touchPoint(event));
}

void SelectView::touchesEndedWithEvent(QTouchEvent* event)
{
    releaseAt(touchPoint(event));
}

void SelectView::touchesCancelledWithEvent(QTouchEvent* event)
{
    // A cancelled touch ends like a release and reports the index it reached.
    releaseAt(touchPoint(event));
}

QRect SelectView::stripRect()
{
    // The layout is refreshed first, so the rectangle matches the current items. It is in
    // m_preView's coordinates, because the backdrop is its child.
    updateListItems();
    return listCount() == 0 ? QRect() : m_backdrop->geometry();
}

void SelectView::beginSelectBrush()
{
    QWidget* parent = parentWidget();
    // Without a parent there is nothing to place the strip against, but the press has already
    // stepped the selection.
    if (!parent)
        return;
    const QRectF frame = SpecGeometry::fromQt(QRectF(geometry()), parent->height());
    QRectF shown = SelectViewLayout::previewFrame(frame, QSizeF(m_preView->size()), m_orientation);
    QWidget* host = parent;
    if (m_delegate) {
        // The delegate may replace the frame (an empty answer keeps the layout's) and the host
        // (null keeps the parent).
        shown = m_delegate->selectViewShouldShowPreViewInRect(this, m_preView, shown).value_or(shown);
        if (QWidget* chosen = m_delegate->selectViewShouldShowPreViewInView(this, m_preView, parent))
            host = chosen;
    }
    // The frame is the chooser's parent's; a host elsewhere takes it at the same place on screen.
    const QRectF inParent = SpecGeometry::toQt(shown, parent->height());
    // Going through global coordinates puts the strip at the same screen spot in any host.
    const QPoint topLeft = host->mapFromGlobal(parent->mapToGlobal(inParent.topLeft().toPoint()));
    m_preView->setParent(host);
    m_preView->setGeometry(QRect(topLeft, m_preView->size()));
    // setParent hides a widget, so it must be shown again after the move.
    m_preView->show();
    // Puts the strip above the host's other children.
    m_preView->raise();
}

void SelectView::finishedSelectBrush()
{
    // The strip is reparented only when it has left this view. A null QPointer, meaning the host
    // deleted the strip, skips this.
    if (m_preView && m_preView->parentWidget() != this) {
        m_preView->hide();
        m_preView->setParent(this);
    }
    // Reported even when the index has not changed since the press.
    if (listCount() != 0 && m_delegate)
        m_delegate->selectViewDidSelectIndex(this, m_selectIndex);
}

void SelectView::updateListItems()
{
    if (listCount() == 0) {
        m_curSelectView->clear();
        return;
    }
    // Indexing relies on m_selectIndex lying inside the list, which the setters above keep.
    m_curSelectView->setPixmap(QPixmap::fromImage(m_imagesArray[static_cast<qsizetype>(m_selectIndex)]));
    QList<QSizeF> sizes;
    for (const QImage& preImage : std::as_const(m_preImagesArray))
        sizes.append(preImage.deviceIndependentSize());
    // Without preferences the zoom is 1.
    const double zoom = m_preferences ? m_preferences->zoomDegree() : 1.0;
    // The strip is resized before the layout is computed, so listLayout gets its final size.
    m_preView->resize(
        SelectViewLayout::previewSizeFor(sizes, m_orientation, QSizeF(kPreviewSize), zoom, kBackdropMargin).toSize());
    const QSizeF previewSize(m_preView->size());
    const QList<SelectViewLayout::Item> layout =
        SelectViewLayout::listLayout(sizes, m_selectIndex, m_orientation, previewSize, zoom);
    QRect covered;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QLabel* item = m_items[i];
        // Layout frames are y-up in the strip and are converted using the strip's height.
        item->setGeometry(SpecGeometry::toQt(layout[i].frame, previewSize.height()).toRect());
        static_cast<QGraphicsOpacityEffect*>(item->graphicsEffect())->setOpacity(layout[i].alpha);
        covered |= item->geometry();
    }
    // The backdrop is the items' union grown by the 5-point margin and clipped to the strip. Items
    // spanning x 10 to 60 give a backdrop from 5 to 65.
    m_backdrop->setGeometry(covered.adjusted(-kBackdropMargin, -kBackdropMargin, kBackdropMargin, kBackdropMargin) &
                            m_preView->rect());
    // Keeps the backdrop beneath the item labels, which were created after it.
    m_backdrop->lower();
}
