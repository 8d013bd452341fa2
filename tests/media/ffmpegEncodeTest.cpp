/*
 * Exports a test project through ffmpegEncode and reads each result back with VideoProbe, checking
 * container, codecs, frame count, colours, backgrounds and sound against numbers computed here.
 * Before each export the fixture's shared project is handed to the one exporter, and the expected
 * frame count repeats the page timing of 2 / speed frames per page, rounded up over all pages, so
 * counts can be compared exactly. Expected colours go through the limited-range BT.601 formula and
 * are compared with the probe's plane means within small tolerances. Several tests write the
 * output folder by hand first, then check that a failed, cancelled or size-limited export leaves
 * earlier files and the folder listing as they were.
 */
#include "MediaTestProject.h"
#include "SoundFixture.h"
#include "VideoProbe.h"

#include "media/ExportContainerTable.h"
#include "media/ffmpegEncode.h"
#include "model/BackgroundLibrary.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The page length in video frames exactly as the exporter computes it: the float speed widened to double.
double framesPerPage(float speed)
{
    return 2.0 / static_cast<double>(speed);
}

qint64 expectedFrames(qint64 pages, float speed)
{
    // Rounded up, so a part page still gets its frame; e.g. 7 pages at speed 25/12 give ceil(7 *
    // 0.96) = ceil(6.72) = 7 frames, at speed 0.5 give 28.
    return static_cast<qint64>(std::ceil(static_cast<double>(pages) * framesPerPage(speed)));
}

// Limited-range BT.601, what a player assumes for this video.
VideoProbe::Yuv studioYuv(const QColor& c)
{
    // Channels run 0..255: black gives Y 16 and white Y 235, and any grey gives U and V of 128.
    const double r = c.red(), g = c.green(), b = c.blue();
    return {16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0,
            128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0,
            128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0};
}

QList<QColor> greys(int count)
{
    QList<QColor> colors;
    // Greys 20, 40, 60 and so on, so neighbouring pages differ by about 17 in studio Y.
    for (int i = 1; i <= count; ++i)
        colors.append(QColor::fromRgb(i * 20, i * 20, i * 20));
    return colors;
}

// A user's animated background of plain frames in the library, looping or stopping by its name's prefix.
bool addAnimatedBackground(BackgroundLibrary& library, const QString& name, const QList<QColor>& frames)
{
    // The record points at frame files named by the name plus an index, and takes its kind from
    // the name's prefix through the library.
    BackgroundInfo info;
    info.backgroundName = name;
    info.backgroundFormat = name + QStringLiteral("%d.png");
    info.backgroundIconFormat = name + QStringLiteral("%dIcon.png");
    info.backgroundCount = frames.size();
    info.backgroundType = BackgroundLibrary::backgroundTypeWithBackgroundName(name);
    const QString record = library.backgroundInfoFilePathWithBGName(name);
    const QDir folder(QDir(library.cachesBackgroundRoot()).filePath(name));
    // Fails when the library gives no record path or either folder or the record cannot be
    // written; || stops at the first failure.
    if (record.isEmpty() || !QDir().mkpath(QFileInfo(record).path()) || !QDir().mkpath(folder.path())
        || !PropertyList::write(record, info.toPlist()))
        return false;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Each frame is a solid 64 x 48 image saved under the name plus its index, counted from 0.
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(frames[i]);
        if (!frame.save(folder.filePath(name + QString::number(i) + QStringLiteral(".png")), "PNG"))
            return false;
    }
    // Registered last, once the record and every frame are on disk.
    return library.addBackground(name);
}

// The colour a player shows around `point` of a frame that has nothing but the backdrop: the backdrop picture
// stretched 50 pixels beyond every edge over white, averaged as the probe averages the chroma (64 x 64).
QColor backdropAround(QPoint point)
{
    // A null resource fails the calling test, yet the function still goes on and returns a colour.
    const QImage backdrop = Resources::image(QStringLiteral("fullscreen_panel.png"));
    EXPECT_FALSE(backdrop.isNull());
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::white);
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The 740 x 580 target starts at -50, -50, so the picture overhangs the 640 x 480 frame by
        // 50 pixels on each side.
        painter.drawImage(QRect(-50, -50, 740, 580), backdrop);
    }
    double r = 0, g = 0, b = 0;
    // 64 x 64 pixels, matching one 32 x 32 chroma window of the probe; e.g. (480, 240) covers x
    // 448 to 511 and y 208 to 271.
    const QRect area(point - QPoint(32, 32), QSize(64, 64));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    }
    const double n = 64.0 * 64.0;
    return QColor(qRound(r / n), qRound(g / n), qRound(b / n));
}

