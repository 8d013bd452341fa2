/*
 * Builds the gallery's child widgets at fixed y-down frames with the gallery's settings, and
 * places tiles at the y-up origins worked out by the layout code. Each helper hands its new widget
 * to parent, which owns it through Qt's parent-child tree. The scroll view takes ownership of its
 * document widget through setWidget.
 */
#include "sharing/GalleryWidgets.h"

#include "panels/Spinner.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace GalleryWidgets {

QLabel* textLabel(QWidget* parent, const QRect& frame, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    // Plain text keeps titles and descriptions from the service from rendering as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(frame);
    return label;
}

QPushButton* button(QWidget* parent, const QString& title, const QRect& frame, bool checkable)
{
    auto* b = new QPushButton(title, parent);
    b->setGeometry(frame);
    b->setCheckable(checkable);
    // Buttons take no keyboard focus, so clicking one leaves focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

Spinner* spinner(QWidget* parent, const QRect& frame)
{
    auto* s = new Spinner(parent);
    s->setGeometry(frame);
    // The spinner starts hidden, and callers show it while it turns.
    s->hide();
    return s;
}

QScrollArea* scrollView(QWidget* parent, const QRect& frame, const QColor& paper, Qt::Orientation scrolling)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setGeometry(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not resizable: the document keeps the size the gallery's layout gives it instead of
    // stretching to the viewport.
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(scrolling == Qt::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(scrolling == Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QPalette palette = scroll->palette();
    // The same paper colour goes on the scroll view, its viewport and the document, so no other
    // colour shows around a document smaller than the view.
    palette.setColor(QPalette::Window, paper);
    scroll->setPalette(palette);
    scroll->setAutoFillBackground(true);
    scroll->viewport()->setAutoFillBackground(true);
    auto* document = new QWidget;
    document->setAutoFillBackground(true);
    document->setPalette(palette);
    scroll->setWidget(document);
    return scroll;
}

void placeTile(QWidget* tile, const QPointF& origin, double documentHeight)
{
    // The tile's y-up rectangle in the document goes through SpecGeometry::toQt with the
    // document's height, and its top-left becomes the widget position.
    tile->move(SpecGeometry::toQt(QRectF(origin, QSizeF(tile->size())), documentHeight).topLeft().toPoint());
}

}  // namespace GalleryWidgets
