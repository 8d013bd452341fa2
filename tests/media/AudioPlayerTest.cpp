#include "ManualAudioOutput.h"
#include "SoundFixture.h"
#include "support/WaitUntil.h"

#include "media/AudioPlayer.h"
#include "media/sink/AudioSinkOutput.h"

#include <QMediaDevices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 4410; // 0.1 s

// One second of sound: a 440 Hz tone at 16,000 of 32,768 for half a second, then silence.
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples = SoundFixture::tone(kChannels, kRate, 0.5, 1.0);
        ASSERT_TRUE(SoundFixture::writePcm(path(), "wav", kChannels, kRate, samples));
    }

    QString path() const { return dir.filePath(QStringLiteral("tone.wav")); }

    std::unique_ptr<AudioPlayer> makePlayer()
    {
        return std::make_unique<AudioPlayer>(QUrl::fromLocalFile(path()), [this](const QAudioFormat& format) {
            auto made = std::make_unique<ManualAudioOutput>(format);
            output = made.get();
            return made;
        });
    }

    // The file's own frames [first, first + count), as bytes.
    QByteArray fileFrames(qint64 first, qint64 count) const
    {
        return QByteArray(reinterpret_cast<const char*>(samples.data() + first * kChannels),
                          static_cast<qsizetype>(count * kChannels * 2));
    }

    QTemporaryDir dir;
    std::vector<int16_t> samples;
    ManualAudioOutput* output = nullptr;
};

TEST_F(AudioPlayerTest, OpensTheFileAndSizesItsBuffers)
{
    const auto player = makePlayer();
    ASSERT_TRUE(player->errorString().isEmpty()) << player->errorString().toStdString();
    EXPECT_DOUBLE_EQ(player->duration(), 1.0);
    EXPECT_EQ(player->qualityType(), 2);
    EXPECT_EQ(player->audioFormat().sampleRate, kRate);
    EXPECT_EQ(player->audioFormat().channelsPerFrame, 2u);
    EXPECT_EQ(player->bufferByteSize(), 17640u);
    EXPECT_EQ(player->numPacketsToRead(), 4410u);
    EXPECT_FLOAT_EQ(output->volume(), 1.0f);
    EXPECT_FALSE(player->isRunning());
    EXPECT_EQ(player->getTimeLine(), 0);
}

// play -> pause -> resume -> seek -> end, checking at each step what is queued, heard and measured.
TEST_F(AudioPlayerTest, PlayPauseSeekAndEnd)
{
    const auto player = makePlayer();
    int stopped = 0;
    QObject::connect(player.get(), &AudioPlayer::didStop, [&] { ++stopped; });

    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isRunning());
    // Three buffers are read ahead.
    EXPECT_EQ(player->startingPacketNumber(), 3 * kBufferFrames);
    EXPECT_DOUBLE_EQ(player->getTimeElapsed(), 0.3);

    // The first buffer heard comes back, is filled again and sets the meter.
    EXPECT_EQ(output->pull(kBufferFrames), fileFrames(0, kBufferFrames));
    EXPECT_EQ(player->startingPacketNumber(), 4 * kBufferFrames);
    EXPECT_DOUBLE_EQ(player->getTimeLine(), 0.1);

    player->pause();
    EXPECT_TRUE(player->isRunning());
    EXPECT_TRUE(output->pull(kBufferFrames).isEmpty());
    EXPECT_DOUBLE_EQ(player->getTimeLine(), 0.1);
    player->resume();
    EXPECT_EQ(output->pull(100), fileFrames(kBufferFrames, 100));

    // A seek drops what was queued and goes on at the exact frame.
    ASSERT_TRUE(player->playAt(0.25));
    EXPECT_EQ(output->starts(), 1);
    EXPECT_EQ(player->startingPacketNumber(), 11025 + 3 * kBufferFrames);
    EXPECT_EQ(output->pull(kBufferFrames), fileFrames(11025, kBufferFrames));

    // To the end: the last buffer is short, and the queue stops once it has played.
    QByteArray rest;
    for (QByteArray part; !(part = output->pull(kBufferFrames)).isEmpty();)
        rest += part;
    EXPECT_EQ(rest, fileFrames(11025 + kBufferFrames, kRate - 11025 - kBufferFrames));
    EXPECT_TRUE(player->donePlayingFile());
    ASSERT_TRUE(waitUntil([&] { return stopped > 0; }));
    EXPECT_FALSE(player->isRunning());
    EXPECT_FALSE(output->isStarted());
    EXPECT_EQ(player->getTimeLine(), 0);

    // After the end it plays again from where it is asked, past the end meaning the end.
    ASSERT_TRUE(player->playAt(0.9));
    EXPECT_EQ(output->pull(10), fileFrames(39690, 10));
    EXPECT_TRUE(player->playAt(5.0));
    EXPECT_TRUE(player->donePlayingFile());
    EXPECT_EQ(player->startingPacketNumber(), kRate);
    ASSERT_TRUE(waitUntil([&] { return stopped == 2; }));
    EXPECT_FALSE(player->isRunning());
}

