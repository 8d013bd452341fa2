#include "canvas/LocalCanvasPreferences.h"
#include "canvas/SelectView.h"
#include "canvas/SelectViewDelegate.h"
#include "canvas/SelectViewLayout.h"
#include "CanvasTestEvents.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace CanvasTestEvents;

class RecordingSelectDelegate : public SelectViewDelegate {
public:
    std::optional<QRectF> selectViewShouldShowPreViewInRect(SelectView*, QWidget*, const QRectF& proposed) override
    {
        proposedRects.push_back(proposed);
        return proposed.translated(shift, 0);
    }
    QWidget* selectViewShouldShowPreViewInView(SelectView*, QWidget*, QWidget*) override { return host; }
    void selectViewDidSelectIndex(SelectView*, quint64 index) override { indexes.push_back(index); }

    std::vector<QRectF> proposedRects;
    std::vector<quint64> indexes;
    QWidget* host = nullptr;
    qreal shift = 0;
};

QList<QImage> tiles(int count)
{
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromHsv(i * 60, 200, 200));
        images.append(image);
    }
    return images;
}

// A 100 x 50 chooser (a horizontal one steps once per 2 points of drag) at (100, 300) in a 600 x 400 desk.
class SelectViewTest : public testing::Test {
protected:
    SelectViewTest()
        : chooser(new SelectView(std::make_shared<LocalCanvasPreferences>(), &desk))
    {
        desk.resize(600, 400);
        chooser->setGeometry(100, 50, 100, 50);
        chooser->setDelegate(&delegate);
    }

    static constexpr QPointF kCentre{50, 25};

    QWidget desk;
    SelectView* chooser;
    RecordingSelectDelegate delegate;
};

TEST_F(SelectViewTest, DragsStepTheSelectionRoundTheListAndTheReleaseReportsIt)
{
    chooser->setItemsWithImages(tiles(5));
    press(chooser, kCentre);
    EXPECT_EQ(delegate.indexes, (std::vector<quint64>{0}));  // a press at the centre steps by nothing
    EXPECT_FALSE(chooser->preView()->isHidden());
    drag(chooser, kCentre - QPointF(2, 0));
    EXPECT_EQ(chooser->selectIndex(), 4u);  // left of the first is the last
    drag(chooser, kCentre);
    EXPECT_EQ(chooser->selectIndex(), 0u);  // and right of the last the first
    // One and a half steps move by one; the next half step completes the second.
    drag(chooser, kCentre + QPointF(3, 0));
    EXPECT_EQ(chooser->selectIndex(), 1u);
    drag(chooser, kCentre + QPointF(4, 0));
    EXPECT_EQ(chooser->selectIndex(), 2u);
    delegate.indexes.clear();
    release(chooser, kCentre + QPointF(4, 0));
    EXPECT_EQ(delegate.indexes, (std::vector<quint64>{2, 2}));  // a step of nothing, then the final report
    EXPECT_TRUE(chooser->preView()->isHidden());
    EXPECT_EQ(chooser->preView()->parentWidget(), chooser);
    EXPECT_EQ(chooser->curSelectView()->pixmap().toImage().pixel(0, 0), tiles(5)[2].pixel(0, 0));
}

TEST_F(SelectViewTest, ChooserWithoutItemsOrWidthTakesNoStep)
{
    // Nothing to choose from: the press, the drag and the release do nothing at all.
    press(chooser, kCentre + QPointF(30, 0));
    drag(chooser, kCentre - QPointF(30, 0));
    release(chooser, kCentre);
    EXPECT_TRUE(delegate.indexes.empty());
    EXPECT_TRUE(chooser->preView()->isHidden());
    EXPECT_EQ(chooser->selectIndex(), 0u);

    // A chooser of no width has no step to measure a drag by.
    chooser->setItemsWithImages(tiles(3));
    chooser->resize(0, 50);
    press(chooser, QPointF(0, 25));
    drag(chooser, QPointF(80, 25));
    release(chooser, QPointF(80, 25));
    EXPECT_EQ(delegate.indexes, (std::vector<quint64>{0, 0, 0, 0}));
}

TEST_F(SelectViewTest, SelectingFromOutsideIsSilentAndStaysInTheList)
{
    chooser->setItemsWithImages(tiles(5));
    chooser->setSelectIndex(9);
    EXPECT_EQ(chooser->selectIndex(), 4u);
    // Fewer items move the selection to the new last one.
    chooser->setItemsWithImages(tiles(2));
    EXPECT_EQ(chooser->selectIndex(), 1u);
    EXPECT_EQ(chooser->items().size(), 2);
    EXPECT_TRUE(delegate.indexes.empty());
}

TEST_F(SelectViewTest, PreviewStandsWhereTheDelegateSaysInItsHost)
{
    // The host lies elsewhere on the desk: the frame in the chooser's parent keeps its place on screen.
    QWidget host(&desk);
    host.setGeometry(40, 30, 500, 350);
    delegate.host = &host;
    delegate.shift = 20;
    chooser->setOrientation(SelectViewLayout::OrientationLeft);
    chooser->setItemsWithImages(tiles(3));
    press(chooser, kCentre);
    // Left of the chooser, centred on it (y-up in the 400-high desk: the chooser stands at (100, 300)).
    ASSERT_EQ(delegate.proposedRects.size(), 1u);
    EXPECT_EQ(delegate.proposedRects[0], QRectF(-100, 125, 200, 400));
    EXPECT_EQ(chooser->preView()->parentWidget(), &host);
    EXPECT_EQ(chooser->preView()->geometry(), QRect(-100 + 20 - 40, -125 - 30, 200, 400));
    EXPECT_FALSE(chooser->preView()->isHidden());
    release(chooser, kCentre);
    EXPECT_TRUE(chooser->preView()->isHidden());
}

}  // namespace
