/*
 * Implements the TestFiles helpers for the archive and project-file tests: file writes and reads,
 * folder listings, repeatable byte and WAV payloads, and running the Info-ZIP tools. A write
 * failure becomes a gtest failure through ADD_FAILURE, which records it and lets the test
 * continue, while a failed read just returns empty data.
 */
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>

#include <gtest/gtest.h>

void TestFiles::write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write fails the same way as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray TestFiles::read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TestFiles::Contents TestFiles::contentsOf(const QString& folder)
{
    Contents contents;
    // Subfolders are walked but only files are collected, so an empty folder leaves no entry.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents.insert(QDir(folder).relativeFilePath(path), read(path));
    }
    return contents;
}

QStringList TestFiles::entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray TestFiles::randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    // The bytes start uninitialised because each one is overwritten; bounded(256) yields 0 to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

QByteArray TestFiles::wavTone(int seconds, int sampleRate, int channels)
{
    // Each sample takes two bytes, so 2 seconds at 8000 Hz in stereo give 2·8000·2·2 = 64000
    // bytes. The qint64 keeps the product from overflowing before the cast.
    const auto dataBytes = static_cast<quint32>(qint64(seconds) * sampleRate * channels * 2);
    QByteArray wav;
    const auto put = [&wav](auto value) {
        char bytes[sizeof(value)];
        qToLittleEndian(value, bytes);
        wav.append(bytes, sizeof(value));
    };
    wav.append("RIFF");
    // The RIFF size counts what follows it: 36 bytes for WAVE, the fmt chunk and the data header,
    // plus the samples.
    put(quint32(36 + dataBytes));
    wav.append("WAVEfmt ");
    put(quint32(16));
    put(quint16(1));  // PCM
    put(quint16(channels));
    put(quint32(sampleRate));
    // These are the byte rate, the block alignment and the bits per sample, in that order.
    put(quint32(sampleRate * channels * 2));
    put(quint16(channels * 2));
    put(quint16(16));
    wav.append("data");
    put(dataBytes);
    // A whole number of periods a second: every second is the same.
    const qsizetype header = wav.size();
    // Only the first second is computed, with each sample written once per channel; the amplitude
    // of 12000 stays inside 16 bits.
    for (int frame = 0; frame < sampleRate; ++frame) {
        const auto sample = static_cast<qint16>(12000 * std::sin(2 * M_PI * 440 * double(frame) / sampleRate));
        for (int channel = 0; channel < channels; ++channel)
            put(sample);
    }
    // The sample bytes after the header repeat seconds-1 more times, so a 3-second tone is the
    // header plus one second written three times.
    return wav + wav.mid(header).repeated(seconds - 1);
}

bool TestFiles::haveInfoZip()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

int TestFiles::runTool(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // A tool that cannot start, runs past 60 seconds or crashes gives -1.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}
