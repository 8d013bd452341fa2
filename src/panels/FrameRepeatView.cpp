/*
 * Edits a repeat count in a small panel. Minus and plus change a working count, Done copies it
 * into the confirmed count, Cancel leaves that count untouched, and both hide the panel.
 * showRepeatViewWithOriginCount opens the panel by loading both counts, and updateCurCount keeps
 * the number and the minus button's state in step after each change. Every change and ending goes
 * to the delegate when one is set. Parts are placed from the y-up layout rectangles, and the
 * background image is stretched over the whole view.
 */
#include "panels/FrameRepeatView.h"

#include "panels/FrameRepeatViewLayout.h"
#include "panels/ImageButton.h"
#include "panels/PopUpEscape.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QPainter>

namespace {

ImageButton* makeButton(QWidget* parent, const QString& image, const QString& pressedImage, const QString& title)
{
    auto* button = new ImageButton(Resources::image(image), Resources::image(pressedImage), parent);
    button->setText(title);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

}  // namespace

FrameRepeatView::FrameRepeatView(QWidget* parent)
    : MoveView(parent), m_background(Resources::image(QStringLiteral("repeat_bg.png")))
{
    using namespace FrameRepeatViewLayout;
    // A fixed 220 × 108 frame, the size the layout rectangles are written for.
    resize(kViewSize.toSize());
    // Escape is Cancel.
    PopUpEscape::add(this, [this] { cancelBtnPressed(); });
    m_repeatCountTF = new QLabel(this);
    m_repeatCountTF->setAlignment(Qt::AlignCenter);
    QFont countFont = m_repeatCountTF->font();
    countFont.setPixelSize(20);
    countFont.setBold(true);
    m_repeatCountTF->setFont(countFont);
    QPalette p = m_repeatCountTF->palette();
    p.setColor(QPalette::WindowText, QColor(233, 235, 214));
    m_repeatCountTF->setPalette(p);

    m_decBtn = makeButton(this, QStringLiteral("repeat_dec.png"), QStringLiteral("repeat_dec_down.png"), QString());
    m_addBtn = makeButton(this, QStringLiteral("repeat_add.png"), QStringLiteral("repeat_add_down.png"), QString());
    m_cancelBtn = makeButton(this, QStringLiteral("alert_button.png"), QStringLiteral("alert_button_down.png"),
                             LocalizedString(QStringLiteral("Cancel")));
    m_doneBtn = makeButton(this, QStringLiteral("alert_button.png"), QStringLiteral("alert_button_down.png"),
                           LocalizedString(QStringLiteral("Done")));
    connect(m_decBtn, &QAbstractButton::clicked, this, &FrameRepeatView::decBtnPressed);
    connect(m_addBtn, &QAbstractButton::clicked, this, &FrameRepeatView::incBtnPressed);
    connect(m_cancelBtn, &QAbstractButton::clicked, this, &FrameRepeatView::cancelBtnPressed);
    connect(m_doneBtn, &QAbstractButton::clicked, this, &FrameRepeatView::doneBtnPressed);
    updateCurCount();
    // Starts hidden and appears only through showRepeatViewWithOriginCount.
    hide();
}

void FrameRepeatView::showRepeatViewWithOriginCount(quint64 count)
{
    // A count of 0 opens as 1, so editing never starts below the minimum.
    m_repeatCount = count == 0 ? 1 : count;
    m_tempCount = m_repeatCount;
    updateCurCount();
    show();
    raise();
}

void FrameRepeatView::updateCurCount()
{
    m_repeatCountTF->setText(QString::number(m_tempCount));
    // Minus is disabled at 1, the lowest count.
    m_decBtn->setEnabled(m_tempCount > 1);
}

void FrameRepeatView::decBtnPressed()
{
    // Called directly at 1, the count stays 1 but the delegate is still told.
    if (m_tempCount > 1)
        --m_tempCount;
    updateCurCount();
    if (m_delegate)
        m_delegate->frameRepeatViewChanged(this, m_tempCount);
}

void FrameRepeatView::incBtnPressed()
{
    // Plus has no upper limit.
    ++m_tempCount;
    updateCurCount();
    if (m_delegate)
        m_delegate->frameRepeatViewChanged(this, m_tempCount);
}

void FrameRepeatView::cancelBtnPressed()
{
    // The delegate is told before the hide, and tempCount keeps the abandoned edit until the next
    // opening reloads it.
    if (m_delegate)
        m_delegate->frameRepeatViewDidCancel(this);
    hide();
}

void FrameRepeatView::doneBtnPressed()
{
    // Copied before the delegate is told, so repeatCount() already holds the new count when it
    // asks.
    m_repeatCount = m_tempCount;
    if (m_delegate)
        m_delegate->frameRepeatViewDidFinished(this);
    hide();
}

void FrameRepeatView::layoutSubviews()
{
    using namespace FrameRepeatViewLayout;
    const qreal h = height();
    // Each rectangle is converted with the view's height. For example, the minus button, 58 to 94
    // up in a 108-high view, sits 14 below the top.
    m_decBtn->setGeometry(SpecGeometry::toQt(kDecButton, h).toRect());
    m_repeatCountTF->setGeometry(SpecGeometry::toQt(kCountField, h).toRect());
    m_addBtn->setGeometry(SpecGeometry::toQt(kAddButton, h).toRect());
    m_cancelBtn->setGeometry(SpecGeometry::toQt(kCancelButton, h).toRect());
    m_doneBtn->setGeometry(SpecGeometry::toQt(kDoneButton, h).toRect());
    MoveView::layoutSubviews();
}

void FrameRepeatView::paintEvent(QPaintEvent*)
{
    // With no background image nothing is painted here, though the child buttons and label still
    // draw themselves.
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_background);
}
