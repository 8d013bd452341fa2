/*
 * Tests PTCarousel against fake items: views are made and reused as it scrolls, a drag built from
 * timed mouse events ends in a glide onto a whole item, and clicks choose items. With a project
 * model, the centred card plays on a click. FakeItems counts the views it made and reused and
 * records chosen indices. The fixture sizes the carousel to 218 by 600 with 190 by 160 items, and
 * pull synthesizes the drags.
 */
#include "ManagersFixture.h"

#include "managers/CarouselDataSource.h"
#include "managers/CarouselDelegate.h"
#include "managers/PTCarousel.h"
#include "managers/PTProjectView.h"
#include "support/WaitUntil.h"

#include <QSet>

#include <cmath>

namespace {

// Plain item views, counted, or project cards when a model is given.
class FakeItems : public CarouselDataSource, public CarouselDelegate {
public:
    int numberOfItemsInCarousel(Carousel*) override { return count; }
    // A view handed back is counted as reused; otherwise a project card is built when a model is
    // set, or else a plain widget. The object name is set to the index so tests can check which
    // item each view shows.
    QWidget* carouselViewForItemAtIndex(Carousel*, int index, QWidget* reusingView) override
    {
        if (reusingView) {
            ++reused;
        } else if (model) {
            reusingView = new PTProjectView(*model, model->projectDataModelWithIndex(index), 1);
        } else {
            reusingView = new QWidget;
        }
        // made is a set, so a reused view is counted once.
        made.insert(reusingView);
        reusingView->setObjectName(QString::number(index));
        return reusingView;
    }
    void carouselDidSelectItemAtIndex(Carousel*, int index) override { chosen.append(index); }

    int count = 20;
    PTDataModel* model = nullptr;
    QSet<QWidget*> made;
    int reused = 0;
    QList<int> chosen;
};

class CarouselTest : public ManagersFixture {
protected:
    void SetUp() override
    {
        carousel.resize(218, 600);
        carousel.setItemSize(QSizeF(190, 160));
        carousel.setDelegate(&items);
    }

    // A press at the centre, a pull up by `items` item steps in four moves `msPerMove` apart, and a release
    // as the last move ends.
    void pull(double itemSteps, quint64 msPerMove)
    {
        const QPointF centre(109, 300);
        // The test takes one item step as 0.6 of the 160-pixel item height, 96 pixels, so
        // pull(2.0, 10) moves 192 pixels up in four 48-pixel moves 10 ms apart.
        const double step = 0.6 * 160;
        quint64 time = 1000;
        mouse(&carousel, QEvent::MouseButtonPress, centre, Qt::LeftButton, time);
        for (int i = 1; i <= 4; ++i) {
            time += msPerMove;
            mouse(&carousel, QEvent::MouseMove, centre - QPointF(0, itemSteps * step * i / 4), Qt::LeftButton, time);
        }
        // The release shares the last move's timestamp, so the speed at release comes from the
        // moves alone.
        mouse(&carousel, QEvent::MouseButtonRelease, centre - QPointF(0, itemSteps * step), Qt::NoButton, time);
    }

    FakeItems items;
    PTCarousel carousel;
};

}  // namespace

TEST_F(CarouselTest, ViewsThatScrollAwayAreReusedAndEachShownItemHasItsView)
{
    carousel.setDataSource(&items);
    // At the start item 0 is centred with three items after it and none before.
    EXPECT_EQ(items.made.size(), 4);  // items 0..3
    for (int target : {5, 12, 19, 0}) {
        carousel.scrollToItemAtIndex(target, false);
        // The expected visible range is the target plus or minus three, clipped to 0..19; for
        // target 19 that is 16..19, four views.
        const int first = std::max(0, target - 3);
        const int last = std::min(19, target + 3);
        EXPECT_EQ(carousel.visibleItemViews().size(), last - first + 1);
        for (int i = first; i <= last; ++i) {
            ASSERT_NE(carousel.itemViewAtIndex(i), nullptr) << i;
            EXPECT_EQ(carousel.itemViewAtIndex(i)->objectName(), QString::number(i));
        }
        // Four past the target lies outside the range; for 19 that is index 23, which does not
        // exist at all.
        EXPECT_EQ(carousel.itemViewAtIndex(target + 4), nullptr);
    }
    // Never more views than fit on screen at once.
    EXPECT_LE(items.made.size(), 7);
    // Scrolling from 5 to 12 to 19 and back to 0 can only stay within seven views by reusing them.
    EXPECT_GT(items.reused, 0);
    EXPECT_EQ(carousel.currentItemView(), carousel.itemViewAtIndex(0));
}

