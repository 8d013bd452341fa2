/*
 * Builds a background tile from a tan-filled widget, an inset icon view and a selection-frame
 * overlay, and turns raw mouse events into clicks. A press sets m_move for any button but the
 * left, and any move or double click sets it too. A release toggles the choice only while m_move
 * is still clear, the button is the left one and the delegate allows it; the delegate then hears
 * of the new state. Both image views ignore the mouse, so every event lands on the tile itself.
 */
#include "panels/PTBackgroundView.h"

#include "model/BackgroundLibrary.h"
#include "panels/ImageView.h"
#include "panels/PTBackgroundViewDelegate.h"
#include "platform/Resources.h"

#include <QMouseEvent>
#include <QPainter>

PTBackgroundView::PTBackgroundView(const QString& backgroundName, const QImage& icon, QWidget* parent)
    : QWidget(parent)
    , m_backgroundName(backgroundName)
    , m_type(BackgroundLibrary::backgroundTypeWithBackgroundName(backgroundName))
{
    resize(kWidth, kHeight);
    m_bgImageView = new ImageView(this);
    // The icon is inset 2 px on the left, right and top and 3 px at the bottom, so the tan fill
    // from paintEvent shows as a thin frame around it.
    m_bgImageView->setGeometry(2, 2, kWidth - 4, kHeight - 5);
    m_bgImageView->setImage(icon);
    m_bgImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bright frame lies over the tile's edge while it is chosen.
    m_selectedBGView = new ImageView(this);
    m_selectedBGView->setGeometry(rect());
    m_selectedBGView->setImage(Resources::image(QStringLiteral("background_selection.png")));
    m_selectedBGView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedBGView->hide();
    setToolTip(backgroundName);
}

void PTBackgroundView::setSelected(bool selected)
{
    m_selected = selected;
    m_selectedBGView->setVisible(selected);
}

void PTBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(221, 200, 166));
}

void PTBackgroundView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_move = event->button() != Qt::LeftButton;
}

void PTBackgroundView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // The first click chose the tile; the second neither unchooses it nor chooses anything.
    m_move = true;
    if (event->button() == Qt::LeftButton && m_delegate)
        m_delegate->backgroundViewDidDoubleClick(this);
}

void PTBackgroundView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    m_move = true;
}

void PTBackgroundView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = !m_move && event->button() == Qt::LeftButton;
    m_move = false;
    // With no delegate every click toggles; a delegate that answers false leaves the choice as it
    // was and gets no didSelect.
    if (!click || (m_delegate && !m_delegate->backgroundViewShouldSelect(this)))
        return;
    setSelected(!m_selected);
    if (m_delegate)
        m_delegate->backgroundViewDidSelect(this);
}
