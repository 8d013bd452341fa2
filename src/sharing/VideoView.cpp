/*
 * Builds the common gallery tile: its fixed size and child frames come from GalleryTileLayout for
 * the tile's kind. setVideoEntry raises a generation counter and calls showVideoInfo, which fills
 * the labels and downloads the thumbnail through the client. The download's reply, and later the
 * decoded image, are each checked against the generation captured when the download began, so only
 * the newest entry's picture lands. The spinner shows from the download's start until a failure or
 * the end of decoding.
 */
#include "sharing/VideoView.h"

#include "panels/ElidedLabel.h"
#include "panels/ImageButton.h"
#include "panels/Spinner.h"
#include "platform/SpecGeometry.h"
#include "sharing/GalleryText.h"
#include "sharing/PictureDecoder.h"
#include "sharing/VideoViewDelegate.h"
#include "sharing/YoutubeServerInterface.h"

#include <QLabel>

namespace {

QLabel* styled(QLabel* label, const QColor& background, const QColor& text)
{
    // Titles and names come from the service: shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    // A transparent background leaves the label unfilled so the picture shows through; the
    // duration label gets a black fill.
    label->setAutoFillBackground(background.alpha() > 0);
    return label;
}

}  // namespace

VideoView::VideoView(GalleryTileLayout::TileKind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    const QSizeF size = GalleryTileLayout::tileSize(kind);
    // A fixed size keeps parent layouts from stretching the tile away from the frames computed for
    // it.
    setFixedSize(size.toSize());
    const GalleryTileLayout::TileFrames frames = GalleryTileLayout::tileFrames(kind, size);

    m_imageBtn = new ImageButton(this);
    m_imageBtn->setAutoFillBackground(true);
    m_imageBtn->setBackgroundRole(QPalette::Window);
    m_imageBtn->setCursor(Qt::PointingHandCursor);
    setPictureBackground(Qt::white);
    connect(m_imageBtn, &QAbstractButton::clicked, this, &VideoView::select);
    place(m_imageBtn, frames.picture);

    // A title or a count longer than its narrow field is drawn smaller (a title then shortened, with the
    // whole of it as the tool tip).
    auto* views = new ElidedLabel(this);
    views->setMinimumPixelSize(7);
    m_viewsLbl = styled(views, Qt::transparent, Qt::white);
    auto* title = new ElidedLabel(this);
    title->setMinimumPixelSize(9);
    m_titleLbl = styled(title, Qt::transparent, Qt::white);
    m_timesLbl = styled(new QLabel(this), Qt::black, Qt::white);
    m_timesLbl->setAlignment(Qt::AlignCenter);
    place(m_viewsLbl, frames.views);
    place(m_titleLbl, frames.title);
    place(m_timesLbl, frames.times);
    // Only the own-uploads tile right-aligns its view count.
    if (kind == GalleryTileLayout::TileKind::Own)
        m_viewsLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_progressIndicator = new Spinner(this);
    place(m_progressIndicator, frames.spinner);
}

VideoView::~VideoView() = default;

void VideoView::place(QWidget* child, const QRectF& frame)
{
    child->setGeometry(SpecGeometry::toQt(frame, height()).toRect());
}

QColor VideoView::pictureBackground() const
{
    return m_imageBtn->palette().color(QPalette::Window);
}

void VideoView::setPictureBackground(const QColor& color)
{
    QPalette palette = m_imageBtn->palette();
    palette.setColor(QPalette::Window, color);
    m_imageBtn->setPalette(palette);
}

void VideoView::setVideoEntry(const AtomFeed::Entry& entry)
{
    m_videoEntry = entry;
    ++m_generation;
    showVideoInfo(entry);
}

void VideoView::showVideoInfo(const AtomFeed::Entry& entry)
{
    // A label changes only when its key is present, so a field missing from a new entry leaves the
    // previous entry's text.
    const QVariantMap info = YoutubeServerInterface::videoInfoFromEntry(entry);
    if (info.contains(QStringLiteral("title")))
        m_titleLbl->setText(info.value(QStringLiteral("title")).toString());
    if (info.contains(QStringLiteral("viewCount")))
        m_viewsLbl->setText(GalleryText::viewsText(info.value(QStringLiteral("viewCount")).toLongLong()));
    if (info.contains(QStringLiteral("playDuration")))
        m_timesLbl->setText(GalleryText::durationText(info.value(QStringLiteral("playDuration")).toLongLong()));
    if (info.contains(QStringLiteral("thumbnail"))) {
        // The background turns clear while the thumbnail loads; showVideoThumbnail turns it black
        // when the download fails.
        setPictureBackground(Qt::transparent);
        loadThumbnail(info.value(QStringLiteral("thumbnail")).toString());
    }
}

void VideoView::loadThumbnail(const QString& url)
{
    beginAnimation();
    // Without a client the spinner stops at once and the background stays clear.
    if (!m_service) {
        stopAnimation();
        return;
    }
    // Captured now so the reply can tell whether another entry arrived during the download.
    const quint64 generation = m_generation;
    m_service->getThumbnailImage(url, this,
                                 [this, generation](const QByteArray& picture, const YoutubeServerInterface::Error& error) {
                                     showVideoThumbnail(error.isError() ? std::nullopt : std::optional(picture),
                                                        generation);
                                 });
}

void VideoView::showVideoThumbnail(const std::optional<QByteArray>& picture, quint64 generation)
{
    // A reply for an earlier entry is dropped without touching the spinner, which belongs to the
    // newer download.
    if (generation != m_generation)
        return;
    if (!picture) {
        setPictureBackground(Qt::black);
        stopAnimation();
        return;
    }
    // decodeLater ties its watcher to this tile, so a tile deleted before the decode ends never
    // runs this lambda. The generation is checked again because a new entry may arrive while
    // decoding. A null image (broken, or over the pixel limit) leaves the placeholder but still
    // stops the spinner.
    PictureDecoder::decodeLater(*picture, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        if (!image.isNull())
            m_imageBtn->setImage(image);
        stopAnimation();
    });
}

void VideoView::beginAnimation()
{
    // Raised because the picture button, created earlier, would otherwise cover the spinner.
    m_progressIndicator->show();
    m_progressIndicator->raise();
    m_progressIndicator->startAnimation();
}

void VideoView::stopAnimation()
{
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
}

void VideoView::select()
{
    // With no delegate, a click on the picture does nothing.
    if (m_delegate)
        m_delegate->videoDidSelected(this);
}
