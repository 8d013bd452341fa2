#pragma once

#include "panels/DeleteAlertViewDelegate.h"

#include <QRectF>
#include <QWidget>

class DefaultRing;
class ImageButton;
class ImageView;
class QLabel;

// The frame action chooser laid over the desk when the user deletes or clears a frame: a small panel in
// the middle with a delete and a clear button. A press anywhere beside the panel counts as cancel. It
// swallows every press, drag and release so that nothing reaches the canvas below. With the keyboard,
// Escape cancels and Return presses the default button, which is ringed.
class DeleteAlertView : public QWidget {
    Q_OBJECT
public:
    // A chooser covering the rectangle, given y-up in the superview's coordinates, added to the superview
    // (which owns it).
    static DeleteAlertView* deleteAlertViewWithFrame(const QRectF& frame, QWidget* superview);
    explicit DeleteAlertView(QWidget* parent = nullptr);

    DeleteAlertViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before the delegate goes away.
    void setDelegate(DeleteAlertViewDelegate* delegate) { m_delegate = delegate; }

    // The action of both buttons: the delete button reports 0, the clear button 1, anything else nothing.
    void actionReceived(QObject* sender);
    // Takes the chooser out of the view tree; safe to call from the delegate's messages.
    void removeFromSuperview();
    // The button Return presses (the delete button unless told otherwise); a disabled one gives way to the
    // other.
    void setDefaultAction(DeleteAlertAction action);
    ImageButton* defaultBtn() const;

    QWidget* contentView() const { return m_contentView; }
    QLabel* titleTF() const { return m_titleTF; }
    ImageButton* deleteBtn() const { return m_deleteBtn; }
    ImageButton* clearBtn() const { return m_clearBtn; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DeleteAlertViewDelegate* m_delegate = nullptr;
    QWidget* m_contentView = nullptr;
    ImageView* m_background = nullptr;
    QLabel* m_titleTF = nullptr;
    ImageButton* m_deleteBtn = nullptr;
    QLabel* m_deleteLabel = nullptr;
    ImageButton* m_clearBtn = nullptr;
    QLabel* m_clearLabel = nullptr;
    DeleteAlertAction m_defaultAction = DeleteAlertActionDelete;
    DefaultRing* m_defaultRing = nullptr;
};
