/*
 * Shows a chooser over its superview whose panel, placed by DeleteAlertViewLayout on each resize,
 * holds the delete and clear buttons with their labels. A ring marks the default button. Button
 * clicks, Return, Enter, Escape and presses outside the panel all end in a delegate call. The view
 * stays up until removeFromSuperview. Layout frames are y-up and are converted with SpecGeometry
 * against the height of the containing widget.
 */
#include "panels/DeleteAlertView.h"

#include "canvas/PTCursor.h"
#include "panels/DefaultRing.h"
#include "panels/DeleteAlertViewLayout.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

const QColor kTextColor(233, 235, 214);

QLabel* makeLabel(QWidget* parent, const QString& text, int pixelSize)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // Labels are created after the buttons, so they stack above them. Letting mouse events through
    // keeps any overlap from blocking a button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kTextColor);
    label->setPalette(p);
    return label;
}

}  // namespace

DeleteAlertView* DeleteAlertView::deleteAlertViewWithFrame(const QRectF& frame, QWidget* superview)
{
    auto* view = new DeleteAlertView(superview);
    // With no superview, the frame is flipped against its own height.
    const qreal parentHeight = superview ? superview->height() : frame.height();
    view->setGeometry(SpecGeometry::toQt(frame, parentHeight).toRect());
    view->show();
    return view;
}

DeleteAlertView::DeleteAlertView(QWidget* parent) : QWidget(parent)
{
    using namespace DeleteAlertViewLayout;
    // Tracking delivers mouseMoveEvent with no button pressed, which the cursor lock below depends
    // on.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Strong focus lets the view receive Escape and Return. The buttons are given no focus below.
    setFocusPolicy(Qt::StrongFocus);

    m_contentView = new QWidget(this);
    m_contentView->setMouseTracking(true);
    m_contentView->resize(kPanelSize.toSize());
    m_background = new ImageView(m_contentView);
    m_background->setImage(Resources::image(QStringLiteral("option_bg@2x.png")));
    m_background->setGeometry(m_contentView->rect());

    const qreal h = kPanelSize.height();
    m_titleTF = makeLabel(m_contentView, QStringLiteral("Please select a task"), 24);
    m_titleTF->setGeometry(SpecGeometry::toQt(kTitle, h).toRect());

    const QImage deleteImage = Resources::image(QStringLiteral("option_delete_frame@2x.png"));
    m_deleteBtn = new ImageButton(deleteImage, deleteImage, m_contentView);
    m_deleteBtn->setGeometry(SpecGeometry::toQt(kDeleteButton, h).toRect());
    m_deleteLabel = makeLabel(m_contentView, LocalizedString(QStringLiteral("DeleteFrame")), 14);
    m_deleteLabel->setGeometry(SpecGeometry::toQt(kDeleteLabel, h).toRect());

    const QImage clearImage = Resources::image(QStringLiteral("option_clear_frame.png"));
    m_clearBtn = new ImageButton(clearImage, clearImage, m_contentView);
    m_clearBtn->setGeometry(SpecGeometry::toQt(kClearButton, h).toRect());
    m_clearLabel = makeLabel(m_contentView, LocalizedString(QStringLiteral("ClearFrame")), 14);
    m_clearLabel->setGeometry(SpecGeometry::toQt(kClearLabel, h).toRect());

    for (ImageButton* button : {m_deleteBtn, m_clearBtn}) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { actionReceived(button); });
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The ring starts on the delete button until setDefaultAction moves it.
    m_defaultRing = new DefaultRing(m_deleteBtn);
}

void DeleteAlertView::setDefaultAction(DeleteAlertAction action)
{
    m_defaultAction = action;
    m_defaultRing->setButton(defaultBtn());
}

ImageButton* DeleteAlertView::defaultBtn() const
{
    ImageButton* wanted = m_defaultAction == DeleteAlertActionClear ? m_clearBtn : m_deleteBtn;
    ImageButton* other = wanted == m_clearBtn ? m_deleteBtn : m_clearBtn;
    // If the wanted button is disabled, the other one is used. Example: a Clear default with Clear
    // disabled answers the delete button.
    return wanted->isEnabled() ? wanted : other;
}

void DeleteAlertView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_delegate)
            m_delegate->deleteAlertViewDidCancel(this);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        actionReceived(defaultBtn());
        break;
    default:
        break;
    }
    // No key goes past the chooser to the desk under it.
    event->accept();
}

void DeleteAlertView::actionReceived(QObject* sender)
{
    if (!m_delegate)
        return;
    // Senders other than the two buttons are ignored.
    if (sender == m_deleteBtn)
        m_delegate->deleteAlertViewDidSelectAction(this, DeleteAlertActionDelete);
    else if (sender == m_clearBtn)
        m_delegate->deleteAlertViewDidSelectAction(this, DeleteAlertActionClear);
}

void DeleteAlertView::removeFromSuperview()
{
    // The delegate usually asks from inside one of this view's own events, so it goes once that is done.
    hide();
    // Detaching takes the view off its superview at once, ahead of the deferred delete.
    setParent(nullptr);
    deleteLater();
}

void DeleteAlertView::mousePressEvent(QMouseEvent* event)
{
    // Presses on the panel's buttons never get here; the rest of the panel takes them without effect.
    const QPointF p = event->position();
    // Only presses outside the panel cancel. Presses inside are accepted, so nothing beneath sees
    // them.
    if (!m_contentView->geometry().contains(p.toPoint()) && m_delegate)
        m_delegate->deleteAlertViewDidCancel(this);
    event->accept();
}

void DeleteAlertView::mouseMoveEvent(QMouseEvent* event)
{
    PTCursor& cursor = PTCursor::sharedCursor();
    if (cursor.isEmptyCursor())
        cursor.resetCursor();
    // The point is made relative to the panel and turned y-up against the panel's height, the form
    // cursorLockSeconds takes.
    const QPointF inPanel = SpecGeometry::fromQt(event->position() - QPointF(m_contentView->pos()),
                                                 m_contentView->height());
    cursor.lockForTimeSeconds(DeleteAlertViewLayout::cursorLockSeconds(inPanel));
    event->accept();
}

void DeleteAlertView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is accepted so it does not reach the widgets below.
    event->accept();
}

void DeleteAlertView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click in quick succession is one more press.
    mousePressEvent(event);
}

void DeleteAlertView::resizeEvent(QResizeEvent*)
{
    // The panel frame is recomputed on every resize so the panel keeps its place as the view
    // changes size. Its y-up frame is flipped against this view's height.
    const QRectF panel = DeleteAlertViewLayout::panelFrame(size());
    m_contentView->setGeometry(SpecGeometry::toQt(panel, height()).toRect());
}
