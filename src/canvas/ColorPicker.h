#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

#include <functional>
#include <optional>

// Tells which colour is on the screen at a point. Picking begins with one picture of the screen, held in
// memory only, and every query reads that picture until picking ends and drops it: what changes on the
// screen meanwhile is not seen until the next begin.
//
// The picture comes through Qt: the whole main screen on X11 (XWayland included). A session that may not
// read other programs' pixels (pure Wayland) gets a picture of this application's own windows instead.
// Tests hand in a picture of their own. Main thread only.
class ColorPicker {
public:
    // A picture of the screen and the area it covers, in Qt's global coordinates (logical pixels, y down).
    struct ScreenShot {
        QImage image;
        QRect area;
    };
    using ScreenShotSource = std::function<ScreenShot()>;

    static ColorPicker& beginColorPicker();
    static bool isRunning();
    // The colour under a screen point, y-up from the bottom-left of the captured screen, as stored (alpha
    // premultiplied). None while not running and for a point outside the picture.
    static std::optional<QColor> colorWithPosition(QPointF point);
    // A point in Qt's global coordinates as a screen point of the picture taken (or of the main screen).
    static QPointF screenPointFromGlobal(QPointF global);
    static void endColorPicker();

    // The source of every later begin; an empty source restores the screen's.
    static void setScreenShotSource(ScreenShotSource source);

    bool running() const { return !m_context.isNull(); }
    QSizeF size() const { return m_size; }

private:
    ColorPicker() = default;
    static ColorPicker& shared();
    static ScreenShot createScreenShot();
    void loadData();
    void updateBufferWithImage(const QImage& image, const QRect& area);
    std::optional<QColor> colorAt(QPointF point) const;
    void releaseContext();

    QImage m_context;
    QSizeF m_size;
    QRect m_area;
    ScreenShotSource m_source;
};
