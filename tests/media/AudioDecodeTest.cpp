/*
 * Writes PCM sound files with SoundFixture and decodes them with AudioDecode, comparing what comes
 * out with the samples that were written. The tests cover block reads, exact seeks, looping,
 * packages mixed with block reads, conversion to another rate and layout, and refusal of files
 * that are not local sound files. Every file lives in a per-fixture temporary directory.
 */
#include "SoundFixture.h"

#include "media/AudioDecode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace {

class AudioDecodeTest : public ::testing::Test {
protected:
    // Paths point into the fixture's temporary directory, so each test starts without files from
    // the others.
    QString path(const QString& name) const { return dir.filePath(name); }

    // Everything the decoder hands out in blocks of `blockBytes`, until it hands out nothing.
    static std::vector<int16_t> readAll(AudioDecode& decoder, int blockBytes, size_t limit)
    {
        // `limit` counts 16-bit samples, not bytes, and is checked before each read, so the result
        // can exceed it by up to one block less one sample.
        std::vector<int16_t> samples;
        std::vector<uint8_t> block(static_cast<size_t>(blockBytes));
        while (samples.size() < limit) {
            const int got = decoder.getNextData(block.data(), blockBytes);
            if (got == 0)
                break;
            const size_t old = samples.size();
            // Each sample is 2 bytes, so a full 4,608-byte block adds 2,304 samples.
            samples.resize(old + static_cast<size_t>(got) / 2);
            std::memcpy(samples.data() + old, block.data(), static_cast<size_t>(got));
        }
        return samples;
    }

    QTemporaryDir dir;
};

TEST_F(AudioDecodeTest, SamplesComeInFileOrderAcrossPacketsAndBlocks)
{
    // 4,608 bytes = 1,152 stereo 16-bit samples, never a multiple of the files' packet sizes.
    constexpr int kFrames = 50000;
    // The three containers hold the same stereo ramp, so one expectation fits all of them.
    for (const auto& [name, container] : {std::pair{"ramp.wav", "wav"}, {"ramp.aif", "aiff"}, {"ramp.caf", "caf"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SoundFixture::writePcm(path(name), container, 2, 22050, SoundFixture::ramp(2, kFrames)));
        AudioDecode decoder;
        decoder.decodeWithFilePath(path(name));
        ASSERT_TRUE(decoder.canGetBuffer()) << decoder.errorString().toStdString();
        EXPECT_EQ(decoder.channels(), 2);
        EXPECT_EQ(decoder.sampleRate(), 22050);
        // The limit is five times the file's 100,000 samples, so the loop ends on a zero return
        // and the size check shows that nothing was added or lost.
        const std::vector<int16_t> samples = readAll(decoder, 4608, 10 * kFrames);
        ASSERT_EQ(samples.size(), 2u * kFrames);
        EXPECT_EQ(samples, SoundFixture::ramp(2, kFrames));
        uint8_t more[16];
        // Once the end is reached, further reads keep returning 0.
        EXPECT_EQ(decoder.getNextData(more, sizeof more), 0);
    }
}

TEST_F(AudioDecodeTest, SeekGoesToTheExactFrame)
{
    constexpr int kFrames = 50000;
    for (const auto& [name, container] : {std::pair{"ramp.wav", "wav"}, {"ramp.aif", "aiff"}, {"ramp.caf", "caf"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SoundFixture::writePcm(path(name), container, 2, 22050, SoundFixture::ramp(2, kFrames)));
        AudioDecode decoder;
        decoder.decodeWithFilePath(path(name));
        ASSERT_TRUE(decoder.canGetBuffer());
        // 50,000 frames at 22,050 Hz is about 2.2676 s, and it must match within 1 ms.
        EXPECT_NEAR(decoder.estimatedDuration(), kFrames / 22050.0, 1e-3);
        // Forwards, backwards, to the start and to the last frame.
        for (const int frame : {12345, 777, 0, 40001, kFrames - 1}) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(decoder.seekToFrame(frame));
            // With 400-byte blocks and a limit of 200 samples, a single read decides the result.
            const std::vector<int16_t> samples = readAll(decoder, 400, 200);
            ASSERT_FALSE(samples.empty());
            EXPECT_EQ(samples[0], SoundFixture::rampValue(frame, 0));
            EXPECT_EQ(samples[1], SoundFixture::rampValue(frame, 1));
            // The count is 200 unless fewer remain: at frame 49,999 only 2 samples (one stereo
            // frame) are left.
            EXPECT_EQ(samples.size(), std::min<size_t>(200, 2u * (kFrames - frame)));
        }
        // A seek past the last frame succeeds, but nothing is read after it.
        ASSERT_TRUE(decoder.seekToFrame(kFrames + 10));
        uint8_t more[16];
        EXPECT_EQ(decoder.getNextData(more, sizeof more), 0);
    }
}

TEST_F(AudioDecodeTest, LoopStartsAgainFromTheBeginning)
{
    constexpr int kFrames = 3000;
    ASSERT_TRUE(SoundFixture::writePcm(path("loop.wav"), "wav", 1, 8000, SoundFixture::ramp(1, kFrames)));
    AudioDecode decoder;
    decoder.setIsLoop(true);
    decoder.decodeWithFilePath(path("loop.wav"));
    ASSERT_TRUE(decoder.canGetBuffer());
    // 9,000 mono samples in 500-sample blocks is exactly 18 reads, so the loop must wrap twice
    // without a gap.
    const std::vector<int16_t> samples = readAll(decoder, 1000, 3 * kFrames);
    ASSERT_EQ(samples.size(), 3u * kFrames);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], SoundFixture::rampValue(static_cast<int>(i % kFrames), 0)) << i;
}

