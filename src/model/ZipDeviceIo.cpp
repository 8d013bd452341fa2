/*
 * Adapts minizip's file callbacks to a QIODevice passed as the opaque pointer. Open hands that
 * device back as the stream, so every later callback casts the stream to it; close does nothing
 * because the owner opens and closes the device. Reads and writes turn Qt's -1 into a count of 0,
 * which minizip takes as failure or end.
 */
#include "model/ZipDeviceIo.h"

#include <QFileDevice>
#include <QIODevice>

#include <limits>

namespace {

QIODevice* deviceOf(voidpf stream)
{
    return static_cast<QIODevice*>(stream);
}

voidpf ZCALLBACK openDevice(voidpf opaque, const void* /*filename*/, int /*mode*/)
{
    return opaque;
}

uLong ZCALLBACK readDevice(voidpf /*opaque*/, voidpf stream, void* buf, uLong size)
{
    const qint64 got = deviceOf(stream)->read(static_cast<char*>(buf), static_cast<qint64>(size));
    return got > 0 ? static_cast<uLong>(got) : 0;
}

uLong ZCALLBACK writeDevice(voidpf /*opaque*/, voidpf stream, const void* buf, uLong size)
{
    const qint64 put = deviceOf(stream)->write(static_cast<const char*>(buf), static_cast<qint64>(size));
    return put > 0 ? static_cast<uLong>(put) : 0;
}

ZPOS64_T ZCALLBACK tellDevice(voidpf /*opaque*/, voidpf stream)
{
    return static_cast<ZPOS64_T>(deviceOf(stream)->pos());
}

long ZCALLBACK seekDevice(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin)
{
    QIODevice* device = deviceOf(stream);
    // Offsets beyond qint64 cannot be reached and are refused rather than wrapped to a negative
    // value.
    if (offset > static_cast<ZPOS64_T>(std::numeric_limits<qint64>::max()))
        return -1;
    const auto delta = static_cast<qint64>(offset);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = device->pos(); break;
    case ZLIB_FILEFUNC_SEEK_END: base = device->size(); break;
    default: return -1;
    }
    // Guards the addition against overflow. For example, SEEK_END with offset 0 lands on size()
    // and succeeds, while any target past size() fails.
    if (base < 0 || delta > std::numeric_limits<qint64>::max() - base)
        return -1;
    // Nothing minizip does needs a position past the end; on a damaged archive it would only read nothing.
    const qint64 target = base + delta;
    return target <= device->size() && device->seek(target) ? 0 : -1;
}

int ZCALLBACK closeDevice(voidpf /*opaque*/, voidpf /*stream*/)
{
    return 0;
}

int ZCALLBACK deviceError(voidpf /*opaque*/, voidpf stream)
{
    // Only file devices report an error; for any other device, such as a buffer, this is always 0.
    const auto* file = qobject_cast<QFileDevice*>(deviceOf(stream));
    return file && file->error() != QFileDevice::NoError ? 1 : 0;
}

}  // namespace

zlib_filefunc64_def ZipDeviceIo::functions(QIODevice* device)
{
    zlib_filefunc64_def def{};
    def.zopen64_file = openDevice;
    def.zread_file = readDevice;
    def.zwrite_file = writeDevice;
    def.ztell64_file = tellDevice;
    def.zseek64_file = seekDevice;
    def.zclose_file = closeDevice;
    def.zerror_file = deviceError;
    def.opaque = device;
    return def;
}
