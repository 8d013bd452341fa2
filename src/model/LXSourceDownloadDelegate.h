#pragma once

#include <QString>

class LXSourceDownloadManager;

// Receives the outcome and the progress of content-pack installs, on the main thread. Every message is
// optional.
class LXSourceDownloadDelegate {
public:
    virtual ~LXSourceDownloadDelegate() = default;

    virtual void lxSourceDownloadFinished(const QString& /*productName*/, int /*type*/) {}
    virtual void lxSourceDownloadFail(const QString& /*productName*/, int /*type*/) {}
    virtual void lxSourceDownloadManagerProgressChanged(LXSourceDownloadManager* /*manager*/,
                                                        const QString& /*productName*/, int /*type*/)
    {
    }
    virtual void lxSourceDownloadCancel(const QString& /*productName*/, int /*type*/) {}
};
