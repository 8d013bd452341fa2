#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// PNG reading made for speed: composing a page's snapshot decodes its layers, and Qt's reader followed by
// the conversion to premultiplied takes about a third longer on a drawn layer (bench/bench_png_encoder.cpp).
// This reads the layouts PngEncoder and most tools write (8 bits a channel, RGB or RGBA, not interlaced, any of the five row filters) straight into
// ARGB32_Premultiplied, premultiplied exactly as Qt does, so a picture read here equals the one Qt would read.
//
// Every chunk's CRC is checked, the header must describe a picture within the size QImageReader allows, and
// the image data must inflate to exactly the rows the header describes, no more and no less.
class PngDecoder {
public:
    enum class Outcome {
        Decoded,
        // Not a PNG, or a PNG this reader leaves to Qt's: palette, grey, 16-bit, interlaced, a transparent
        // colour key or a colour space of its own.
        Unsupported,
        // Damaged, truncated, too large, or out of memory; the reason says which.
        Failed,
    };

    struct Result {
        Outcome outcome = Outcome::Unsupported;
        QImage image;  // ARGB32_Premultiplied when decoded, null otherwise
        QString reason;
    };

    PngDecoder() = delete;

    static Result decode(const QByteArray& data);
};
