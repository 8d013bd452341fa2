#pragma once

#include "canvas/DrawToolViewController.h"
#include "canvas/ReusedImageMemory.h"

#include <QImage>
#include <QSizeF>
#include <QTransform>

#include <array>

class QPainter;

// Paints the clip box for its view. The box is drawn unturned, at screen resolution, into an image (its
// band, the picture, the controls and the handles), which is then laid through the box's transform; once
// shown the same way twice running (and not while it is being turned), the turned image is kept as well,
// so that moving a turned box costs one copy per pointer event and turning it one transformed copy. Each
// image is made again only when something it shows changes. While the box is being scaled nothing is kept
// (its size changes at every event): it is drawn straight through its transform in a quick draft,
// hard-edged, the picture stretched from its last screen-sized copy without smoothing. The draft stays on
// screen after the gesture until the owner asks for the exact box (prepareExact), once the pointer rests:
// making it then costs a step of its own, apart from the step that shows it. The lasso and the rubbing
// strokes change under the pointer and are painted over it live.
class ClipBoxPainter {
public:
    explicit ClipBoxPainter(DrawToolViewController* controller)
        : m_controller(controller)
    {
    }

    // Paints the box into a device of `deviceSize` logical points at `ratio` device pixels each, through
    // `boxToDevice` (box coordinates, y-down from the box's top-left, to the device's).
    void paint(QPainter& painter, const QTransform& boxToDevice, QSize deviceSize, qreal ratio);
    // The last paint showed the draft of a scaled box, which the exact box is still to replace.
    bool draftShown() const { return m_draft; }
    // Makes the exact box for a device of `ratio` device pixels a point, for the next paint to show, a
    // piece at each call (the picture's screen-sized copy, then the box): called again while the draft is
    // still shown.
    void prepareExact(qreal ratio);

private:
    struct BodyKey {
        QSizeF boxSize;
        qreal ratio = 1;
        qint64 picture = 0;
        qreal pictureOpacity = 1;
        bool exactPicture = true;
        bool handles = false;
        std::array<DrawToolViewController::ControlLook, DrawToolViewController::ControlCount> controls{};
        bool operator==(const BodyKey&) const = default;
    };
    // The transform's turn and scale exactly, its shift to 1/256 of a point: moving the box by whole points
    // moves its view along with it, which leaves the shift the same but for rounding.
    struct TurnedKey {
        qint64 body = 0;
        std::array<qreal, 4> linear{};
        std::array<qint64, 2> shift{};
        QSize deviceSize;
        qreal ratio = 1;
        bool operator==(const TurnedKey&) const = default;
    };

    BodyKey bodyKey(qreal ratio) const;
    const QImage& body(qreal ratio);
    // The box laid through the transform, or null when it is not kept.
    const QImage& turned(const QImage& box, const QTransform& boxToDevice, QSize deviceSize, qreal ratio);
    // A draft is hard-edged and stretches the picture without smoothing.
    void paintBody(QPainter& painter, bool exactPicture, bool draft = false);
    void paintControls(QPainter& painter);
    void paintHandles(QPainter& painter);
    // The picture at `pixels`, smoothly scaled down and kept while neither changes.
    QImage displayPicture(QSize pixels);
    bool displayPictureKept(QSize pixels) const;

    DrawToolViewController* m_controller;
    // The kept images live in memory of their own, reused as they are made again; each is declared before
    // the image that lives in it, so that the image goes first.
    ReusedImageMemory m_bodyMemory;
    ReusedImageMemory m_turnedMemory;
    QImage m_body;
    BodyKey m_bodyKey;
    QImage m_turned;
    TurnedKey m_turnedKey;
    QImage m_displayPicture;
    qint64 m_displayKey = 0;
    bool m_draft = false;
};
