// The scroll view's bounds: its document slides until its far edges meet the view's edges and no further; a
// wheel it cannot follow goes to the delegate, or up to the parents when the delegate lets it go, or nowhere.
// A view with the drawing-free scroller shows no bar and keeps its whole width for the document.

#include "EventSpy.h"

#include "canvas/PTScrollView.h"
#include "canvas/PTScrollViewDelegate.h"
#include "canvas/PTScroller.h"
#include "support/WheelEvents.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class Delegate : public PTScrollViewDelegate {
public:
    void scrollWheel(QWheelEvent* event) override
    {
        ++received;
        if (passOn)
            event->ignore();
    }
    int received = 0;
    bool passOn = false;
};

// A wheel over the document: its events arrive at the view's viewport.
void wheel(PTScrollView& view, QPoint angle, QPoint pixels = QPoint())
{
    windowSystemWheel(view.viewport(), angle, pixels);
}

TEST(PTScrollViewTest, TheDocumentStaysBetweenItsFarEdgesAndTheOrigin)
{
    struct Case {
        const char* name;
        QRectF document;
        QPointF offset, origin;
    };
    const QSizeF area(100, 100);
    const Case cases[] = {
        {"at its end, further down stays", {0, -200, 100, 300}, {0, -10}, {0, -200}},
        {"at its end, back up", {0, -200, 100, 300}, {0, 10}, {0, -190}},
        {"past the beginning stops at it", {0, -5, 100, 300}, {0, 40}, {0, 0}},
        {"past the end stops at it", {0, -150, 100, 300}, {0, -90}, {0, -200}},
        {"no move", {0, -100, 100, 300}, {0, 0}, {0, -100}},
        {"sideways within the same limits", {-50, 0, 300, 100}, {-30, 0}, {-80, 0}},
        {"sideways past the end", {-50, 0, 300, 100}, {-400, 0}, {-200, 0}},
        {"both ways at once", {-50, -50, 300, 300}, {20, -20}, {-30, -70}},
        {"smaller than the view: its right and far edges meet the view's", {0, 0, 60, 40}, {0, 10}, {40, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PTScrollView::movedOrigin(c.document, area, c.offset), c.origin);
    }
}

class PTScrollViewWidgetTest : public testing::Test {
protected:
    PTScrollViewWidgetTest()
    {
        parent.resize(200, 200);
        view = new PTScrollView(&parent);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setGeometry(0, 0, 100, 100);
        document = new QWidget;
        document->resize(100, 300);
        view->setWidget(document);
        parent.show();
    }

    QWidget parent;
    PTScrollView* view = nullptr;
    QWidget* document = nullptr;
    Delegate delegate;
};

TEST_F(PTScrollViewWidgetTest, AWheelMovesTheDocumentFirstAndTheDelegateGetsOnlyWhatItCannotFollow)
{
    view->setDelegate(&delegate);
    ASSERT_TRUE(view->documentViewMoveOffset(QPointF(0, -200)));
    EXPECT_EQ(document->pos(), QPoint(0, -200));

    wheel(*view, QPoint(0, -120));
    EXPECT_EQ(document->pos(), QPoint(0, -200));
    EXPECT_EQ(delegate.received, 1);

    wheel(*view, QPoint(0, 120));
    EXPECT_EQ(document->pos(), QPoint(0, -200 + PTScrollView::kWheelStep));
    EXPECT_EQ(delegate.received, 1);

    // A touchpad's pixels move the document by as many points.
    wheel(*view, QPoint(0, 120), QPoint(0, 7));
    EXPECT_EQ(document->pos(), QPoint(0, -183));

    wheel(*view, QPoint());
    EXPECT_EQ(document->pos(), QPoint(0, -183));
    EXPECT_EQ(delegate.received, 2) << "a wheel that moves nothing is the delegate's";

    // The area's own layout pass leaves the document where the wheel put it.
    view->resize(100, 90);
    EXPECT_EQ(document->pos(), QPoint(0, -183));
}

// Where the wheel goes when the document is at its end: nowhere without a delegate, and on to the view's
// parents when the delegate lets it go (as a card does, so that its list scrolls).
TEST_F(PTScrollViewWidgetTest, AWheelTheDocumentCannotFollowIsDroppedOrPassedOnByTheDelegate)
{
    EventSpy parentWheels(&parent, QEvent::Wheel);
    wheel(*view, QPoint(0, 120));
    EXPECT_EQ(document->pos(), QPoint(0, 0));
    EXPECT_EQ(parentWheels.count(), 0);

    view->setDelegate(&delegate);
    wheel(*view, QPoint(0, 120));
    EXPECT_EQ(parentWheels.count(), 0);
    delegate.passOn = true;
    wheel(*view, QPoint(0, 120));
    EXPECT_EQ(delegate.received, 2);
    EXPECT_EQ(parentWheels.count(), 1);

    wheel(*view, QPoint(0, -120));
    EXPECT_EQ(document->pos(), QPoint(0, -PTScrollView::kWheelStep));
    EXPECT_EQ(parentWheels.count(), 1) << "a wheel the document followed stays with it";
}

TEST_F(PTScrollViewWidgetTest, WithTheDrawingFreeScrollerTheViewShowsNoBarButStillScrolls)
{
    view->setVerticalScrollBar(new PTScroller(Qt::Vertical));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setWidgetResizable(true);
    document->setMinimumHeight(300);
    QApplication::processEvents();
    EXPECT_EQ(view->viewport()->width(), view->width()) << "the bar takes no room";
    EXPECT_EQ(document->width(), view->width());

    // Given room, it draws neither knob nor track.
    PTScroller bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.resize(15, 100);
    QWidget blank;
    blank.resize(15, 100);
    EXPECT_EQ(bar.grab().toImage(), blank.grab().toImage());

    wheel(*view, QPoint(0, -120));
    EXPECT_EQ(document->pos(), QPoint(0, -PTScrollView::kWheelStep));
}

}  // namespace