TEST_F(AudioDecodeTest, PackagesHandOutTheSoundInOrderAlsoBetweenBlockReads)
{
    constexpr int kFrames = 30000;
    ASSERT_TRUE(SoundFixture::writePcm(path("ramp.wav"), "wav", 2, 22050, SoundFixture::ramp(2, kFrames)));
    AudioDecode decoder;
    decoder.decodeWithFilePath(path("ramp.wav"));
    ASSERT_TRUE(decoder.canGetBuffer());

    // A block read that ends inside a packet, then packages, then a block again: no sample twice, none lost.
    std::vector<int16_t> samples = readAll(decoder, 1000, 500);
    // Appends up to `count` packages to `samples` and returns how many it took. A zero return must
    // leave `data` null.
    const auto takePackages = [&](int count) {
        int taken = 0;
        const uint8_t* data = nullptr;
        while (taken < count) {
            const int got = decoder.getNextPackage(&data);
            if (got == 0) {
                EXPECT_EQ(data, nullptr);
                break;
            }
            EXPECT_NE(data, nullptr);
            // 4 bytes is one stereo 16-bit frame, so every package holds whole frames.
            EXPECT_EQ(got % 4, 0);
            const size_t old = samples.size();
            samples.resize(old + static_cast<size_t>(got) / 2);
            std::memcpy(samples.data() + old, data, static_cast<size_t>(got));
            ++taken;
        }
        return taken;
    };
    EXPECT_EQ(takePackages(3), 3);
    // Exactly one 4,608-byte block read (2,304 samples) between the two runs of packages.
    const std::vector<int16_t> middle = readAll(decoder, 4608, 2304);
    samples.insert(samples.end(), middle.begin(), middle.end());
    // Takes packages until the file ends, which must need more than one package.
    EXPECT_GT(takePackages(1000), 1);
    EXPECT_EQ(samples, SoundFixture::ramp(2, kFrames));
    const uint8_t* data = nullptr;
    EXPECT_EQ(decoder.getNextPackage(&data), 0);

    // Looping, the packages go on from the start of the file.
    AudioDecode looping;
    looping.setIsLoop(true);
    looping.decodeWithFilePath(path("ramp.wav"));
    std::vector<int16_t> looped;
    // 4 × kFrames samples is two full passes over the stereo file, so the sound must wrap once.
    while (looped.size() < 4u * kFrames) {
        const int got = looping.getNextPackage(&data);
        ASSERT_GT(got, 0);
        // Output is packed 16-bit, so the package bytes are read as int16 samples: sample i is
        // frame i/2, channel i%2.
        const auto* first = reinterpret_cast<const int16_t*>(data);
        looped.insert(looped.end(), first, first + got / 2);
    }
    for (size_t i = 0; i < 4u * kFrames; ++i)
        ASSERT_EQ(looped[i], SoundFixture::rampValue(static_cast<int>((i / 2) % kFrames), static_cast<int>(i % 2))) << i;

    // Nothing open, or an output of separate planes: no package.
    AudioDecode closed;
    // A decoder that was never opened gives no package, and neither does one whose file is
    // missing.
    EXPECT_EQ(closed.getNextPackage(&data), 0);
    closed.decodeWithFilePath(path("missing.wav"));
    EXPECT_EQ(closed.getNextPackage(&data), 0);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Once the output is asked for as planar S16P, packages stop, even though the decoder is still
    // open and looping.
    ASSERT_TRUE(looping.setOutputFormat(22050, stereo, AV_SAMPLE_FMT_S16P));
    EXPECT_EQ(looping.getNextPackage(&data), 0);
    EXPECT_EQ(data, nullptr);
}

