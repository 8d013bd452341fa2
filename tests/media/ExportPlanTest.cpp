/*
 * Checks that an export plan turns a page count and a float animation speed into a frame count, a
 * duration and a page for each frame. It also checks that speeds giving no video are refused, and
 * that the container table picks a format and codecs from a path's extension. Each page lasts 2 /
 * speed frames at 25 frames a second.
 */
#include "media/ExportContainerTable.h"
#include "media/ExportPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pages are named /p1 to /pN so that snapshotForFrame can be matched against the page number.
ExportPlan planOf(qint64 pages, float speed)
{
    ExportPlan plan;
    for (qint64 page = 1; page <= pages; ++page)
        plan.snapshotPaths.append(QStringLiteral("/p%1").arg(page));
    plan.animationSpeed = speed;
    return plan;
}

TEST(ExportPlanTest, FramesAndPagesFollowTheFloatSpeedWidenedToDouble)
{
    struct Case {
        qint64 pages;
        float speed;
        qint64 frames;
        std::vector<std::pair<qint64, qint64>> framePages;  // (frame, page)
    };
    // The frame count is pages × F rounded up, where F = 2 / speed, and a frame shows page
    // floor(frame / F) + 1. For speed 0.5, F = 4, so frame 3 is page 1 and frame 4 is page 2. An
    // empty plan still counts as exportable, with no frames.
    const Case cases[] = {
        {10, 1.0f, 20, {{0, 1}, {1, 1}, {2, 2}, {19, 10}}},
        {10, 0.5f, 40, {{3, 1}, {4, 2}, {39, 10}}},
        // F = 4.8000001: frame 24 still shows page 5; 48.0000011 frames round up to 49.
        {10, 5.0f / 12.0f, 49, {{4, 1}, {5, 2}, {24, 5}, {48, 10}}},
        // Faster than the video's rate: F < 1 and pages are skipped.
        {12, 25.0f / 12.0f, 12, {{0, 1}, {1, 2}, {11, 12}}},
        {0, 1.0f, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const ExportPlan plan = planOf(c.pages, c.speed);
        EXPECT_TRUE(plan.isExportable());
        EXPECT_EQ(plan.frameCount(), c.frames);
        // The speed is widened to double before 2 is divided by it, so 5/12 gives 4.8000001 rather
        // than 4.8.
        EXPECT_DOUBLE_EQ(plan.duration(), static_cast<double>(c.pages) * (2.0 / static_cast<double>(c.speed)) / 25.0);
        for (const auto& [frame, page] : c.framePages) {
            EXPECT_EQ(plan.pageForFrame(frame), page) << "frame " << frame;
            EXPECT_EQ(plan.snapshotForFrame(frame), QStringLiteral("/p%1").arg(page));
        }
    }
}

TEST(ExportPlanTest, SpeedsThatGiveNoVideoAreRefused)
{
    // Zero, negative, NaN, infinite and vanishingly small speeds are each expected to be refused.
    for (const float speed : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity(), 1e-9f})
        EXPECT_FALSE(planOf(10, speed).isExportable()) << speed;
}

TEST(ExportContainerTableTest, ExtensionChoosesContainerAndCodecs)
{
    struct Case {
        const char* path;
        const char* format;
        const char* video;
        const char* audio;
    };
    // Extensions match in any letter case. An unknown extension such as mk4, or none, falls back
    // to mpeg with mpeg1video and mp2. The codecs for matroska are left unchecked.
    const Case cases[] = {
        {"/a/movie.MOV", "mov", "mpeg4", "aac"},  {"/a/Movie.Mp4", "mp4", "mpeg4", "aac"},
        {"/a/movie.mov", "mov", "mpeg4", "aac"},  {"/a/x.avi", "avi", "mpeg4", "mp2"},
        {"/a/x.mpeg", "mpeg", "mpeg1video", "mp2"}, {"/a/x.rm", "rm", "rv10", "ac3"},
        {"/a/x.3gp", "3gp", "mpeg4", "aac"},      {"/a/x.mk4", "mpeg", "mpeg1video", "mp2"},
        {"/a/x.RMVB", "rm", "rv10", "ac3"},       {"/a/no-extension", "mpeg", "mpeg1video", "mp2"},
        {"/a/x.mkv", "matroska", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto container = ExportContainerTable::containerForPath(QString::fromLatin1(c.path));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->formatName, c.format);
        if (c.video) {
            EXPECT_EQ(container->videoCodec, c.video);
            EXPECT_EQ(container->audioCodec, c.audio);
        }
    }
    // Muxers that write files of their own cannot be finished beside the name and moved into place.
    for (const char* path : {"/a/x.m3u8", "/a/frame.png", "/a/x.mpd"})
        EXPECT_FALSE(ExportContainerTable::containerForPath(QString::fromLatin1(path))) << path;
}

} // namespace
