#pragma once

#include "panels/LayType.h"
#include "panels/LayerItemViewDelegate.h"
#include "panels/PanelViewController.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <optional>

class ImageView;
class LayerItemView;
class LayerViewControllerDelegate;
class QLabel;
class SideTab;

// The layer panel: a floating window with one row each for the foreground, the middle ground and the
// background (thumbnail, name, visibility toggle, selection bar), the page counter and a side tab that
// shows or tucks the panel away. It changes nothing in the project: it reports every click to its
// delegate, the editor, which hands back the selection and the visibility mask it then has. Its window is
// registered as the layer window (slot 7); a drag on the panel's backdrop moves that window.
//
// Main thread only; thumbnails handed over from another thread are shown on the main thread.
class LayerViewController : public PanelViewController, public LayerItemViewDelegate {
    Q_OBJECT

public:
    static constexpr int kWidth = 212;
    static constexpr int kHeight = 217;

    explicit LayerViewController(QObject* parent = nullptr);
    ~LayerViewController() override;

    // Selects the row of LayType 1, 2 or 4, and none for any other value.
    virtual void setSelectType(int layType);
    // Each row's visibility from its bit of the LayType mask.
    virtual void setVisableType(int mask);
    // The thumbnail of the background row for bit 4, else of the foreground row for bit 1, else of the
    // middle-ground row for bit 2; nothing for other values. Any thread.
    virtual void setLayerImage(const QImage& image, int layType);
    virtual void setCurFrame(quint64 page);
    virtual void setMaxFrame(quint64 count);
    // The desk's look or the full screen's: another backdrop, and no title on the tab.
    virtual void setIsFullScreen(bool fullScreen);

    int selectType() const;
    int visableType() const;
    QImage layerImage(LayType row) const;
    quint64 curFrame() const { return m_curFrame; }
    quint64 maxFrame() const { return m_maxFrame; }
    bool isFullScreen() const { return m_isFullScreen; }
    // "%04ld/%04ld" of the current page and the page count.
    QString counterText() const;

    QWidget* layerWindow() const { return m_layerWindow; }
    LayerItemView* row(LayType type) const;
    SideTab* titleTab() const { return m_titleTab; }
    // The row's LayType; 0 for any other widget.
    int layTypeForItem(const QWidget* item) const;

    LayerViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(LayerViewControllerDelegate* delegate) { m_delegate = delegate; }

    bool layerItemViewShouldUpdateVisable(LayerItemView* row, bool visible) override;
    void layerItemViewDidUpdateVisable(LayerItemView* row, bool visible) override;
    bool layerItemViewShouldUpdateSelect(LayerItemView* row, bool selected) override;
    void layerItemViewDidUpdateSelect(LayerItemView* row, bool selected) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layerHiddenAction();
    // Moves the layer window by an offset and answers what is left of it: nothing.
    QPointF windowShouldMove(QPointF offset);
    void updateCounter();

    LayerViewControllerDelegate* m_delegate = nullptr;
    quint64 m_curFrame = 0;
    quint64 m_maxFrame = 0;
    bool m_isFullScreen = false;
    // Where the current press on the backdrop began, in window coordinates; none without a press.
    std::optional<QPointF> m_moveOldPoint;
    QPointer<QWidget> m_layerWindow;
    QWidget* m_panel = nullptr;  // the view, owned by the window
    LayerItemView* m_forgroundLayerItem = nullptr;
    LayerItemView* m_middleLayerItem = nullptr;
    LayerItemView* m_backgroundLayerItem = nullptr;
    QLabel* m_pageTF = nullptr;
    ImageView* m_layerBackgroundIV = nullptr;
    SideTab* m_titleTab = nullptr;
};
