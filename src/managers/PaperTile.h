#pragma once

#include <QtGlobal>

#include <memory>

class PTPaperView;

// One page's tile of the frame manager: its number in the strip or in the set-aside row, whether the page is a
// key frame and how many times its group repeats, and whether it is selected or open in the editor. The frame
// manager keeps a tile for every page, but a view (PTPaperView) only for the tiles in sight: a project of
// thousands of pages has a few dozen views, each lent to whichever tile comes into view. The view showing a
// tile follows each change of it. Main thread only.
class PaperTile {
public:
    // Page 0 of the strip until it is numbered.
    PaperTile() = default;
    PaperTile(qint64 page, bool isTemporary, bool isKeyFrame, qint64 repeatCount);
    PaperTile(const PaperTile&) = delete;
    PaperTile& operator=(const PaperTile&) = delete;

    qint64 page() const { return m_page; }
    bool isTemporary() const { return m_isTemporary; }
    bool isKeyFrame() const { return m_isKeyFrame; }
    // How many pages the group of a key frame holds; 1 for a page that does not repeat.
    qint64 repeatCount() const { return m_repeatCount; }
    bool selected() const { return m_selected; }
    bool opened() const { return m_opened; }
    // Whether the selection or the opening has been set since the tile was made: a fresh tile shows the
    // fresh mat.
    bool hasState() const { return m_hasState; }

    // Numbers the tile for a page of a list, as the project has the page now. The view showing it reads its
    // pictures again when the page or the list changed.
    void setPage(qint64 page, bool isTemporary, bool isKeyFrame, qint64 repeatCount);
    void setIsTemporary(bool temporary);
    void setSelected(bool selected);
    void setOpened(bool opened);

    // The view that shows the tile now; null while the tile is out of sight. The view keeps the tile alive.
    PTPaperView* view() const { return m_view; }

private:
    friend class PTPaperView;
    void changed(bool pictures);

    qint64 m_page = 0;
    bool m_isTemporary = false;
    bool m_isKeyFrame = true;
    qint64 m_repeatCount = 1;
    bool m_selected = false;
    bool m_opened = false;
    bool m_hasState = false;
    PTPaperView* m_view = nullptr;
};

using PaperTileRef = std::shared_ptr<PaperTile>;
