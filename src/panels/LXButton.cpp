/*
 * Turns raw presses on a MoveView into one tapped signal: both children ignore the mouse, so
 * presses, releases and exits land here, and this view drives the image button's checked look and
 * decides the tap.
 */
#include "panels/LXButton.h"

#include "panels/ImageButton.h"

#include <QLabel>
#include <QMouseEvent>

LXButton::LXButton(QWidget* parent) : LXButton(QImage(), QImage(), parent) {}

LXButton::LXButton(const QImage& image, const QImage& alternateImage, QWidget* parent)
    : MoveView(parent),
      m_button(new ImageButton(image, alternateImage, this)),
      m_titleTF(new QLabel(this))
{
    // The image button only shows the pressed look; the tap is decided here, on release.
    m_button->setCheckable(true);
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleTF->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleTF->setAlignment(Qt::AlignCenter);
    m_titleTF->setFont(m_button->font());
    // Exit reports are asked for because mouseExited is what cancels a press that wanders off.
    setReportsEnterAndExit(true);
    resize(m_button->sizeHint());
}

void LXButton::setTitle(const QString& title)
{
    m_titleTF->setText(title);
}

QString LXButton::title() const
{
    return m_titleTF->text();
}

void LXButton::mouseDown(QMouseEvent*)
{
    m_isTapEvent = true;
    m_button->setChecked(true);
}

void LXButton::mouseUp(QMouseEvent* event)
{
    m_button->setChecked(false);
    // A tap needs all three: the press not cancelled by an exit, the release inside the view's own
    // rectangle, and the view enabled.
    if (m_isTapEvent && rect().contains(event->position().toPoint()) && isEnabled())
        Q_EMIT tapped(this);
}

void LXButton::mouseExited(QEvent*)
{
    m_isTapEvent = false;
    m_button->setChecked(false);
}

void LXButton::layoutSubviews()
{
    m_button->setGeometry(rect());
    m_titleTF->setGeometry(rect());
    MoveView::layoutSubviews();
}