TEST_F(AudioPlayerTest, LevelsAreThoseOfTheSoundLastPlayed)
{
    const auto player = makePlayer();
    float average = -1;
    float peak = -1;
    player->getAudioLevels(average, peak);
    EXPECT_EQ(average, 0);
    EXPECT_EQ(peak, 0);

    ASSERT_TRUE(player->play());
    output->pull(kBufferFrames / 2);
    player->getAudioLevels(average, peak);
    EXPECT_EQ(average, 0) << "half a buffer has not finished playing";

    // A sine of amplitude A has a mean square root of A / sqrt(2).
    output->pull(kBufferFrames / 2);
    constexpr double kAmplitude = 16000.0 / 32768.0;
    player->getAudioLevels(average, peak);
    EXPECT_NEAR(average, kAmplitude / std::sqrt(2.0), 0.002);
    EXPECT_NEAR(peak, kAmplitude, 0.002);

    // The silent second half.
    ASSERT_TRUE(player->playAt(0.6));
    output->pull(kBufferFrames);
    player->getAudioLevels(average, peak);
    EXPECT_EQ(average, 0);
    EXPECT_EQ(peak, 0);
}

TEST_F(AudioPlayerTest, StopLetsTheQueueFinishUnlessToldToStopImmediately)
{
    for (const bool immediately : {false, true}) {
        SCOPED_TRACE(immediately ? "immediately" : "after the queued sound");
        const auto player = makePlayer();
        int stopped = 0;
    QObject::connect(player.get(), &AudioPlayer::didStop, [&] { ++stopped; });
        player->setAudioPlayerShouldStopImmediately(immediately);
        ASSERT_TRUE(player->play());
        player->stop();
        QByteArray heard;
        for (QByteArray part; !(part = output->pull(kBufferFrames)).isEmpty();)
            heard += part;
        EXPECT_EQ(heard, immediately ? QByteArray() : fileFrames(0, 3 * kBufferFrames));
        ASSERT_TRUE(waitUntil([&] { return stopped > 0; }));
        EXPECT_FALSE(player->isRunning());
    }
}

TEST_F(AudioPlayerTest, WithoutASoundDevicePlayingFailsAtOnce)
{
    const auto player = std::make_unique<AudioPlayer>(QUrl::fromLocalFile(path()), [](const QAudioFormat& format) {
        return std::make_unique<AudioSinkOutput>(format, QAudioDevice());
    });
    EXPECT_DOUBLE_EQ(player->duration(), 1.0);
    EXPECT_FALSE(player->play());
    EXPECT_EQ(player->errorString(), QStringLiteral("No audio output device"));
    EXPECT_FALSE(player->isRunning());
    EXPECT_EQ(player->getTimeLine(), 0);
    player->stop();
    player->pause();
    player->resume();
    EXPECT_FALSE(player->isRunning());

    // The default output of a machine that has none behaves the same.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        AudioPlayer onDefault(QUrl::fromLocalFile(path()));
        EXPECT_FALSE(onDefault.play());
        EXPECT_FALSE(onDefault.errorString().isEmpty());
        EXPECT_FALSE(onDefault.isRunning());
    }
}

TEST_F(AudioPlayerTest, AFileThatIsNoSoundIsRefused)
{
    const QString text = dir.filePath(QStringLiteral("text.wav"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a sound at all");
    file.close();
    AudioPlayer player(QUrl::fromLocalFile(text), [](const QAudioFormat& format) {
        return std::make_unique<ManualAudioOutput>(format);
    });
    EXPECT_FALSE(player.errorString().isEmpty());
    EXPECT_EQ(player.duration(), 0);
    EXPECT_FALSE(player.play());
    EXPECT_FALSE(player.isRunning());
}

TEST(AudioPlayerSizes, BuffersHoldTheTimeAskedWithinTheirLimits)
{
    struct Row {
        double rate;
        uint32_t framesPerPacket;
        uint32_t maxPacketSize;
        uint32_t bufferByteSize;
        uint32_t numPacketsToRead;
    };
    const Row rows[] = {
        {44100, 1, 4, 17640, 4410},     // 0.1 s of 16-bit stereo
        {8000, 1, 2, 16384, 8192},      // too small: at least 16,384 bytes
        {192000, 1, 8, 65536, 8192},    // too large: at most 65,536 bytes
        {44100, 1024, 1536, 16384, 10}, // compressed packets
        {44100, 0, 100, 65536, 655},    // no frames per packet: 65,536
        {44100, 0, 70000, 70000, 1},    // ... or one packet when that is larger
        {44100, 1, 0, 16384, 0},        // no packet size: nothing can be read
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rate << " Hz, " << row.framesPerPacket << " frames per packet, "
                                        << row.maxPacketSize << " bytes");
        AudioStreamDescription format;
        format.sampleRate = row.rate;
        format.framesPerPacket = row.framesPerPacket;
        const AudioPlayer::BufferSizes sizes = AudioPlayer::bufferSizesFor(format, row.maxPacketSize, 0.1);
        EXPECT_EQ(sizes.bufferByteSize, row.bufferByteSize);
        EXPECT_EQ(sizes.numPacketsToRead, row.numPacketsToRead);
    }
}

TEST(AudioPlayerSizes, QualityTypeFollowsTheSampleRate)
{
    const std::pair<double, int> rows[] = {{8000, 0}, {11024, 0}, {11025, 1}, {22050, 1}, {44099, 1}, {44100, 2}, {96000, 2}};
    for (const auto& [rate, quality] : rows)
        EXPECT_EQ(AudioPlayer::qualityTypeForRate(rate), quality) << rate;
}

} // namespace
