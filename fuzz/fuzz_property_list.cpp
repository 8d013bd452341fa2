// Feeds arbitrary bytes to the property-list reader, as every file the program reads hands them over: the
// XML form and the binary form each to our own reader. Besides crashes and sanitizer reports it looks for four
// faults: a list read whole that passes a bound it was read within (more values, deeper containers or a longer
// text), a list with nothing to cut that reads otherwise within bounds, a binary list that reads otherwise when
// the unused bytes that open its trailer change (a reading that ran past the objects into the trailer), and a
// list that does not come back the same through our writer and either reader (ours, and libplist's of the XML
// form).

#include "platform/PropertyList.h"

#include <QCoreApplication>

#include <plist/plist.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct Shape {
    qint64 values = 0;
    int depth = 0;
    qsizetype longestText = 0;
};

void measure(const QVariant& value, int depth, Shape& shape)
{
    ++shape.values;
    if (value.typeId() == QMetaType::QVariantMap) {
        shape.depth = std::max(shape.depth, depth + 1);
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            ++shape.values;
            shape.longestText = std::max(shape.longestText, it.key().size());
            measure(it.value(), depth + 1, shape);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        shape.depth = std::max(shape.depth, depth + 1);
        for (const QVariant& item : value.toList())
            measure(item, depth + 1, shape);
    } else if (value.typeId() == QMetaType::QString) {
        shape.longestText = std::max(shape.longestText, value.toString().size());
    }
}

// libplist's own reading of a list our writer wrote, as a value.
std::optional<QVariant> throughLibplist(const QByteArray& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    if (!root)
        return std::nullopt;
    char* binary = nullptr;
    uint32_t size = 0;
    plist_to_bin(root, &binary, &size);
    plist_free(root);
    if (!binary)
        return std::nullopt;
    const QByteArray data(binary, qsizetype(size));
    plist_to_bin_free(binary);
    return PropertyList::fromData(data);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    PropertyList::Bounds bounds;
    bounds.maxValues = 2000;
    bounds.maxDepth = 16;
    bounds.maxTextLength = 64;
    PropertyList::Report report;
    const std::optional<QVariant> bounded = PropertyList::fromData(bytes, bounds, &report);
    if (bounded) {
        Shape shape;
        measure(*bounded, 0, shape);
        if (shape.values > bounds.maxValues || shape.depth > bounds.maxDepth || shape.longestText > bounds.maxTextLength)
            fault("a list read within its bounds passes them");
    }

    const std::optional<QVariant> whole = PropertyList::fromData(bytes);
    if (bytes.startsWith("bplist00") && bytes.size() >= 40) {
        QByteArray otherUnused = bytes;
        for (qsizetype i = bytes.size() - 32; i < bytes.size() - 26; ++i)
            otherUnused[i] = char(~otherUnused[i]);
        const std::optional<QVariant> other = PropertyList::fromData(otherUnused);
        if (other.has_value() != whole.has_value()
            || (whole && PropertyList::toData(*whole, PropertyList::Format::Binary)
                             != PropertyList::toData(*other, PropertyList::Format::Binary)))
            fault("a binary list reads otherwise with other unused bytes in its trailer");
    }
    if (!whole)
        return 0;
    Shape shape;
    measure(*whole, 0, shape);
    // With no text to cut, a list read within its bounds is the list read whole.
    if (bounded && shape.longestText <= bounds.maxTextLength
        && PropertyList::toData(*bounded) != PropertyList::toData(*whole))
        fault("a list with no text to cut reads otherwise within bounds");

    // Written again, the list reads back the same through our reader and through libplist's.
    const QByteArray xml = PropertyList::toData(*whole);
    if (xml.isEmpty())
        return 0;  // a value our writer has no form for (a date beyond the XML form's years)
    const std::optional<QVariant> again = PropertyList::fromData(xml);
    const std::optional<QVariant> theirs = throughLibplist(xml);
    if (!again || PropertyList::toData(*again) != xml)
        fault("a list written again does not read back the same");
    if (!theirs || PropertyList::toData(*theirs) != xml)
        fault("libplist reads the list written again otherwise");
    return 0;
}
