#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <optional>

class BrushSelectViewDelegate;
class ImageButton;

// The tool palette's brush chooser: a column of image tiles, a tile's index being its brush, nine at most
// in sight, with a button to page up and one to page down. The chosen tile is opaque, the others faded. A
// click (a press and a release without a drag) on a tile chooses it, unless the delegate refuses; setting
// the choice from outside reports nothing, so the owner can keep it in step without an echo. Main thread
// only.
class BrushSelectView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTileWidth = 71;
    static constexpr int kTileHeight = 45;
    static constexpr int kVisibleTiles = 9;
    // A chooser too short for all its tiles shows as many as fit, never fewer than this, and pages to the others.
    static constexpr int kFewestVisibleTiles = 4;
    static constexpr qreal kFadedAlpha = 0.6;

    explicit BrushSelectView(QWidget* parent = nullptr);

    // How many tiles a content area `height` high has in sight: as many as fit with two points between them,
    // nine at most, one at least.
    static quint64 tilesInSight(int height);
    // The largest paging offset for `count` tiles with `inSight` of them in sight: none while they all fit.
    static quint64 maxOffset(quint64 count, quint64 inSight = kVisibleTiles);
    // Tile `index`'s frame (y-down) in a content area of `size` at paging `offset`: the first tile in sight
    // at the top, the tiles in sight spread evenly, each further tile one step lower.
    static QRect tileFrame(QSize size, quint64 count, quint64 offset, quint64 index);
    // The height that shows `count` tiles (nine at most) with two points between them.
    static int contentHeightFor(quint64 count);

    void addBrushItemWithImageNames(const QStringList& names);
    void addBrushItemWithImage(const QImage& image);
    // Appends a tile unless it is null or already there; the chooser owns it.
    void addBrushItem(QWidget* item);

    quint64 count() const { return static_cast<quint64>(m_brushItems.size()); }
    QWidget* brushItem(quint64 index) const { return m_brushItems.at(static_cast<qsizetype>(index)); }
    qreal tileAlpha(quint64 index) const;
    QWidget* contentView() const { return m_contentView; }

    quint64 indexOfSelected() const { return m_indexOfSelected; }
    // Ignored for an index past the tiles.
    void setIndexOfSelected(quint64 index);

    quint64 offset() const { return m_offset; }
    // Page up (the tiles move down, earlier ones come into sight) and page down.
    void backAction();
    void forwardAction();
    ImageButton* backBtn() const { return m_backBtn; }
    ImageButton* forwardBtn() const { return m_forwardBtn; }

    BrushSelectViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(BrushSelectViewDelegate* delegate) { m_delegate = delegate; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateUI();
    // The tile under a point of the chooser, the first in order when tiles overlap.
    std::optional<quint64> tileAt(QPointF point) const;

    BrushSelectViewDelegate* m_delegate = nullptr;
    QList<QWidget*> m_brushItems;
    QWidget* m_contentView = nullptr;
    ImageButton* m_backBtn = nullptr;
    ImageButton* m_forwardBtn = nullptr;
    quint64 m_indexOfSelected = 0;
    quint64 m_offset = 0;
    bool m_didMove = false;
    bool m_pressed = false;
};
