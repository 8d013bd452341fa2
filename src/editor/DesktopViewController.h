#pragma once

#include "editor/ModelViewController.h"

#include <QRect>

class ImageButton;

// The desk window's controller: the editor with the desk's own controls around the canvas. For now the
// desk offers playback (forwards, in reverse, looped), the layer choice (middle ground, foreground,
// background), undo and redo and the zoom tool, in a strip beside the paper, and a press on the playing
// player stops it; the rest of the desk comes with its own controls. The background button edits the
// project's own user background, or gives the project a new one to edit, until the background manager's
// menu offers the choice.
class DesktopViewController : public ModelViewController {
    Q_OBJECT

public:
    // The strip's width, which the window keeps free beside the paper.
    static constexpr int kStripWidth = 120;

    DesktopViewController(PTDataModel& dataModel, PTUndoManager& undoManager, QObject* parent = nullptr);

    // Gives the undo history the project's name as its job.
    void setPrjModel(std::shared_ptr<ProjectDataModel> project) override;

    // Places the canvas on the sheet of paper (in the view's own coordinates) and the strip beside it; the
    // canvas is shown whole again.
    void layOutDesk(const QRect& sheet);
    // The background button's action.
    void selectBackground();

    ImageButton* zoomBtn() const { return m_zoomBtn; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStrip();
    void placeStrip(const QRect& sheet);
    void connectPlayButton(ImageButton* button, bool reverse, const QString& title);

    QWidget* m_strip = nullptr;
    ImageButton* m_zoomBtn = nullptr;
};
