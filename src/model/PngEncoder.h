#pragma once

#include <QByteArray>
#include <QImage>

// PNG data made for speed: the editor writes every layer, the page snapshot and its icon after each stroke, and
// the writer behind QImageWriter spends most of its time choosing a filter for every row. Here every row gets
// one fixed filter and goes to deflate at a fast setting; large pictures are cut into strips of rows that are
// deflated side by side and joined into one zlib stream.
//
// Colour is written straight (unpremultiplied), 8 bits a channel: RGB when every pixel is opaque, RGBA
// otherwise. Read back and premultiplied again, every pixel gives the bytes it was stored with (channels above
// their alpha, which no drawing makes, are written as full intensity).
class PngEncoder {
public:
    // How each row is predicted from the bytes before it; PNG's filter numbers, plus a choice per row.
    enum class Filter { None = 0, Sub = 1, Up = 2, SmallestOfNoneSubUp = 5 };
    // Deflate's match search: run lengths only, or zlib's general search at the options' level.
    enum class Matching { RunLength, General };

    struct Options {
        Filter filter;
        Matching matching;
        int level;    // zlib's 1 (fastest) .. 9; unused by run-length matching
        int threads;  // strips deflated side by side at most; 0 for the machine's ideal thread count
    };

    PngEncoder() = delete;

    // The settings chosen by measurement (bench/bench_png_encoder.cpp).
    static Options defaultOptions();
    // The PNG file data of the picture, in any QImage format; empty for a null picture or when memory runs out.
    static QByteArray encode(const QImage& image);
    static QByteArray encode(const QImage& image, const Options& options);
};
