/*
 * Builds the video frames of an export. A base picture with the backdrop, colour and static
 * background is painted once. The plan's frames are collapsed into changes, which are runs where
 * the animated background and page snapshot stay the same. Each change is painted and converted to
 * the encoder's pixel format on a small thread pool, a bounded number ahead of use. frame(n) takes
 * the next finished picture once n reaches that change's first frame, and otherwise reuses the
 * current picture with a new pts, so it only moves forward.
 */
#include "media/ExportFrameComposer.h"

#include "model/ImageData.h"
#include "platform/Resources.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The backdrop is drawn this many pixels larger on every side, so its edges fall outside the
// frame. Example: a 640-pixel width is drawn 740 wide, starting at −50.
constexpr int kBackdropMargin = 50;
constexpr int kMaxThreads = 4;

// A page's snapshot larger than a page is not read (ImageData::pagePictureWithContentsOfFile).
void drawScaled(QPainter& painter, const QString& path, const QRect& target, bool page = false)
{
    // An empty path draws nothing.
    if (path.isEmpty())
        return;
    const QImage image = page ? ImageData::pagePictureWithContentsOfFile(path) : ImageData::imageWithContentsOfFile(path);
    if (!image.isNull())
        painter.drawImage(target, image);
}

bool isRgb(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_RGB);
}

SwsContextPtr makeScaler(int width, int height, AVPixelFormat format)
{
    // Qt's RGB32 is the native 0xffRRGGBB word, which is what FFmpeg calls RGB32 on either byte order.
    SwsContextPtr scaler(sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, format,
                                        SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    // For YUV targets the BT.601 range is set; if this fails the scaler becomes null, and the
    // constructor then drops every scaler.
    if (scaler && !isRgb(format)) {
        const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
        // Full-range RGB in, limited-range (16..235, 16..240) YUV out.
        if (sws_setColorspaceDetails(scaler.get(), bt601, 1, bt601, 0, 0, 1 << 16, 1 << 16) < 0)
            scaler.reset();
    }
    return scaler;
}

} // namespace

ExportFrameComposer::ExportFrameComposer(const ExportPlan& plan, int width, int height, AVPixelFormat format)
    : m_width(width)
    , m_height(height)
    , m_format(format)
    , m_base(width, height, QImage::Format_RGB32)
{
    // The part of every frame that no page changes.
    m_base.fill(Qt::white);
    {
        QPainter painter(&m_base);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage backdrop = Resources::image(QStringLiteral("fullscreen_panel.png"));
        if (!backdrop.isNull())
            painter.drawImage(QRect(-kBackdropMargin, -kBackdropMargin, width + 2 * kBackdropMargin,
                                    height + 2 * kBackdropMargin),
                              backdrop);
        // An opaque colour fill covers the backdrop entirely.
        if (plan.backgroundColor)
            painter.fillRect(m_base.rect(), QColor(plan.backgroundColor->red(), plan.backgroundColor->green(),
                                                   plan.backgroundColor->blue()));
        drawScaled(painter, plan.staticBackgroundPath, m_base.rect());
    }

    const qint64 frames = plan.frameCount();
    // Example: frames 0 to 2 with one snapshot and frame 3 with another give changes that start at
    // 0 and 3.
    for (qint64 n = 0; n < frames; ++n) {
        Change change{n, plan.animatedBackgroundForFrame(n), plan.snapshotForFrame(n)};
        if (m_changes.empty() || m_changes.back().background != change.background
            || m_changes.back().snapshot != change.snapshot)
            m_changes.push_back(std::move(change));
    }

    // The pool uses 1 to 4 threads and gets two scalers per thread.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
    m_pool.setMaxThreadCount(threads);
    // The number of jobs in flight never exceeds the number of scalers, so with round-robin
    // assignment no two running jobs share an SwsContext.
    for (int slot = 0; slot < 2 * threads; ++slot) {
        SwsContextPtr scaler = makeScaler(width, height, format);
        if (!scaler) {
            m_scalers.clear();
            return;
        }
        m_scalers.push_back(std::move(scaler));
    }
    // This starts as many jobs as there are scalers, or fewer when there are fewer changes.
    while (m_inFlight.size() < m_scalers.size() && m_started < m_changes.size())
        startNext();
}

ExportFrameComposer::~ExportFrameComposer()
{
    // Jobs still reference this object and m_changes, so they must finish before destruction.
    for (QFuture<Picture>& future : m_inFlight)
        future.waitForFinished();
}

void ExportFrameComposer::startNext()
{
    SwsContext* scaler = m_scalers[m_started % m_scalers.size()].get();
    const Change& change = m_changes[m_started++];
    // The job captures a reference into m_changes, which is not altered after the constructor.
    m_inFlight.push_back(QtConcurrent::run(&m_pool, [this, &change, scaler] { return makePicture(change, scaler); }));
}

ExportFrameComposer::Picture ExportFrameComposer::makePicture(const Change& change, SwsContext* scaler) const
{
    // Each picture paints its own copy, so threads never draw into the shared base.
    QImage canvas = m_base.copy();
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawScaled(painter, change.background, canvas.rect());
        drawScaled(painter, change.snapshot, canvas.rect(), true);
    }
    Picture picture(av_frame_alloc(), [](AVFrame* frame) { av_frame_free(&frame); });
    if (!picture)
        return nullptr;
    picture->format = m_format;
    picture->width = m_width;
    picture->height = m_height;
    // Alignment 0 lets FFmpeg choose the line padding.
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        return nullptr;
    const uint8_t* source[] = {canvas.constBits()};
    const int stride[] = {static_cast<int>(canvas.bytesPerLine())};
    // sws_scale returns the rows written, and a short count yields no picture.
    if (sws_scale(scaler, source, stride, 0, m_height, picture->data, picture->linesize) != m_height)
        return nullptr;
    return picture;
}

AVFrame* ExportFrameComposer::frame(qint64 n)
{
    if (!isValid())
        return nullptr;
    // result() blocks until that job is done. Example: with changes at 0 and 3, frame 0 takes the
    // first picture, frames 1 and 2 reuse it, and frame 3 takes the second.
    if (m_taken < m_changes.size() && m_changes[m_taken].firstFrame <= n) {
        // Pictures already sent stay with the encoder by reference; each change gets a picture of its own.
        m_current = m_inFlight.front().result();
        m_inFlight.pop_front();
        ++m_taken;
        if (m_started < m_changes.size())
            startNext();
    }
    // This is null when that change's job failed.
    if (!m_current)
        return nullptr;
    // The same AVFrame is returned for every frame of a change, with only its pts rewritten.
    m_current->pts = n;
    return m_current.get();
}
