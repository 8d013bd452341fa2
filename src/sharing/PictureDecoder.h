#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

class QObject;

// Pictures that arrive from the network (video thumbnails, profile pictures) are outside input: they are
// decoded on a worker thread, never on the interface's, and one that is broken or too large to be a
// thumbnail decodes to a null image.
namespace PictureDecoder {

// Larger than any thumbnail the service makes, and well inside Qt's allocation limit, which still applies.
inline constexpr qint64 kMaximumPixels = 4096LL * 4096LL;

// Decodes on the calling thread; a null image when the bytes are no picture or it is over the limit.
QImage decode(const QByteArray& data);
// Decodes on a worker and hands the result to `done` on `context`'s thread, unless `context` is gone by
// then.
void decodeLater(const QByteArray& data, QObject* context, std::function<void(const QImage&)> done);

}  // namespace PictureDecoder
