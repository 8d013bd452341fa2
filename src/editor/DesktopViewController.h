#pragma once

#include "editor/ModelViewController.h"
#include "panels/PTColorPanelViewDelegate.h"

#include <QRect>

class ActivityView;
class ColorPickerView;
class DrawToolHost;
class ImageButton;

// The desk window's controller: the editor with the desk's own controls around the canvas. For now the
// desk offers playback (forwards, in reverse, looped), page stepping, the page commands (new, copy, delete,
// clear), the onion skin, the layer choice (middle ground, foreground, background), undo and redo and the
// zoom tool in a strip beside the paper, and the tools, their size and opacity knobs, the brush colour and the
// picture import in a column beside it; a press on the playing player stops it, and the busy indicator lies
// over the desk while it runs. The rest of the desk comes with its own controls. The background button edits
// the project's own user background, or gives the project a new one to edit, until the background manager's
// menu offers the choice.
class DesktopViewController : public ModelViewController, public PTColorPanelViewDelegate {
    Q_OBJECT

public:
    // The strip's width (the editor's column and the tool column beside it), which the window keeps free
    // beside the paper.
    static constexpr int kColumnWidth = 120;
    static constexpr int kColumnGap = 8;
    static constexpr int kStripWidth = 2 * kColumnWidth + kColumnGap;

    DesktopViewController(PTDataModel& dataModel, PTUndoManager& undoManager, QObject* parent = nullptr);
    ~DesktopViewController() override;

    // Gives the undo history the project's name as its job.
    void setPrjModel(std::shared_ptr<ProjectDataModel> project) override;

    // Places the canvas on the sheet of paper (in the view's own coordinates) and the strip beside it; the
    // canvas is shown whole again.
    void layOutDesk(const QRect& sheet);
    // How tall the sheet must be for the strip and the tool column beside it to hold every control whole.
    int minimumSheetHeight() const;
    // The background button's action.
    void selectBackground();

    ImageButton* zoomBtn() const { return m_zoomBtn; }
    ImageButton* colorBtn() const { return m_colorBtn; }
    ColorPickerView* colorPickerView() const { return m_colorPickerView; }

    // The colour panel opened from the colour button: the brush takes every colour it offers.
    void colorPanelViewValueChanging(PTColorPanelView* panel, const QColor& color) override;
    void colorPanelViewValueChanged(PTColorPanelView* panel, const QColor& color) override;

    // Opens the clip tool; disabled while it is open.
    ImageButton* drawToolButton() const;
    DrawToolHost* drawToolHost() const { return m_drawToolHost; }

    // An open clip tool's own canvas takes the brush size and opacity too.
    void setSize(float size) override;
    void setOpacity(float opacity) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStrip();
    void placeStrip(const QRect& sheet);
    void titlePlayButton(ImageButton* button, const QString& title);
    // The tools, the size and opacity knobs and the picture import, in a column beside the strip.
    void buildToolColumn();
    // The knobs follow the desk's scale.
    void placeKnobs();
    // The colour button's action: the colour panel beside the tool column.
    void chooseBrushColor();
    void showBrushColor();

    QWidget* m_strip = nullptr;
    ImageButton* m_zoomBtn = nullptr;
    QWidget* m_toolColumn = nullptr;
    ImageButton* m_colorBtn = nullptr;
    ActivityView* m_activityView = nullptr;
    ColorPickerView* m_colorPickerView = nullptr;
    DrawToolHost* m_drawToolHost = nullptr;
};
