#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class LXSourceDownloadManager;
class QObject;

// The two HTTP operations of the content-pack installer. Both run asynchronously on the calling (main)
// thread, ask for JSON with "Content-Type" and "Accept" headers and retry up to three times on a time-out.
class DataFetchManager {
public:
    // Fetches `url` and hands `done` the first element of the JSON array in the reply when the status is
    // 2xx and that element is a dictionary; nothing otherwise. `done` is not called once `context` is gone.
    static void fetchDataFromURL(const QUrl& url, QObject* context,
                                 std::function<void(std::optional<QVariantMap>)> done);
    // Starts the download of `url` to `tempPath` with a SourceHttpRequest carrying `sourceName`; its
    // headers, progress, completion and failure go to `delegate`, which owns the request.
    static void downloadSourceFromURL(const QUrl& url, const QString& sourceName, const QString& tempPath,
                                      LXSourceDownloadManager* delegate);

    static double timeOutSeconds();
    static void setTimeOutSeconds(double seconds);
};
