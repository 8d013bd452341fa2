#include "managers/PaperViewPool.h"

#include "managers/PTPaperView.h"

#include <QHash>
#include <QSet>
#include <QWidget>

namespace {

// From this many views first shown at once in a container, the container is hidden while they are shown.
constexpr qsizetype kShowTogether = 4;

}  // namespace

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

    // Views deleted with their container go; views of tiles no longer listed come back, still shown where
    // they were and with their tiles until the end of this pass: each widget shown or hidden under the pointer
    // makes Qt ask the X server where the pointer is, a round trip, so a view shown is lent on as it stands,
    // its repeat buttons too (without a tile it would hide them, and its next tile show them again).
    m_views.removeIf([](const QPointer<PTPaperView>& view) { return view.isNull(); });
    QList<PTPaperView*> free;
    bool pressed = false;
    for (PTPaperView* view : views()) {
        if (view == m_held)
            continue;
        pressed = pressed || view->isPressed();
        const PaperTileRef& tile = view->tile();
        if (tile && (listed.contains(tile.get()) || view->isPressed()))
            continue;
        free.append(view);
    }
    const auto lend = [&free](const QWidget* container) {
        for (qsizetype i = free.size() - 1; i >= 0; --i) {
            if (!free.at(i)->isHidden() && free.at(i)->parentWidget() == container)
                return free.takeAt(i);
        }
        return free.isEmpty() ? nullptr : free.takeLast();
    };

    // A container that is to show many views it does not show yet (the panel's opening, a scroll that brings
    // a row more into sight) is hidden meanwhile and shown again with them, a single round trip; the views it
    // shows already are lent on as they stand. A container that shows fewer new views is left alone: hidden,
    // it would be repainted whole for a scroll that paints a band. Never under a press, which a hidden view
    // would lose.
    QHash<QWidget*, qsizetype> showing;
    for (const Placement& placement : placements) {
        const PTPaperView* view = placement.tile->view();
        if (!view || view->isHidden() || view->parentWidget() != placement.container)
            ++showing[placement.container];
    }
    for (const PTPaperView* view : std::as_const(free)) {
        if (!view->isHidden())
            --showing[view->parentWidget()];
    }
    QList<QWidget*> batched;
    if (!pressed && !m_held) {
        for (auto it = showing.cbegin(); it != showing.cend(); ++it) {
            if (it.value() >= kShowTogether && it.key()->isVisible()) {
                batched.append(it.key());
                it.key()->hide();
            }
        }
    }
    for (const Placement& placement : placements) {
        PTPaperView* view = placement.tile->view();
        if (view == m_held && view)
            continue;
        if (!view) {
            view = lend(placement.container);
            if (!view) {
                view = new PTPaperView(m_dataModel, m_loader, placement.container);
                view->setDelegate(m_delegate);
                view->hide();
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
    // Hidden first, so that letting go of the tile hides the buttons out of sight.
    for (PTPaperView* view : std::as_const(free)) {
        if (!view->isHidden())
            view->removeFromSuperview();
        view->setTile(nullptr);
    }
    for (QWidget* container : std::as_const(batched))
        container->show();
}
