/*
 * Reads a project's "Project.plist" through two gates. First, the property-list reader refuses a
 * file that passes the byte, value or text bounds while it parses. Then the top-level dictionary's
 * pages, set-aside pages and lays are counted and held to what a project holds. read() answers
 * either the dictionary or a sentence on why there is none, and beyondBounds tells a refusal for
 * size apart from damage; textsCut is passed on in both cases.
 */
#include "model/ProjectPlistBounds.h"

#include "model/ProjectDataModel.h"

// The set-aside bound has to follow the model's own limit: if that limit changes, this stops the
// build instead of letting the two disagree.
static_assert(ProjectPlistBounds::kMostSetAsidePages == kMaxTemporaryPages);

namespace {

// Counted as the model reads them: entries of another kind are no pages or lays.
qint64 recordCount(const QVariant& value)
{
    // A dictionary counts its keys (the lays) and an array its entries; anything else, such as a
    // string where the pages belong, counts 0 and passes here.
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().size();
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList().size();
    return 0;
}

// %L groups the digits of both numbers by the locale, so a large count reads as the person would
// write it.
QString beyond(qint64 count, const char* what, qint64 most)
{
    return QStringLiteral("it holds %L1 %2, and a project holds at most %L3")
        .arg(count)
        .arg(QString::fromLatin1(what))
        .arg(most);
}

}  // namespace

PropertyList::Bounds ProjectPlistBounds::parseBounds()
{
    PropertyList::Bounds bounds;
    bounds.maxBytes = ArchiveEntryBounds::kPropertyListBytes;
    bounds.maxValues = kMostValues;
    bounds.maxTextLength = kLongestDescription;
    return bounds;
}

ProjectPlistBounds::Reading ProjectPlistBounds::read(const QString& path)
{
    Reading reading;
    PropertyList::Report report;
    const std::optional<QVariant> value = PropertyList::read(path, parseBounds(), &report);
    reading.textsCut = report.textsCut;
    // The parse was refused; the report's beyondBounds says whether for size (the reader's error
    // is then wrapped in a sentence) or for damage (its error is told as it is).
    if (!value) {
        reading.beyondBounds = report.beyondBounds;
        reading.problem = report.beyondBounds
                              ? QStringLiteral("it holds more than any project can (%1)").arg(report.error)
                              : report.error;
        return reading;
    }
    // A top level that parsed but is an array or a scalar counts as damage, not excess, so
    // beyondBounds stays false.
    if (value->typeId() != QMetaType::QVariantMap) {
        reading.problem = QStringLiteral("not a dictionary");
        return reading;
    }
    const QVariantMap plist = value->toMap();
    // Checked in order: pages, then set-aside pages, then lays. Only the first count over its
    // bound is named.
    if (const QString counts = countsBeyondBounds(plist); !counts.isEmpty()) {
        reading.beyondBounds = true;
        reading.problem = counts;
        return reading;
    }
    reading.plist = plist;
    return reading;
}

QString ProjectPlistBounds::countsBeyondBounds(const QVariantMap& plist)
{
    if (const qint64 pages = recordCount(plist.value(QStringLiteral("ImagesArray"))); pages > kMostPages)
        return beyond(pages, "pages", kMostPages);
    if (const qint64 pages = recordCount(plist.value(QStringLiteral("temporarysArray"))); pages > kMostSetAsidePages)
        return beyond(pages, "set-aside pages", kMostSetAsidePages);
    if (const qint64 lays = recordCount(plist.value(QStringLiteral("LaysDictionary"))); lays > kMostLays)
        return beyond(lays, "lays", kMostLays);
    return {};
}
