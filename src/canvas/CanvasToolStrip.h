#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class CanvasPreferences;
class QLayout;
class QPushButton;
class Quartz2DDrawView;

// The tools beside a layer canvas until the editor's palette takes their place: the pen, the five brushes,
// the eraser and the fill tool, the brush colour, the size and the opacity with a pen-pressure switch each,
// and clear. It keeps no drawing state of its own: every choice goes straight to the canvas and its
// preferences. It paints itself as a small card lying on the desk.
class CanvasToolStrip : public QWidget {
    Q_OBJECT

public:
    // The tool palette's ranges: size 2 to 128, opacity 0.1 to 1.0.
    static constexpr int kMinimumSize = 2;
    static constexpr int kMaximumSize = 128;
    static constexpr int kStartSize = 24;
    static constexpr int kMinimumOpacityPercent = 10;

    CanvasToolStrip(Quartz2DDrawView* drawView, std::shared_ptr<CanvasPreferences> preferences,
                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLayout* buildTools();
    QLayout* buildProperties();
    void chooseColor();
    void showColor();

    QPointer<Quartz2DDrawView> m_drawView;
    std::shared_ptr<CanvasPreferences> m_preferences;
    QPushButton* m_color = nullptr;
};
