#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// Hand-made archives for extractor tests, laid out byte by byte so that they can hold what no sound writer
// produces: hostile names, link entries, wrong CRCs and sizes.
class ZipTestArchive {
public:
    struct Entry {
        QByteArray name;
        QByteArray data;
        bool stored = false;                 // method 0 instead of deflate
        uint32_t externalAttributes = 0;     // upper 16 bits: Unix mode
        int versionMadeBy = 0;               // upper byte 3: Unix
        std::optional<uint32_t> crc;         // written in place of the real CRC
        std::optional<uint32_t> declaredSize;  // written in place of the real size
        // Deflated data written as it is, in place of `data` deflated; `crc` and `declaredSize` then tell the
        // entry's truth.
        std::optional<QByteArray> deflated;
    };

    static bool write(const QString& path, const QList<Entry>& entries);
    static Entry file(const QByteArray& name, const QByteArray& data);
    // A truthful bomb: `size` zero bytes, deflated to about a thousandth of that, with their real CRC and size.
    static Entry zeros(const QByteArray& name, qint64 size);
};