TEST_F(AudioDecodeTest, ConvertsToTheFormatAsked)
{
    ASSERT_TRUE(SoundFixture::writePcm(path("mono.wav"), "wav", 1, 22050, SoundFixture::tone(1, 22050, 1.0, 1.0)));
    AudioDecode decoder;
    decoder.decodeWithFilePath(path("mono.wav"));
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Mono at 22,050 Hz becomes planar float stereo at 44,100 Hz. readSamples fills one buffer per
    // channel and returns the frames it wrote, with 0 at the end.
    ASSERT_TRUE(decoder.setOutputFormat(44100, stereo, AV_SAMPLE_FMT_FLTP));
    std::vector<float> left(1024), right(1024);
    uint8_t* planes[] = {reinterpret_cast<uint8_t*>(left.data()), reinterpret_cast<uint8_t*>(right.data())};
    int total = 0;
    float peak = 0;
    while (const int got = decoder.readSamples(planes, 1024)) {
        for (int i = 0; i < got; ++i) {
            ASSERT_EQ(left[static_cast<size_t>(i)], right[static_cast<size_t>(i)]);
            peak = std::max(peak, std::abs(left[static_cast<size_t>(i)]));
        }
        total += got;
    }
    // About one second at the new rate; 64 frames of slack allow for the resampler.
    EXPECT_NEAR(total, 44100, 64);
    // The mono channel is spread over both sides at -3 dB; noise or a wrong format would be far off.
    EXPECT_NEAR(peak, 16000.0f / 32768.0f * std::numbers::sqrt2_v<float> / 2.0f, 0.02f);
    // Bytes are for packed output only.
    uint8_t bytes[64];
    EXPECT_EQ(decoder.getNextData(bytes, sizeof bytes), 0);
}

TEST_F(AudioDecodeTest, RefusesWhatIsNotALocalSoundFile)
{
    ASSERT_TRUE(SoundFixture::writePcm(path("real.wav"), "wav", 1, 8000, SoundFixture::ramp(1, 8000)));
    const QByteArray real = QFile::encodeName(path("real.wav"));
    // The cases either write text that names the real file or put the real file's bytes under
    // another name or extension.
    struct Case {
        const char* name;
        QByteArray content;  // empty: the real sound's bytes
    };
    const Case cases[] = {
        {"playlist.wav", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile:" + real + "\n#EXT-X-ENDLIST\n"},
        {"concat.wav", "ffconcat version 1.0\nfile '" + real + "'\n"},
        {"sound.m3u8", {}},
        {"sound.mp3", {}},
        {"wav-inside.caf", {}},
        {"broken.wav", "RIFF\x10\0\0\0WAVEfmt "},
    };
    QFile source(path("real.wav"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray realBytes = source.readAll();
    // Each case must fail at open with no channels, an error text and no data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content.isEmpty() ? realBytes : c.content);
        file.close();
        AudioDecode decoder;
        decoder.decodeWithFilePath(path(c.name));
        EXPECT_FALSE(decoder.canGetBuffer());
        EXPECT_EQ(decoder.channels(), 0);
        EXPECT_FALSE(decoder.errorString().isEmpty());
        uint8_t block[64];
        EXPECT_EQ(decoder.getNextData(block, sizeof block), 0);
        // Closing twice after a failed open must not fail either.
        decoder.endDecodec();
        decoder.endDecodec();
    }
    for (const QString& name : {QStringLiteral("missing.wav"), QStringLiteral("relative/real.wav"),
                                QStringLiteral("http://127.0.0.1:9/real.wav")}) {
        AudioDecode decoder;
        // Only the missing file gets an absolute path in the temporary directory; the relative
        // path and the URL are passed as they are.
        decoder.decodeWithFilePath(name.startsWith(QLatin1String("missing")) ? path(name) : name);
        EXPECT_FALSE(decoder.canGetBuffer()) << name.toStdString();
    }
}

} // namespace
