#pragma once

#include "sharing/AtomFeed.h"
#include "sharing/GalleryTileLayout.h"
#include "sharing/YoutubeServerInterface.h"

#include <QPointer>
#include <QWidget>

class ImageButton;
class QLabel;
class Spinner;
class VideoViewDelegate;

// A gallery tile: the video's thumbnail as a button, its title, view count and duration, and a spinner
// while the thumbnail loads. The thumbnail is downloaded through the gallery's client and decoded on a
// worker; a picture that fails to download paints the picture black, one that does not decode (broken, or
// too large) leaves the placeholder. A tile given a fresh entry loads again, and a reply for an earlier
// entry, or for a tile that is gone, is dropped. Remote texts show as plain text. Main thread only.
class VideoView : public QWidget {
    Q_OBJECT
public:
    ~VideoView() override;

    const AtomFeed::Entry& videoEntry() const { return m_videoEntry; }
    // Keeps the entry and shows it, downloading its thumbnail.
    void setVideoEntry(const AtomFeed::Entry& entry);
    YoutubeServerInterface* service() const { return m_service; }
    // Without a client the tile shows no picture.
    void setService(YoutubeServerInterface* service) { m_service = service; }
    VideoViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(VideoViewDelegate* delegate) { m_delegate = delegate; }

    // The picture button's action: tells the delegate.
    void select();
    void beginAnimation();
    void stopAnimation();

    ImageButton* imageBtn() const { return m_imageBtn; }
    QLabel* titleLbl() const { return m_titleLbl; }
    QLabel* viewsLbl() const { return m_viewsLbl; }
    QLabel* timesLbl() const { return m_timesLbl; }
    Spinner* progressIndicator() const { return m_progressIndicator; }
    // The colour behind the picture: white before any thumbnail, clear while one loads, black when the
    // download failed.
    QColor pictureBackground() const;

protected:
    VideoView(GalleryTileLayout::TileKind kind, QWidget* parent);
    // Places a child at a y-up frame of the tile.
    void place(QWidget* child, const QRectF& frame);
    GalleryTileLayout::TileKind kind() const { return m_kind; }
    // Fills the labels from the entry and starts the thumbnail's download.
    virtual void showVideoInfo(const AtomFeed::Entry& entry);

private:
    void loadThumbnail(const QString& url);
    // The download's reply: the bytes, or nothing when it failed.
    void showVideoThumbnail(const std::optional<QByteArray>& picture, quint64 generation);
    void setPictureBackground(const QColor& color);

    GalleryTileLayout::TileKind m_kind;
    ImageButton* m_imageBtn = nullptr;
    QLabel* m_titleLbl = nullptr;
    QLabel* m_viewsLbl = nullptr;
    QLabel* m_timesLbl = nullptr;
    Spinner* m_progressIndicator = nullptr;
    AtomFeed::Entry m_videoEntry;
    QPointer<YoutubeServerInterface> m_service;
    VideoViewDelegate* m_delegate = nullptr;
    // Counts the entries shown: a thumbnail reply for an earlier one is dropped.
    quint64 m_generation = 0;
};
