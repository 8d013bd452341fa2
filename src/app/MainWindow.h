#pragma once

#include <QMainWindow>

#include <memory>

class CanvasToolStrip;
class DeskBackdrop;
class DesktopViewController;
class ModelCanvasPreferences;
class PTDataModel;
class PTUndoManager;
class Quartz2DDrawView;

// The editor's window: the desk with the editor's canvas stack on its sheet of paper, the tool strip on the
// left and the editor's own strip on the right. The editor is bound to the current project when the window
// is made, so every stroke is stored in it; the canvas pans and zooms over the sheet (Shift+Space held, or
// the zoom tool) between once and twice its size, always covering it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Works on the shared application-wide model and undo history.
    explicit MainWindow(QWidget* parent = nullptr);
    MainWindow(PTDataModel& model, PTUndoManager& undoManager, QWidget* parent = nullptr);
    // The editor goes first: it stores a pending change and takes its views with it.
    ~MainWindow() override;

    DeskBackdrop* desk() const { return m_desk; }
    DesktopViewController* editor() const { return m_editor.get(); }
    Quartz2DDrawView* drawView() const;
    CanvasToolStrip* toolStrip() const { return m_toolStrip; }

private:
    void layOutDesk(const QRect& sheet);

    std::shared_ptr<ModelCanvasPreferences> m_preferences;
    DeskBackdrop* m_desk = nullptr;
    std::unique_ptr<DesktopViewController> m_editor;
    CanvasToolStrip* m_toolStrip = nullptr;
};
