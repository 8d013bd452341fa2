#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

// Reads the pictures of the frame manager's page tiles on worker threads and hands them to the main thread.
// The receiver decides there whether they are still wanted (a tile compares the generation of its request);
// a receiver that is gone by then gets nothing. A background icon that many tiles share is read once and
// read again only when its file changes.
class PaperImageLoader : public QObject {
    Q_OBJECT
public:
    // Reads one picture file; a file that cannot be read gives a null image.
    using Reader = std::function<QImage(const QString& path)>;
    struct Pictures {
        QImage paper;
        // Nothing when the request did not ask for a background icon.
        std::optional<QImage> background;
    };
    using Deliver = std::function<void(const Pictures&)>;

    // Reads files with ImageData unless a reader is given.
    explicit PaperImageLoader(Reader reader = {}, QObject* parent = nullptr);
    // Drops the reads not yet begun and waits for those under way; nothing is delivered afterwards.
    ~PaperImageLoader() override;

    // Main thread. An empty path reads nothing and gives a null image (the view then shows nothing).
    void load(QObject* receiver, const QString& paperPath, const std::optional<QString>& backgroundPath,
              Deliver deliver);
    // Waits until every read begun has finished; what they deliver is still queued for the main thread.
    void waitForDone();

private:
    QImage read(const QString& path) const;
    QImage readBackground(const QString& path);

    Reader m_reader;
    QThreadPool m_pool;
    QMutex m_backgroundMutex;
    QString m_backgroundPath;
    qint64 m_backgroundStamp = -1;
    QImage m_background;
};
