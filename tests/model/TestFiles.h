#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Files and folders for the archive and project-file tests, and the Info-ZIP tools they compare with.
class TestFiles {
public:
    TestFiles() = delete;

    using Contents = QMap<QString, QByteArray>;

    // Writes the file, creating its folder; a failure is a test failure.
    static void write(const QString& path, const QByteArray& data);
    // The file's data; empty when it cannot be read.
    static QByteArray read(const QString& path);
    // Every file below `folder`, hidden ones included, by "/"-separated relative path.
    static Contents contentsOf(const QString& folder);
    // The names directly in `folder`, hidden ones included, sorted.
    static QStringList entriesOf(const QString& folder);

    // The same bytes for the same seed: data that does not compress.
    static QByteArray randomBytes(qsizetype size, quint32 seed);
    // A WAV file of 16-bit samples: a 440 Hz tone of that many seconds.
    static QByteArray wavTone(int seconds, int sampleRate, int channels);

    static bool haveInfoZip();
    // Exit code of a tool, or -1 when it could not be run.
    static int runTool(const QString& program, const QStringList& arguments, const QString& workingFolder = {});
};
