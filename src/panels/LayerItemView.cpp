/*
 * Builds one fixed 176 x 56 layer row from a bar image, a thumbnail on paper, a name label and a
 * checkable eye button, and turns clicks into proposals to the delegate. A row click flips the
 * selection only after the delegate's should-call agrees, then reports it. An eye click reports
 * the wanted visibility and leaves the row's flag for the owner to set through setVisable, or
 * turns the button back when refused.
 */
#include "panels/LayerItemView.h"

#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayerItemViewDelegate.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QMouseEvent>

LayerItemView::LayerItemView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    const qreal h = kHeight;
    // The layout is written y-up, from the row's bottom-left.
    const auto place = [h](QWidget* w, QRectF yUp) { w->setGeometry(SpecGeometry::toQt(yUp, h).toRect()); };
    m_bgImageView = new ImageView(this);
    m_bgImageView->setObjectName(QStringLiteral("bgImageView"));
    place(m_bgImageView, QRectF(0, 0, kWidth, kHeight));
    // The thumbnail is 45 high and 4:3, so 60 wide, set 2 in and 6 up from the row's bottom-left.
    const qreal thumbHeight = kHeight - 11;
    const QRectF thumb(2, 6, thumbHeight * 4 / 3, thumbHeight);
    m_imageView = new ImageView(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    place(m_imageView, thumb);
    // Layers are transparent: a sheet of paper behind the thumbnail shows what is drawn on them.
    m_imageView->setAutoFillBackground(true);
    QPalette paper = m_imageView->palette();
    paper.setColor(QPalette::Window, QColor(250, 247, 238));
    m_imageView->setPalette(paper);
    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    // The name between the thumbnail and the eye, on two lines where one is too short for it.
    const QRectF eye(kWidth - 38, (kHeight - 42) / 2.0, 38, 42);
    const qreal nameX = thumb.right() + 4;
    place(m_textField, QRectF(nameX, thumb.y(), eye.x() - 2 - nameX, thumb.height()));
    m_textField->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textField->setWordWrap(true);
    m_textField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont small = m_textField->font();
    small.setPointSizeF(8);
    m_textField->setFont(small);
    m_visableBtn = new ImageButton(Resources::image(QStringLiteral("button_layer_visable02.png")),
                                   Resources::image(QStringLiteral("button_layer_visable01.png")), this);
    m_visableBtn->setObjectName(QStringLiteral("visableBtn"));
    m_visableBtn->setCheckable(true);
    place(m_visableBtn, eye);
    connect(m_visableBtn, &QAbstractButton::clicked, this, &LayerItemView::visabledAction);
    // Starts unselected and visible, which also loads the bar image and the toggle's tooltip.
    setSelect(false);
    setVisable(true);
}

void LayerItemView::setLayerImage(const QImage& image)
{
    m_imageView->setImage(image);
}

QImage LayerItemView::layerImage() const
{
    return m_imageView->image();
}

void LayerItemView::setLayerName(const QString& name)
{
    m_textField->setText(name);
}

QString LayerItemView::layerName() const
{
    return m_textField->text();
}

void LayerItemView::setVisable(bool visible)
{
    m_visable = visible;
    m_visableBtn->setChecked(visible);
    m_visableBtn->setToolTip(visible ? tr("Shown: click to hide") : tr("Hidden: click to show"));
}

void LayerItemView::setSelect(bool selected)
{
    m_select = selected;
    m_bgImageView->setImage(
        Resources::image(QString::asprintf("layer_bar%02d.png", selected ? 2 : 1)));
    // Dark on the chosen row's light brass, light on the others' dark wood.
    m_textField->setStyleSheet(selected ? QStringLiteral("color: rgb(52, 34, 18); background: transparent;")
                                        : QStringLiteral("color: rgb(200, 196, 188); background: transparent;"));
}

void LayerItemView::visabledAction()
{
    const bool wanted = !m_visable;
    if (m_delegate && !m_delegate->layerItemViewShouldUpdateVisable(this, wanted)) {
        // Refused: the button has already flipped on the click, so re-applying the unchanged flag
        // turns it back.
        setVisable(m_visable);
        return;
    }
    // The toggle has turned already; the row's own flag waits for its owner.
    if (m_delegate)
        m_delegate->layerItemViewDidUpdateVisable(this, wanted);
}

void LayerItemView::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps presses on the row from reaching the panel behind it, whose filter would
    // drag the window.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPoint = event->position();
    m_didMove = false;
}

void LayerItemView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Any position other than the press point, even one step away, makes the gesture a drag.
    if (m_pressPoint && event->position() != *m_pressPoint)
        m_didMove = true;
}

void LayerItemView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool pressed = m_pressPoint.has_value();
    // Cleared before the checks, so a later release without its own press is ignored.
    m_pressPoint.reset();
    if (!pressed || m_didMove || event->button() != Qt::LeftButton)
        return;
    // Proposes the opposite of the current selection, so clicking the selected row proposes
    // deselecting it.
    const bool wanted = !m_select;
    if (m_delegate && !m_delegate->layerItemViewShouldUpdateSelect(this, wanted))
        return;
    setSelect(wanted);
    if (m_delegate)
        m_delegate->layerItemViewDidUpdateSelect(this, wanted);
}