TEST_F(CarouselTest, ReleaseGlidesToAWholeItemAndClickChooses)
{
    carousel.setDataSource(&items);
    // A quick pull flings the cover flow on beyond where the pointer let go.
    pull(2.0, 10);
    EXPECT_FALSE(carousel.isDragging());
    ASSERT_TRUE(waitUntil([&] { return !carousel.isGliding(); }));
    EXPECT_GT(carousel.currentItemIndex(), 2);
    // The glide rests on a whole item, so the offset equals its rounded value.
    EXPECT_DOUBLE_EQ(carousel.scrollOffset(), std::round(carousel.scrollOffset()));
    // A drag alone chooses nothing.
    EXPECT_TRUE(items.chosen.isEmpty());

    // Pulled past the first item, it comes back to it.
    carousel.scrollToItemAtIndex(0, false);
    // A pull of minus one step from item 0 drags past the start.
    pull(-1.0, 10);
    ASSERT_TRUE(waitUntil([&] { return !carousel.isGliding(); }));
    EXPECT_EQ(carousel.scrollOffset(), 0.0);

    click(&carousel, QPointF(109, 300));
    EXPECT_EQ(items.chosen, QList<int>{0});
    // A neighbour chosen is brought to the middle.
    const QRect below = carousel.itemViewAtIndex(1)->geometry();
    // Five pixels above the bottom edge of item 1's view lies below the centred item's frame, so
    // the click hits item 1.
    click(&carousel, QPointF(below.center().x(), below.bottom() - 5));
    EXPECT_EQ(items.chosen, (QList<int>{0, 1}));
    ASSERT_TRUE(waitUntil([&] { return !carousel.isGliding(); }));
    EXPECT_EQ(carousel.currentItemIndex(), 1);
}

TEST_F(CarouselTest, ClickTapsTheCentredCardButADragDoesNot)
{
    // Walk gets an image on page 2 and a speed of 0.5 before its card is made.
    listProjects({QStringLiteral("Walk"), QStringLiteral("Run")}, 0);
    const auto walkProject = project(0);
    ASSERT_NE(walkProject, nullptr);
    walkProject->createImageAtPage(2);
    walkProject->setAnimationSpeed(0.5f);
    items.count = 2;
    items.model = &model();
    carousel.setDataSource(&items);
    auto* card = qobject_cast<PTProjectView*>(carousel.itemViewAtIndex(0));
    ASSERT_NE(card, nullptr);
    const QPointF playButton = card->geometry().center();

    // A slow drag comes to rest where it is let go.
    pull(0.2, 200);
    ASSERT_TRUE(waitUntil([&] { return !carousel.isGliding(); }));
    EXPECT_FALSE(card->isPlaying());

    // A right click neither plays nor chooses.
    click(&carousel, playButton, Qt::RightButton);
    EXPECT_FALSE(card->isPlaying());
    // A left click on the centred card starts it playing and chooses item 0; the next left click
    // stops it.
    click(&carousel, playButton);
    EXPECT_TRUE(card->isPlaying());
    EXPECT_EQ(items.chosen, QList<int>{0});
    click(&carousel, playButton);
    EXPECT_FALSE(card->isPlaying());
}
