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

    // A click on the bar where its value reads `value` (the knob's centre follows the pointer), through the
    // window as the mouse clicks it.
    void clickBarAt(float value) const
    {
        Slider* slider = bar();
        const qreal travel = slider->width() - kKnobWidth;
        const qreal x = kKnobWidth / 2 + (value - slider->minValue()) / (slider->maxValue() - slider->minValue()) * travel;
        const QPoint at = window->mapFromGlobal(slider->mapToGlobal(QPointF(x, slider->height() / 2.0))).toPoint();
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
    static constexpr qreal kKnobWidth = 20;
    QWidget* window = nullptr;
    std::shared_ptr<ProjectDataModel> project;
};

TEST_F(SpeedBarTest, AClickSetsTheWholeSpeedItsLabelShowsAndTheExportPlaysIt)
{
    // Between 6 and 7, nearer 6: the place a click once kept as 6.4 frames per second under "6 FPS".
    clickBarAt(6.4f);
    EXPECT_EQ(label(), QStringLiteral("6 FPS"));
    EXPECT_FLOAT_EQ(project->animationSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(bar()->value(), 6.0f) << "the knob stands on what it set";
    EXPECT_FLOAT_EQ(reread()->animationSpeed(), 0.5f);
    // 8 pages at 6 frames per second: 4 video frames a page at 25 a second.
    EXPECT_EQ(ExportPlan::fromProject(*project).frameCount(), 32);
    EXPECT_EQ(exportedFrames(), 32);

    clickBarAt(6.6f);
    EXPECT_EQ(label(), QStringLiteral("7 FPS"));
    EXPECT_FLOAT_EQ(project->animationSpeed(), 7.0f / 12);
    EXPECT_FLOAT_EQ(reread()->animationSpeed(), 7.0f / 12);
}

TEST_F(SpeedBarTest, AnEarlierFilesSpeedBetweenWholeNumbersIsKeptAndShownAsItIs)
{
    project->setAnimationSpeed(0.534f);
    ASSERT_TRUE(project->saveData());
    const std::shared_ptr<ProjectDataModel> earlier = ProjectDataModel::initWithProjectName(project->curProjectName());
    ASSERT_FLOAT_EQ(earlier->animationSpeed(), 0.534f);
    editor()->setPrjModel(project);
    EXPECT_FLOAT_EQ(project->animationSpeed(), 0.534f);
    EXPECT_EQ(label(), QStringLiteral("6.41 FPS"));
    EXPECT_EQ(exportedFrames(), 30) << "as it exported before";

    clickBarAt(12.2f);
    EXPECT_EQ(label(), QStringLiteral("12 FPS"));
    EXPECT_FLOAT_EQ(reread()->animationSpeed(), 1.0f);
}

}  // namespace
