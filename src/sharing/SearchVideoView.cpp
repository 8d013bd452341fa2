/*
 * Builds the Search kind of tile. VideoView lays out the picture, title, views and duration; this
 * adds an author line at the layout's author frame, and sets 10-pixel black text with a bold
 * title. The showVideoInfo override fills the base labels first, then the author line.
 */
#include "sharing/SearchVideoView.h"

#include "panels/ElidedLabel.h"

#include <QLabel>

namespace {

QFont smallFont(bool bold)
{
    QFont font;
    font.setPixelSize(10);
    font.setBold(bold);
    return font;
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

SearchVideoView::SearchVideoView(QWidget* parent)
    : VideoView(GalleryTileLayout::TileKind::Search, parent)
{
    // size() already holds the Search tile's fixed size, set by the base constructor, so these
    // frames match the base ones.
    const GalleryTileLayout::TileFrames frames = GalleryTileLayout::tileFrames(kind(), size());
    titleLbl()->setFont(smallFont(true));
    setTextColor(titleLbl(), Qt::black);
    setTextColor(viewsLbl(), Qt::black);
    m_byAuthorTF = new ElidedLabel(this);
    m_byAuthorTF->setTextFormat(Qt::PlainText);
    m_byAuthorTF->setFont(smallFont(false));
    setTextColor(m_byAuthorTF, Qt::black);
    place(m_byAuthorTF, frames.author);
}

SearchVideoView::SearchVideoView(const AtomFeed::Entry& entry, YoutubeServerInterface* service, QWidget* parent)
    : SearchVideoView(parent)
{
    setService(service);
    setVideoEntry(entry);
}

void SearchVideoView::showVideoInfo(const AtomFeed::Entry& entry)
{
    VideoView::showVideoInfo(entry);
    // Only the first author is shown. An entry with no author leaves the line's earlier text.
    if (!entry.authors.isEmpty())
        m_byAuthorTF->setText(QStringLiteral("By ") + entry.authors.constFirst());
}
