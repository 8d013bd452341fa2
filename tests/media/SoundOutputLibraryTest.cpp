#include "media/SoundOutputLibrary.h"

#include <QAudioFormat>

#include <gtest/gtest.h>

namespace {

// The sound output is a module beside the program, loaded at the first sound played: found where the build
// and the installation put it, it makes the output the player plays through.
TEST(SoundOutputLibraryTest, TheModuleBesideTheProgramMakesTheSystemsOutput)
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    QString error;
    const std::unique_ptr<AudioQueueOutput> output = SoundOutputLibrary::createOutput(format, &error);
    ASSERT_NE(output, nullptr) << qPrintable(error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(output->processedUSecs(), 0);
}

}  // namespace
