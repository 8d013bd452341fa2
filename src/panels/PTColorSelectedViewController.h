#pragma once

#include "panels/ColorTicketsSelectViewControllerDelegate.h"
#include "panels/PTColorSelectViewDelegate.h"
#include "panels/PanelViewController.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <array>

struct Notification;
class ColorTicketsSelectViewController;
class ExtenDataModel;
class ImageButton;
class ImageView;
class PTColorSelectView;
class PTColorSelectedViewControllerDelegate;

// A swatch bar: the ten current colours of the drawing preferences, one swatch per colour tag, with a mark
// on the selected one, which the brush takes. A click selects a swatch, a quick second click opens the
// colour panel on it; its palette button opens and closes the palette list. Every colour a swatch shows is kept under its tag with the brightness and wheel point
// it was picked at, and written to the preferences' file at once (edits that come in a burst, as while a
// wheel is dragged, share one write). All bars follow each other through three notifications. Main thread
// only.
class PTColorSelectedViewController : public PanelViewController,
                                      public PTColorSelectViewDelegate,
                                      public ColorTicketsSelectViewControllerDelegate {
    Q_OBJECT

public:
    static constexpr int kSaveDelayMilliseconds = 250;

    // `preferences` is not owned and must outlive the bar; null gives a bar that stores nothing.
    explicit PTColorSelectedViewController(ExtenDataModel* preferences, QObject* parent = nullptr);
    ~PTColorSelectedViewController() override;

    PTColorSelectedViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(PTColorSelectedViewControllerDelegate* delegate) { m_delegate = delegate; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Lays the bar out for the full-screen tool palette or the desk, the mark on the current colour tag.
    void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_isFullScreen; }
    // The desk's bar in the full-screen bar's low shape, rows of four, where the desk is too narrow to give
    // the tall one a column of its own beside the tools; the palette list keeps the desk's look.
    void setIsCompact(bool compact);
    bool isCompact() const { return m_isCompact; }
    // The bar drawn at a share of its designed size, where its place is narrower than the bar (the full-screen
    // board's margin beside the page on a small screen); 1 draws it as designed.
    void setScale(double scale);
    double scale() const { return m_scale; }

    // Reloads the ten swatches from the preferences.
    void updateColors();
    // 0 .. 9 for the bar's swatches; 0 for anything else.
    int colorTagWithColorSelectedView(const QObject* view) const;
    // Moves the mark, and nothing else.
    void setColorTag(int tag);
    int selectColorTag() const { return m_selectColorTag; }
    // The colour last selected or edited through this bar; invalid until then.
    QColor selectColor() const { return m_selectColor; }

    // The palette button's action: opens the shared palette list beside the bar, or closes it.
    void swatchesStateChange();
    bool ticketsViewShow() const { return m_ticketsViewShow; }
    ImageButton* swatchesButton() const { return m_barView ? m_swatchesButton : nullptr; }

    // The swatch of a colour tag (the view is loaded), or null.
    PTColorSelectView* colorSelectView(int tag);
    ImageView* markImageView();
    bool savePending() const { return m_saveTimer.isActive(); }

    // PTColorSelectViewDelegate
    void colorSelectViewColorDidChange(PTColorSelectView* view) override;
    bool colorSelectViewShouldSelect(PTColorSelectView* view) override;
    void colorSelectViewDidSelect(PTColorSelectView* view) override;
    QWidget* colorSelectViewShouldShow(PTColorSelectView* view) override;

    // ColorTicketsSelectViewControllerDelegate: a loaded palette reloads every bar and the brush takes the
    // current tag's new colour.
    void colorTicketsSelectViewControllerTicketsDidChange(ColorTicketsSelectViewController* list) override;
    void colorTicketsSelectViewControllerDidDisapper(ColorTicketsSelectViewController* list) override;

protected:
    QWidget* loadView() override;

private:
    // Places the bar's parts for the current mode.
    void layOut();
    // The full-screen bar's shape, in full screen or on a narrow desk.
    bool rowsOfFour() const { return m_isFullScreen || m_isCompact; }
    // Lays the bar out again for its shape, the mark on the current colour tag.
    void shapeChanged();
    void colorSelectViewUpdate(const Notification& notification);
    void colorTagUpdate(const Notification& notification);
    void scheduleSave();
    void save();

    ExtenDataModel* m_preferences;
    PTColorSelectedViewControllerDelegate* m_delegate = nullptr;
    std::array<PTColorSelectView*, 10> m_swatches{};
    // The bar's view and parts; they go with the view, which a window may own.
    QPointer<QWidget> m_barView;
    ImageView* m_backgroundView = nullptr;
    ImageView* m_markImageView = nullptr;
    ImageButton* m_swatchesButton = nullptr;
    ColorTicketsSelectViewController* m_ticketsVC = nullptr;
    bool m_ticketsViewShow = false;
    QColor m_selectColor;
    QTimer m_saveTimer;
    int m_selectColorTag = 0;
    bool m_enabled = true;
    bool m_isFullScreen = false;
    bool m_isCompact = false;
    double m_scale = 1;
};
