#include "panels/RollView.h"

#include "canvas/PressHold.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/Resources.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// A drag must go further than this, up or down, to turn a page.
constexpr qreal kDragThreshold = 10;
// A wheel must turn further than one classic notch, one way, to turn a page.
constexpr qreal kWheelThreshold = 1;
// Qt's angle delta of one classic wheel notch.
constexpr qreal kAnglePerNotch = 120;
// The step buttons flank the wheel.
constexpr int kButtonWidth = 16;
constexpr int kSmallestCountPixels = 9;
// How much of the wheel shows while the roller is disabled, as much as of a disabled button.
constexpr qreal kDisabledOpacity = 0.4;

QImage image(const char* name)
{
    return Resources::image(QString::fromLatin1(name));
}

}  // namespace

RollView::RollView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    // "9999/9999", the last of the most pages a project holds, is wider than the roller at the desk's font: a
    // count that long is drawn smaller to show whole.
    auto* pageTF = new ElidedLabel(this);
    pageTF->setMinimumPixelSize(kSmallestCountPixels);
    m_pageTF = pageTF;
    m_pageTF->setObjectName(QStringLiteral("pageTF"));
    m_pageTF->setAlignment(Qt::AlignCenter);
    m_pageTF->setGeometry(0, 0, kWidth, 16);
    m_pageTF->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rollStatusIV = new ImageView(this);
    m_rollStatusIV->setObjectName(QStringLiteral("rollStatusIV"));
    m_rollStatusIV->setGeometry((kWidth - 24) / 2, 17, 24, 47);
    m_rollBackBtn = new ImageButton(image("roll_back.png"), image("roll_back_down.png"), this);
    m_rollBackBtn->setObjectName(QStringLiteral("rollBackBtn"));
    m_rollBackBtn->setGeometry(0, 30, kButtonWidth, 20);
    m_rollBackBtn->setToolTip(tr("Previous page"));
    m_rollBackBtn->setAccessibleName(m_rollBackBtn->toolTip());
    m_rollForwardBtn = new ImageButton(image("roll_forward.png"), image("roll_forward_down.png"), this);
    m_rollForwardBtn->setObjectName(QStringLiteral("rollForwardBtn"));
    m_rollForwardBtn->setGeometry(kWidth - kButtonWidth, 30, kButtonWidth, 20);
    m_rollForwardBtn->setToolTip(tr("Next page"));
    m_rollForwardBtn->setAccessibleName(m_rollForwardBtn->toolTip());
    // The buttons show the wheel turning while they are held, and turn the page when let go over them.
    connect(m_rollBackBtn, &QAbstractButton::pressed, this, [this] { updateRollStatus(RollStatusBack); });
    connect(m_rollForwardBtn, &QAbstractButton::pressed, this, [this] { updateRollStatus(RollStatusForward); });
    connect(m_rollBackBtn, &QAbstractButton::released, this, [this] { updateRollStatus(RollStatusIdle); });
    connect(m_rollForwardBtn, &QAbstractButton::released, this, [this] { updateRollStatus(RollStatusIdle); });
    connect(m_rollBackBtn, &QAbstractButton::clicked, this, &RollView::rollBack);
    connect(m_rollForwardBtn, &QAbstractButton::clicked, this, &RollView::rollForward);
    setToolTip(tr("Drag up or down, or turn the wheel, to turn pages"));
    updateRollStatus(RollStatusIdle);
    updateFrameInfo();
    // A page turns when the drag is let go: a drag whose release is taken turns none.
    new PressHold(this, [this] {
        m_startPoint.reset();
        updateRollStatus(RollStatusIdle);
    });
}

void RollView::setCurFrame(quint64 page)
{
    m_curFrame = page;
    updateFrameInfo();
}

void RollView::setMaxFrame(quint64 count)
{
    m_maxFrame = count;
    updateFrameInfo();
}

QString RollView::labelText() const
{
    // The roller has always printed its 64-bit numbers as ints.
    return QString::asprintf("%03d/%03d", static_cast<int>(m_curFrame), static_cast<int>(m_maxFrame));
}

void RollView::updateFrameInfo()
{
    m_pageTF->setText(labelText());
}

void RollView::updateRollStatus(RollStatus status)
{
    static const char* const kImages[] = {"rolling02.png", "rolling01.png", "rolling03.png"};
    m_rollStatus = status == RollStatusBack || status == RollStatusForward ? status : RollStatusIdle;
    m_rollStatusIV->setImage(image(kImages[m_rollStatus]));
}

void RollView::rollBack()
{
    roll(RollStatusBack);
}

void RollView::rollForward()
{
    roll(RollStatusForward);
}

void RollView::roll(RollStatus status)
{
    updateRollStatus(RollStatusIdle);
    if (m_delegate)
        m_delegate->rollViewDidRoll(this, status, 1);
}

std::optional<qreal> RollView::rise(const QMouseEvent* event) const
{
    if (!m_startPoint)
        return std::nullopt;
    // Window coordinates grow down; the roller measures up.
    return m_startPoint->y() - event->scenePosition().y();
}

void RollView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_startPoint = event->scenePosition();
}

void RollView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const std::optional<qreal> dy = rise(event);
    if (!dy)
        return;
    updateRollStatus(*dy > kDragThreshold ? RollStatusBack : *dy < -kDragThreshold ? RollStatusForward : RollStatusIdle);
}

void RollView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const std::optional<qreal> dy = rise(event);
    m_startPoint.reset();
    if (!dy)
        return;
    if (*dy < -kDragThreshold)
        rollForward();
    else if (*dy > kDragThreshold)
        rollBack();
    else
        updateRollStatus(RollStatusIdle);
}

void RollView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        m_rollStatusIV->setGraphicsEffect(nullptr);
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(m_rollStatusIV);
    fade->setOpacity(kDisabledOpacity);
    m_rollStatusIV->setGraphicsEffect(fade);
}

void RollView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Fine wheels and touchpads send many small deltas: they add up to the turn of a classic notch. A turn
    // the other way starts again from nothing.
    const qreal lines = event->angleDelta().y() / kAnglePerNotch;
    if (lines == 0)
        return;
    if ((lines > 0) != (m_wheelLines > 0))
        m_wheelLines = 0;
    m_wheelLines += lines;
    if (m_wheelLines > kWheelThreshold) {
        m_wheelLines = 0;
        rollBack();
    } else if (m_wheelLines < -kWheelThreshold) {
        m_wheelLines = 0;
        rollForward();
    }
}
