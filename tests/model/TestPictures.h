#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Pictures the PNG tests write and read: each stresses one side of premultiplied storage.
namespace TestPictures {

inline constexpr QImage::Format kPremultiplied = QImage::Format_ARGB32_Premultiplied;

QImage filled(QSize size, QColor colour);
QImage opaqueGradient(QSize size);
QImage translucentGradient(QSize size);
// Every premultiplied channel value under every alpha: column x holds red min(x, alpha) in row alpha.
QImage everyPremultipliedValue();
// A PNG that is nothing but a header claiming the size, an empty image data chunk and the end chunk.
QByteArray pngHeaderOnly(quint32 width, quint32 height);
// A whole PNG, true to its header, of a transparent picture of any size in a few hundred bytes a row: its image
// data is one row of zeros deflated once and repeated, each copy flushed to stand alone.
QByteArray blankPng(quint32 width, quint32 height);
// The PNG of the picture with its image data deflated whole and then cut in half, in chunks that are whole
// (their CRCs right), so that only decoding finds the picture short.
QByteArray pngWithCutImageData(const QImage& picture);
// A transparent layer with pen strokes, see-through strokes and a soft edge, as drawn in the editor.
QImage drawnLayer(QSize size);

}  // namespace TestPictures
