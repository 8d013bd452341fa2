#pragma once

#include <QRectF>

#include <optional>

class QWidget;
class SelectView;

// The owner of a brush chooser; every message is optional.
class SelectViewDelegate {
public:
    virtual ~SelectViewDelegate() = default;

    // Where the preview goes (y-up, in the chooser's parent); empty keeps the proposal.
    virtual std::optional<QRectF> selectViewShouldShowPreViewInRect(SelectView*, QWidget*, const QRectF&)
    {
        return std::nullopt;
    }
    // The view that holds the preview while it shows; null keeps the proposal (the chooser's parent).
    virtual QWidget* selectViewShouldShowPreViewInView(SelectView*, QWidget*, QWidget*) { return nullptr; }
    // After every selection step, also one of no items, and once more at the release.
    virtual void selectViewDidSelectIndex(SelectView*, quint64) {}
};
