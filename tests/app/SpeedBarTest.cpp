// The speed bar in the running window: a click sets a whole number of frames per second, and the label,
// the kept speed, the saved file and the export all tell the same speed; an earlier file's speed between
// whole numbers plays and exports as it did, and its label says what it is.

#include "ShellFixture.h"

#include "editor/ModelViewOutlets.h"
#include "media/ExportPlan.h"
#include "media/ffmpegEncode.h"
#include "model/StoreQueue.h"
#include "panels/Slider.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <initializer_list>

namespace {

class SpeedBarTest : public ShellFixture {
protected:
    void SetUp() override
    {
        launch();
        window = delegate->mainWindow();
        ASSERT_TRUE(window->isVisible());
        project = editor()->prjModel();
        ASSERT_NE(project, nullptr);
        while (project->imageCount() < kPages)
            ASSERT_TRUE(project->createImageAtPage(project->imageCount() + 1));
        QImage snapshot(QSize(80, 60), QImage::Format_ARGB32);
        snapshot.fill(Qt::blue);
        for (qint64 page = 1; page <= kPages; ++page)
            ASSERT_TRUE(snapshot.save(project->snapshotFullPathAtPage(page, false), "PNG"));
    }

    Slider* bar() const { return editor()->outlets().fpsSliderBar; }
    QString label() const { return editor()->outlets().fpsMark->text(); }

    // Where on the bar a click lands between two whole speeds (more than a twentieth from either), nearest
    // to the first of `speeds` that has such a place: the slider's value there, as it computes it (the knob's
    // centre follows the pointer), and the whole speed it is nearest to.
    struct Place {
        int x = 0;
        float value = 0;
        int framesPerSecond = 0;
    };
    Place placeNear(std::initializer_list<int> speeds) const
    {
        const Slider* slider = bar();
        const float travel = static_cast<float>(slider->width()) - kKnobWidth;
        for (const int framesPerSecond : speeds) {
            for (int x = 0; x < slider->width(); ++x) {
                const float value = (static_cast<float>(x) - kKnobWidth / 2) / travel
                        * (slider->maxValue() - slider->minValue())
                    + slider->minValue();
                const float off = std::fabs(value - static_cast<float>(framesPerSecond));
                if (off > 0.05f && off < 0.5f)
                    return {x, value, framesPerSecond};
            }
        }
        ADD_FAILURE() << "the bar has no place between whole speeds";
        return {};
    }

    // A click there, through the window as the mouse clicks it.
    void clickBarAt(const Place& place) const
    {
        const Slider* slider = bar();
        const QPoint at = window->mapFromGlobal(slider->mapToGlobal(QPoint(place.x, slider->height() / 2)));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The frames the exporter encodes for the project, counted as it reports them.
    qint64 exportedFrames() const
    {
        ffmpegEncode encoder;
        encoder.setProjDataModel(project);
        encoder.setNeedAudio(false);
        qint64 frames = 0;
        encoder.setProgressHandler([&frames](qint64 done, qint64) {
            frames = done;
            return true;
        });
        EXPECT_TRUE(encoder.encoder(root.filePath(QStringLiteral("Speed.mov")), ExportFrameSize))
            << encoder.errorString().toStdString();
        return frames;
    }

    std::shared_ptr<ProjectDataModel> reread() const
    {
        StoreQueue::shared().waitForIdle();
        return ProjectDataModel::initWithProjectName(project->curProjectName());
    }

    static constexpr qint64 kPages = 8;
    static constexpr float kKnobWidth = 20;
    QWidget* window = nullptr;
    std::shared_ptr<ProjectDataModel> project;
};

TEST_F(SpeedBarTest, AClickSetsTheWholeSpeedItsLabelShowsAndTheExportPlaysIt)
{
    // Between two whole speeds: such a click once kept 6.4 frames per second under "6 FPS", and the export
    // made 30 frames where 32 were due.
    const Place place = placeNear({6, 5, 7});
    clickBarAt(place);
    const int fps = place.framesPerSecond;
    EXPECT_EQ(label(), QStringLiteral("%1 FPS").arg(fps)) << "clicked at " << place.value;
    EXPECT_FLOAT_EQ(project->animationSpeed(), static_cast<float>(fps) / 12);
    EXPECT_FLOAT_EQ(bar()->value(), static_cast<float>(fps)) << "the knob stands on what it set";
    const auto onDisk = reread();
    ASSERT_NE(onDisk, nullptr);
    EXPECT_FLOAT_EQ(onDisk->animationSpeed(), static_cast<float>(fps) / 12);
    // 8 pages, each 2 / speed = 24 / fps video frames at 25 a second (6 frames per second: 32 frames).
    const auto due = static_cast<qint64>(std::ceil(kPages * 24.0 / fps));
    EXPECT_EQ(ExportPlan::fromProject(*project).frameCount(), due);
    EXPECT_EQ(exportedFrames(), due);

    const Place next = placeNear({fps + 4, fps + 5});
    clickBarAt(next);
    EXPECT_EQ(label(), QStringLiteral("%1 FPS").arg(next.framesPerSecond)) << "clicked at " << next.value;
    const auto onDiskNext = reread();
    ASSERT_NE(onDiskNext, nullptr);
    EXPECT_FLOAT_EQ(onDiskNext->animationSpeed(), static_cast<float>(next.framesPerSecond) / 12);
}

TEST_F(SpeedBarTest, AnEarlierFilesSpeedBetweenWholeNumbersIsKeptAndShownAsItIs)
{
    project->setAnimationSpeed(0.534f);
    ASSERT_TRUE(project->saveData());
    const std::shared_ptr<ProjectDataModel> earlier = ProjectDataModel::initWithProjectName(project->curProjectName());
    ASSERT_NE(earlier, nullptr);
    ASSERT_FLOAT_EQ(earlier->animationSpeed(), 0.534f);
    editor()->setPrjModel(project);
    EXPECT_FLOAT_EQ(project->animationSpeed(), 0.534f);
    EXPECT_EQ(label(), QStringLiteral("6.4 FPS"));
    EXPECT_EQ(exportedFrames(), 30) << "as it exported before";

    const Place place = placeNear({12, 11, 13});
    clickBarAt(place);
    EXPECT_EQ(label(), QStringLiteral("%1 FPS").arg(place.framesPerSecond));
    const auto onDisk = reread();
    ASSERT_NE(onDisk, nullptr);
    EXPECT_FLOAT_EQ(onDisk->animationSpeed(), static_cast<float>(place.framesPerSecond) / 12);
}

}  // namespace
