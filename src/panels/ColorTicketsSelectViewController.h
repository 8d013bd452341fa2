#pragma once

#include "canvas/MoveViewDelegate.h"
#include "panels/ColorTicketsItemDelegate.h"
#include "panels/PanelViewController.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class ColorTicketsItem;
class ColorTicketsSelectViewControllerDelegate;
class ExtenDataModel;
class ImageButton;
class MoveView;
class QScrollArea;

// The palette list: one row per saved palette (the application's first, then the user's), at least five
// rows, and an add row under them. Pressing a palette loads its ten colours into the current colours;
// pressing the add row or an empty row saves the current colours as a new palette; a palette of the user's
// can be deleted. The swatch bar opens and closes it; it also hides itself by its timer, on Escape, and when
// the editor asks. Opened from the full-screen bar it shows a close button and can be dragged. Main thread only.
class ColorTicketsSelectViewController : public PanelViewController,
                                         public ColorTicketsItemDelegate,
                                         public MoveViewDelegate {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 30;

    static ColorTicketsSelectViewController& sharedColorTicketsViewController();

    explicit ColorTicketsSelectViewController(QObject* parent = nullptr);

    // The drawing preferences the rows show; not owned. A change rebuilds the rows.
    void setPreferences(ExtenDataModel* preferences);
    ExtenDataModel* preferences() const { return m_preferences; }

    // Lays the rows out from the top, the add row last.
    void reloadData();
    void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_isFullScreen; }
    // Hides the list at once; the flag is not used.
    virtual void closeSwatches(bool animated);
    // Stops the hide timer and starts a one-shot of the given length.
    void beginTimerWithTimeInterval(double seconds);
    void endTimer();
    bool hideTimerActive() const { return m_hiddenTimer.isActive(); }
    // Takes the list off the screen and tells the delegate.
    void disapper();
    bool isShown() const;

    // The first empty row, or null.
    ColorTicketsItem* emptyTickets() const;
    QList<ColorTicketsItem*> ticketsArray() const { return m_ticketsArray; }
    ColorTicketsItem* addItem() const { return m_addItem; }
    ImageButton* closeBtn() const { return m_closeBtn; }
    QScrollArea* scrollView() const { return m_scrollView; }
    // Moves the list by an offset, inside its superview, in full screen only; answers (0, 0).
    QPointF colorTicketsViewMove(QPointF offset);

    ColorTicketsSelectViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the bar that opens the list.
    void setDelegate(ColorTicketsSelectViewControllerDelegate* delegate) { m_delegate = delegate; }

    // ColorTicketsItemDelegate
    bool colorTicketsShouldClear(ColorTicketsItem* item) override;
    void colorTicketsDidClear(ColorTicketsItem* item) override;
    void colorTicketsDidSelected(ColorTicketsItem* item) override;

    // MoveViewDelegate: the drag of the list and the arrow over it.
    void mouseDown(QMouseEvent* event) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseMoved(QMouseEvent* event) override;

protected:
    QWidget* loadView() override;

private:
    // Builds the rows of a new view: the palettes first, then empty rows up to five, and the add row.
    void loadData();
    ColorTicketsItem* makeItem(qint64 index);
    // The rows' area and the close button for the list's mode: in full screen the button has a band of its
    // own over the rows.
    void layOutFor(bool fullScreen);

    ExtenDataModel* m_preferences = nullptr;
    QPointer<MoveView> m_listView;
    QList<ColorTicketsItem*> m_ticketsArray;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_documentView = nullptr;
    ColorTicketsItem* m_addItem = nullptr;
    ImageButton* m_closeBtn = nullptr;
    QTimer m_hiddenTimer;
    ColorTicketsSelectViewControllerDelegate* m_delegate = nullptr;
    bool m_isFullScreen = false;
    QPointF m_lastMovePoint;
};
