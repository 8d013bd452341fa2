#pragma once

#include "managers/PaperTile.h"

#include <QList>
#include <QPointer>
#include <QRect>

class PTDataModel;
class PTPaperView;
class PTPaperViewDelegate;
class PaperImageLoader;
class QWidget;

// The views of the frame manager's tiles. Only the tiles in sight have a view: each layout says which tiles
// show where, and the pool lends them views, taking the views back from tiles no longer listed. A tile keeps
// its view (and the pictures it holds) for as long as it stays listed, wherever it moves. Views are made when
// more are needed at once than ever before, and kept for the next time, hidden and without pictures. Main
// thread only.
class PaperViewPool {
public:
    struct Placement {
        PaperTileRef tile;
        // Where the tile shows: its container and its frame in it.
        QWidget* container = nullptr;
        QRect frame;
    };

    // New views read their pictures through the loader and report to the delegate; both outlive the pool.
    PaperViewPool(PTDataModel& dataModel, PaperImageLoader* loader, PTPaperViewDelegate* delegate);
    ~PaperViewPool();
    PaperViewPool(const PaperViewPool&) = delete;
    PaperViewPool& operator=(const PaperViewPool&) = delete;

    // Shows exactly these tiles. A view that is being pressed keeps its tile until the press ends; the held
    // view is left alone.
    void show(const QList<Placement>& placements);
    // Has `count` views made ahead, hidden in `container`, for the first layout to lend.
    void reserve(qsizetype count, QWidget* container);
    // Keeps a view out of the lending while it carries a drag of pages in another container.
    void hold(PTPaperView* view);
    void release();
    // Every view made so far, shown or not.
    QList<PTPaperView*> views() const;
    // Views made so far; the containers own them.
    qsizetype size() const { return m_views.size(); }

private:
    PTDataModel& m_dataModel;
    PaperImageLoader* m_loader;
    PTPaperViewDelegate* m_delegate;
    QList<QPointer<PTPaperView>> m_views;
    QPointer<PTPaperView> m_held;
};
