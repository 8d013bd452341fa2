#include "managers/PaperViewPool.h"

#include "managers/PTPaperView.h"

#include <QSet>
#include <QWidget>

PaperViewPool::PaperViewPool(PTDataModel& dataModel, PaperImageLoader* loader, PTPaperViewDelegate* delegate)
    : m_dataModel(dataModel), m_loader(loader), m_delegate(delegate)
{
}

PaperViewPool::~PaperViewPool() = default;

void PaperViewPool::reserve(qsizetype count, QWidget* container)
{
    for (qsizetype i = size(); i < count; ++i) {
        auto* view = new PTPaperView(m_dataModel, m_loader, container);
        view->setDelegate(m_delegate);
        view->hide();
        m_views.append(view);
    }
}

void PaperViewPool::hold(PTPaperView* view)
{
    m_held = view;
}

void PaperViewPool::release()
{
    m_held = nullptr;
}

QList<PTPaperView*> PaperViewPool::views() const
{
    QList<PTPaperView*> result;
    for (const QPointer<PTPaperView>& view : m_views) {
        if (view)
            result.append(view);
    }
    return result;
}

void PaperViewPool::show(const QList<Placement>& placements)
{
    QSet<const PaperTile*> listed;
    listed.reserve(placements.size());
    for (const Placement& placement : placements)
        listed.insert(placement.tile.get());

    // Views deleted with their container go; views of tiles no longer listed come back.
    m_views.removeIf([](const QPointer<PTPaperView>& view) { return view.isNull(); });
    QList<PTPaperView*> free;
    for (PTPaperView* view : views()) {
        if (view == m_held)
            continue;
        const PaperTileRef& tile = view->tile();
        if (tile && (listed.contains(tile.get()) || view->isPressed()))
            continue;
        if (tile)
            view->setTile(nullptr);
        if (!view->isHidden())
            view->removeFromSuperview();
        free.append(view);
    }

    for (const Placement& placement : placements) {
        PTPaperView* view = placement.tile->view();
        if (view == m_held && view)
            continue;
        if (!view) {
            if (!free.isEmpty()) {
                view = free.takeLast();
            } else {
                view = new PTPaperView(m_dataModel, m_loader, placement.container);
                view->setDelegate(m_delegate);
                m_views.append(view);
            }
            view->setTile(placement.tile);
        }
        if (view->parentWidget() != placement.container)
            view->setParent(placement.container);
        if (view->geometry() != placement.frame)
            view->setGeometry(placement.frame);
        if (view->isHidden())
            view->show();
    }
}