QStringList entries(const QString& dir)
{
    // Sorted by name with hidden files included, so a leftover temporary file changes the list.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class ffmpegEncodeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(fixture.shared(), nullptr); }

    QString path(const QString& name) const { return QDir(fixture.outputDir()).filePath(name); }

    // Sets project and audio choice on the shared exporter before each call, so one exporter
    // serves every export in a test.
    bool exportTo(const QString& name, QSizeF size = ExportFrameSize, bool needAudio = true)
    {
        exporter.setProjDataModel(fixture.shared());
        exporter.setNeedAudio(needAudio);
        return exporter.encoder(path(name), size);
    }

    MediaTestProject fixture;
    ffmpegEncode exporter;
};

// Every extension the save panel offers writes the container its name says, as a player reads it back, with
// every frame and a sound as long as the video; a name typed that no container claims gets an MPEG stream.
TEST_F(ffmpegEncodeTest, EveryOfferedExtensionWritesTheContainerItNames)
{
    struct Case {
        const char* offered;  // null for a name the panel does not offer
        const char* file;
        float speed;
        const char* format;
        const char* brand;
        const char* video;
        const char* audio;
    };
    // The name libavformat gives its whole ISO family demuxer; only for these files is the brand
    // checked.
    const QString isoFormats = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    const Case cases[] = {
        {"mov", "movie.MOV", 1.0f, "mov,mp4,m4a,3gp,3g2,mj2", "qt  ", "mpeg4", "aac"},
        {"mp4", "Movie.Mp4", 0.5f, "mov,mp4,m4a,3gp,3g2,mj2", "isom", "mpeg4", "aac"},
        {"mpeg", "clip.mpeg", 25.0f / 12.0f, "mpeg", "", "mpeg1video", "mp2"},
        {"avi", "clip.avi", 5.0f / 12.0f, "avi", "", "mpeg4", "mp2"},
        {"3gp", "clip.3GP", 1.0f, "mov,mp4,m4a,3gp,3g2,mj2", "3gp4", "mpeg4", "aac"},
        {"rm", "clip.rm", 7.0f / 12.0f, "rm", "", "rv10", "ac3"},
        {"rmvb", "clip.rmvb", 2.0f, "rm", "", "rv10", "ac3"},
        {nullptr, "clip.mk4", 2.0f, "mpeg", "", "mpeg1video", "mp2"},
    };
    QStringList covered;
    for (const Case& c : cases) {
        // Rows must come in the order offeredExtensions returns, since QStringList equality
        // compares in order.
        if (c.offered)
            covered.append(QString::fromLatin1(c.offered));
    }
    EXPECT_EQ(covered, ExportContainerTable::offeredExtensions()) << "each offered extension has its row";
    fixture.setPages(greys(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fixture.project().setAnimationSpeed(c.speed);
        ASSERT_TRUE(exportTo(c.file)) << exporter.errorString().toStdString();
        const VideoProbe probe = VideoProbe::read(path(c.file));
        ASSERT_TRUE(probe.opened);
        EXPECT_EQ(probe.formatName, c.format);
        if (probe.formatName == isoFormats) {
            EXPECT_EQ(probe.majorBrand, c.brand);
        }
        EXPECT_EQ(probe.videoCodec, c.video);
        EXPECT_EQ(probe.audioCodec, c.audio);
        EXPECT_EQ(probe.width, 640);
        EXPECT_EQ(probe.height, 480);
        // E.g. speed 0.5 gives 4 frames per page and 28 frames in all; speed 2 gives 1 per page
        // and 7.
        const qint64 frames = expectedFrames(7, c.speed);
        EXPECT_EQ(static_cast<qint64>(probe.frames.size()), frames);
        // Without a sound file the stream is there, silent, one channel, as long as the video.
        const double seconds = 7.0 * framesPerPage(c.speed) / 25.0;
        EXPECT_EQ(probe.channels, 1);
        EXPECT_NEAR(probe.soundSeconds(), seconds, 0.08);
        // 0 means no 10 ms block anywhere passes the default 0.05 level.
        EXPECT_EQ(probe.soundEndSeconds(), 0.0);
    }
}

TEST_F(ffmpegEncodeTest, EachFrameShowsThePageOfTheFloatTiming)
{
    // 5 frames per second: F = 2 / (float)(5/12) = 4.8000001..., so frame 5 starts page 2, frame 24 still
    // shows page 5, and 10 pages take 49 frames, not 48.
    const float speed = 5.0f / 12.0f;
    const QList<QColor> pages = greys(10);
    fixture.setPages(pages);
    fixture.project().setAnimationSpeed(speed);
    ASSERT_TRUE(exportTo("timing.mp4")) << exporter.errorString().toStdString();
    const VideoProbe probe = VideoProbe::read(path("timing.mp4"));
    ASSERT_EQ(probe.frames.size(), 49u);
    const double f = framesPerPage(speed);
    for (size_t n = 0; n < probe.frames.size(); ++n) {
        // Page of frame n counted from 1 and truncated; e.g. n = 10 gives 10 / 4.8000001 + 1 =
        // 3.08, page 3.
        const auto page = static_cast<qsizetype>(static_cast<double>(n) / f + 1.0);
        EXPECT_NEAR(probe.frames[n].y, studioYuv(pages[page - 1]).y, 4.0) << "frame " << n << " page " << page;
    }
    // The boundary frames named in the comment above, checked on the formula itself.
    EXPECT_EQ(static_cast<qsizetype>(4 / f + 1.0), 1);
    EXPECT_EQ(static_cast<qsizetype>(5 / f + 1.0), 2);
    EXPECT_EQ(static_cast<qsizetype>(24 / f + 1.0), 5);
}

TEST_F(ffmpegEncodeTest, ColoursAreLimitedRangeBt601)
{
    const QList<QColor> pages = {Qt::black, Qt::white, QColor(200, 50, 100), QColor(30, 160, 220)};
    fixture.setPages(pages);
    // Speed 1 gives 2 frames per page, 8 in all.
    fixture.project().setAnimationSpeed(1.0f);
    // Both the MPEG-4 and the MPEG-1 exports must follow the same colour conversion.
    for (const char* file : {"colours.mp4", "colours.mpeg"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(exportTo(file)) << exporter.errorString().toStdString();
        const VideoProbe probe = VideoProbe::read(path(file));
        ASSERT_EQ(probe.frames.size(), 8u);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            const VideoProbe::Yuv want = studioYuv(pages[page]);
            // The second frame of each page (indices 1, 3, 5 and 7) rather than the first.
            const VideoProbe::Yuv got = probe.frames[static_cast<size_t>(page * 2 + 1)];
            EXPECT_NEAR(got.y, want.y, 3.0) << "page " << page + 1;
            EXPECT_NEAR(got.u, want.u, 4.0) << "page " << page + 1;
            EXPECT_NEAR(got.v, want.v, 4.0) << "page " << page + 1;
        }
    }
}

TEST_F(ffmpegEncodeTest, EachBackgroundKindShowsWhereThePageIsTransparent)
{
    // Pages drawn on their left half only, four frames each: the right half shows what lies under the page.
    const QList<QColor> pages = {QColor(40, 40, 40), QColor(90, 90, 90), QColor(140, 140, 140), QColor(190, 190, 190)};
    fixture.setHalfDrawnPages(pages);
    ProjectDataModel& project = fixture.project();
    project.setAnimationSpeed(0.5f);
    // Backgrounds go into the shared model's library, not into the fixture's project folder.
    BackgroundLibrary& library = PTDataModel::sharedModel().backgroundLibrary();
    const QList<QColor> frames = {QColor(200, 40, 40), QColor(40, 180, 60), QColor(50, 70, 210)};
    // The UD prefix is the looping kind and UC the stopping one, as the cases below expect.
    ASSERT_TRUE(addAnimatedBackground(library, QStringLiteral("UDloop_"), frames));
    ASSERT_TRUE(addAnimatedBackground(library, QStringLiteral("UCstop_"), frames));
    const QColor picture(250, 200, 60);
    const QColor plain(30, 160, 220);
    // drawn lies in the painted left half and open in the transparent right half of the 640 x 480
    // frame.
    const QPoint drawn(160, 240);
    const QPoint open(480, 240);
    const QColor backdrop = backdropAround(open);
    // The backdrop is a warm paper, a little darker than the white under it: what shows must be the paper.
    const double white = studioYuv(Qt::white).y;
    // Without this gap the backdrop and white could not be told apart, and the backdrop check
    // below would prove nothing.
    ASSERT_LT(studioYuv(backdrop).y, white - 5);

    struct Case {
        const char* name;
        std::function<void()> choose;
        QList<QColor> under;  // per page
    };
    // Cases run in order on one project, each building on the last: the plain case switches the
    // background off and the static case switches it back on.
    const Case cases[] = {
        {"backdrop only: no background, a picture file that no background names",
         [&] {
             ASSERT_TRUE(project.setCurBackgroundName(std::nullopt));
             ASSERT_EQ(project.backgroundType(), 0);
         },
         {backdrop, backdrop, backdrop, backdrop}},
        {"plain colour, shown whether the background is switched on or off",
         [&] {
             ASSERT_TRUE(project.setCurBackgroundColor(plain));
             project.setBackgroundEnabled(false);
         },
         {plain, plain, plain, plain}},
        {"static picture",
         [&] {
             project.setBackgroundEnabled(true);
             // Naming a static background makes the export read the project's background.png,
             // which the loop below fills with picture.
             ASSERT_TRUE(project.setCurBackgroundName(QStringLiteral("USmine")));
         },
         {picture, picture, picture, picture}},
        {"animated, looping", [&] { ASSERT_TRUE(project.setCurBackgroundName(QStringLiteral("UDloop_"))); },
         {frames[0], frames[1], frames[2], frames[0]}},
        {"animated, stopping on its last frame",
         [&] { ASSERT_TRUE(project.setCurBackgroundName(QStringLiteral("UCstop_"))); },
         {frames[0], frames[1], frames[2], frames[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        // The project's own copy of a static picture: there whatever the background, read only when named.
        QImage copy(64, 48, QImage::Format_RGB32);
        copy.fill(picture);
        ASSERT_TRUE(copy.save(QDir(fixture.folder()).filePath(QStringLiteral("background.png")), "PNG"));
        ASSERT_TRUE(exportTo("backgrounds.mp4")) << exporter.errorString().toStdString();
        const VideoProbe probe = VideoProbe::read(path("backgrounds.mp4"), {drawn, open});
        // 4 pages at speed 0.5 give 4 frames each, 16 in all.
        ASSERT_EQ(probe.samples.size(), 16u);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page + 1);
            // The last frame of each page, at page * 4 + 3, with the drawn point first and the
            // open point second, in the order passed to read.
            const std::vector<VideoProbe::Yuv>& last = probe.samples[static_cast<size_t>(page * 4 + 3)];
            const VideoProbe::Yuv shown = studioYuv(pages[page]);
            const VideoProbe::Yuv under = studioYuv(c.under[page]);
            EXPECT_NEAR(last[0].y, shown.y, 3.0);
            EXPECT_NEAR(last[0].u, shown.u, 4.0);
            EXPECT_NEAR(last[1].y, under.y, 3.0);
            EXPECT_NEAR(last[1].u, under.u, 4.0);
            EXPECT_NEAR(last[1].v, under.v, 4.0);
            // For the backdrop the colour must also sit closer to the backdrop than to plain
            // white, so white showing through cannot pass within the tolerance.
            if (c.under[page] == backdrop) {
                EXPECT_LT(std::abs(last[1].y - under.y), std::abs(last[1].y - white));
            }
        }
    }
}

TEST_F(ffmpegEncodeTest, SoundIsResampledAndKeepsItsLength)
{
    struct Case {
        const char* soundFile;
        const char* container;
        int channels;
        int rate;
        double toneSeconds;
        float speed;
        const char* output;
    };
    // 20 pages: 1.6 s at speed 1, 0.8 s at speed 2 (the 1 s tone is then cut at the video's end).
    const Case cases[] = {
        {"audio.wav", "wav", 1, 22050, 0.6, 1.0f, "mono22.mp4"},
        {"audio.wav", "wav", 2, 48000, 0.6, 1.0f, "stereo48.mov"},
        {"audio.aif", "aiff", 2, 22050, 0.6, 1.0f, "aiff.mp4"},
        {"audio.caf", "caf", 1, 48000, 0.6, 1.0f, "caf.mp4"},
        {"audio.caf", "caf", 2, 22050, 0.6, 1.0f, "caf.avi"},
        {"audio.wav", "wav", 2, 48000, 0.6, 1.0f, "stereo48.3gp"},
        {"audio.aif", "aiff", 1, 22050, 0.6, 1.0f, "aiff.rmvb"},
        {"audio.wav", "wav", 2, 48000, 1.0, 2.0f, "cut.mp4"},
    };
    fixture.setPages(greys(20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // Removes every earlier sound file so only this case's file is in the project folder.
        for (const char* old : {"audio.wav", "audio.aif", "audio.caf"})
            QFile::remove(QDir(fixture.folder()).filePath(old));
        ASSERT_TRUE(SoundFixture::writePcm(QDir(fixture.folder()).filePath(c.soundFile), c.container, c.channels,
                                           c.rate, SoundFixture::tone(c.channels, c.rate, c.toneSeconds, 1.0)));
        fixture.project().setAnimationSpeed(c.speed);
        ASSERT_TRUE(exportTo(c.output)) << exporter.errorString().toStdString();
        const VideoProbe probe = VideoProbe::read(path(c.output));
        ASSERT_TRUE(probe.hasAudio);
        // Every output is 44100 Hz whatever the input rate, while the channel count is kept.
        EXPECT_EQ(probe.sampleRate, 44100);
        EXPECT_EQ(probe.channels, c.channels);
        const double videoSeconds = 20.0 * framesPerPage(c.speed) / 25.0;
        // The sound is padded or cut to the video; e.g. 20 * 2 / 25 = 1.6 s against a 1 s file.
        EXPECT_NEAR(probe.soundSeconds(), videoSeconds, 0.08);
        // The tone ends at 0.6 s, or at 0.8 s in the cut case, where the 1 s tone runs past the
        // video.
        EXPECT_NEAR(probe.soundEndSeconds(), std::min(c.toneSeconds, videoSeconds), 0.03);
    }
}

TEST_F(ffmpegEncodeTest, AudioStreamOnlyWhenAsked)
{
    fixture.setPages(greys(3));
    // needAudio defaults to true, so the stream is written even without a sound file.
    ASSERT_TRUE(exportTo("silent.mp4"));
    EXPECT_TRUE(VideoProbe::read(path("silent.mp4")).hasAudio);
    ASSERT_TRUE(exportTo("mute.mp4", ExportFrameSize, false));
    const VideoProbe mute = VideoProbe::read(path("mute.mp4"));
    EXPECT_FALSE(mute.hasAudio);
    // The video is unchanged without audio: 6 frames for the 3 pages.
    EXPECT_EQ(mute.frames.size(), 6u);
}

TEST_F(ffmpegEncodeTest, HostileSoundFileIsNotFollowed)
{
    // A project from someone else whose "audio.wav" is a playlist naming another sound on this machine.
    const QString elsewhere = QDir(fixture.outputDir()).filePath("private.wav");
    // A real 1 s tone outside the project folder, beside the output.
    ASSERT_TRUE(SoundFixture::writePcm(elsewhere, "wav", 1, 44100, SoundFixture::tone(1, 44100, 1.0, 1.0)));
    QFile playlist(QDir(fixture.folder()).filePath("audio.wav"));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    // The project's audio.wav holds only playlist text whose one entry names that file by a file:
    // URL.
    playlist.write("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile:" + QFile::encodeName(elsewhere)
                   + "\n#EXT-X-ENDLIST\n");
    playlist.close();
    fixture.setPages(greys(10));
    ASSERT_TRUE(exportTo("hostile.mp4")) << exporter.errorString().toStdString();
    const VideoProbe probe = VideoProbe::read(path("hostile.mp4"));
    ASSERT_TRUE(probe.hasAudio);
    // A silent track instead of the tone: the stream is written, yet no block passes the
    // threshold, so the named file's sound is not in it.
    EXPECT_EQ(probe.soundEndSeconds(), 0.0);
}

TEST_F(ffmpegEncodeTest, FailureLeavesNoFileAndKeepsTheOldOne)
{
    struct Case {
        const char* name;
        const char* file;
        QSizeF size;
        float speed;
        bool cancel;
    };
    // Each case first writes a file of the same name; after the failed export its contents and the
    // folder listing must be unchanged.
    const Case cases[] = {
        {"no width", "keep.mp4", QSizeF(0, 480), 1.0f, false},
        {"odd size", "keep.mp4", QSizeF(641, 480), 1.0f, false},
        {"speed 0", "keep.mp4", ExportFrameSize, 0.0f, false},
        {"negative speed", "keep.mp4", ExportFrameSize, -1.0f, false},
        {"NaN speed", "keep.mp4", ExportFrameSize, std::nanf(""), false},
        {"playlist writer", "keep.m3u8", ExportFrameSize, 1.0f, false},
        {"cancelled", "keep.mp4", ExportFrameSize, 1.0f, true},
    };
    fixture.setPages(greys(8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile old(path(c.file));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier export");
        old.close();
        const QStringList before = entries(fixture.outputDir());
        fixture.project().setAnimationSpeed(c.speed);
        // In the cancel case the handler answers false once done reaches 3; other cases always go
        // on.
        exporter.setProgressHandler([&](qint64 done, qint64) { return !c.cancel || done < 3; });
        EXPECT_FALSE(exportTo(c.file, c.size));
        EXPECT_FALSE(exporter.errorString().isEmpty());
        EXPECT_EQ(entries(fixture.outputDir()), before);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "an earlier export");
        old.close();
        // Removed so the next case starts from its own fresh file.
        QFile::remove(path(c.file));
    }
    // Handler cleared and speed reset, so the last export fails for the missing folder alone.
    exporter.setProgressHandler(nullptr);
    fixture.project().setAnimationSpeed(1.0f);
    // The folder missing does not exist, so there is no file to keep.
    EXPECT_FALSE(exporter.encoder(QDir(fixture.outputDir()).filePath("missing/x.mp4"), ExportFrameSize));
}

TEST_F(ffmpegEncodeTest, FullDiskIsAFailure)
{
    // Noise does not compress, so the file passes the limit within a few frames.
    QList<QColor> pages(30);
    fixture.setPages(pages, QSize(8, 6));
    auto* random = QRandomGenerator::global();
    for (qint64 page = 1; page <= 30; ++page) {
        QImage noise(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                row[x] = 0xff000000u | (random->generate() & 0xffffffu);
        }
        ASSERT_TRUE(noise.save(fixture.project().snapshotFullPathAtPage(page, false), "PNG"));
    }
    const auto exportOnAFullDisk = [&](qint64 limit) {
        // full lives only inside the lambda, and the unlimited export after it is expected to
        // succeed.
        const FileSizeLimit full(limit);
        return exportTo("full.mp4");
    };
    EXPECT_FALSE(exportOnAFullDisk(64 * 1024));
    EXPECT_FALSE(exporter.errorString().isEmpty());
    // An empty folder: neither full.mp4 nor any temporary file stays behind.
    EXPECT_TRUE(entries(fixture.outputDir()).isEmpty());
    ASSERT_TRUE(exportTo("full.mp4"));
    // The same export without a limit is larger than 64 KiB, so the limit is what failed it.
    EXPECT_GT(QFileInfo(path("full.mp4")).size(), 64 * 1024);

    // A short video whose last bytes (the trailer) do not fit: they once sat in a write buffer whose failed
    // flush went unnoticed, and a short file replaced the earlier one.
    fixture.setPages(greys(2));
    ASSERT_TRUE(exportTo("short.mp4"));
    const QByteArray earlier = [&] {
        QFile file(path("full.mp4"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const qint64 shortSize = QFileInfo(path("short.mp4")).size();
    ASSERT_LT(shortSize, 16 * 1024);
    // Exporting the same 2 pages under a limit one byte below short.mp4's size, so only the last
    // bytes fail to fit.
    EXPECT_FALSE(exportOnAFullDisk(shortSize - 1));
    QFile kept(path("full.mp4"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), earlier);
    // full.mp4 keeps its earlier bytes, and no other file appears beside the two.
    EXPECT_EQ(entries(fixture.outputDir()), (QStringList{QStringLiteral("full.mp4"), QStringLiteral("short.mp4")}));
}

TEST_F(ffmpegEncodeTest, ExportReplacesAnEarlierFileWhole)
{
    fixture.setPages(greys(4));
    QFile old(path("movie.mov"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier export");
    old.close();
    qint64 last = 0;
    // Progress must count up by one per frame, from 1 to 8 for 4 pages at 2 frames each, with 8 as
    // the total every time.
    exporter.setProgressHandler([&](qint64 done, qint64 all) {
        EXPECT_EQ(done, last + 1);
        EXPECT_EQ(all, 8);
        last = done;
        return true;
    });
    ASSERT_TRUE(exportTo("movie.mov"));
    EXPECT_EQ(last, 8);
    // The old file is replaced under its own name, with nothing else left in the folder.
    EXPECT_EQ(entries(fixture.outputDir()), QStringList{"movie.mov"});
    EXPECT_EQ(VideoProbe::read(path("movie.mov")).frames.size(), 8u);
}

} // namespace
