#pragma once

#include "media/ExportPlan.h"
#include "media/FFmpegSupport.h"

#include <QFuture>
#include <QImage>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <memory>
#include <vector>

// Composes the export's frames (white, the backdrop 50 pixels beyond every edge, the background, the page
// snapshot) and converts them for the encoder: RGB to limited-range BT.601 YUV, the range players assume.
//
// A picture is made only where the frame shows other pictures than the frame before, and the next few are
// made ahead on a small pool of threads, in order, while the caller encodes: reading the page files is
// most of an export's work. At most a fixed number of pictures exist at a time, whatever the length.
class ExportFrameComposer {
public:
    ExportFrameComposer(const ExportPlan& plan, int width, int height, AVPixelFormat format);
    // Waits for the pictures still being made.
    ~ExportFrameComposer();
    ExportFrameComposer(const ExportFrameComposer&) = delete;
    ExportFrameComposer& operator=(const ExportFrameComposer&) = delete;

    // False when the converter cannot be made for this size and pixel format.
    bool isValid() const { return !m_scalers.empty(); }
    // The picture of frame n, its pts set to n; null on failure. Frames are asked for in increasing order.
    // The picture stays valid until the next call; the encoder takes its own reference.
    AVFrame* frame(qint64 n);

private:
    struct Change {
        qint64 firstFrame;
        QString background;
        QString snapshot;
    };
    using Picture = std::shared_ptr<AVFrame>;

    void startNext();
    Picture makePicture(const Change& change, SwsContext* scaler) const;

    int m_width;
    int m_height;
    AVPixelFormat m_format;
    QImage m_base;
    std::vector<Change> m_changes;
    size_t m_started = 0;
    size_t m_taken = 0;
    // One converter per picture in flight: a converter is not shared between threads.
    std::vector<SwsContextPtr> m_scalers;
    std::deque<QFuture<Picture>> m_inFlight;
    QThreadPool m_pool;
    Picture m_current;
};
