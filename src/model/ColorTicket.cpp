/*
 * Builds and reads the ten-colour palette, using each tag's built-in swatch as both its default
 * and the fallback for a damaged entry, and re-places every read colour on the wheel.
 */
#include "model/ColorTicket.h"

ColorTicket ColorTicket::defaultColors()
{
    ColorTicket ticket;
    for (int tag = 0; tag < kColorCount; ++tag)
        ticket.colors.append(ColorInfo::defaultForTag(tag));
    return ticket;
}

std::optional<ColorTicket> ColorTicket::fromPlist(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList entries = value.toList();
    ColorTicket ticket;
    for (int tag = 0; tag < kColorCount; ++tag) {
        const ColorInfo fallback = ColorInfo::defaultForTag(tag);
        // A missing entry takes the default; for example, a four-entry array keeps tags 0 to 3 and
        // fills tags 4 to 9, and entries past index 9 are never read.
        const ColorInfo read = tag < entries.size() ? ColorInfo::fromPlist(entries.at(tag), fallback) : fallback;
        ticket.colors.append(read.placedOnWheel());
    }
    return ticket;
}

QVariantList ColorTicket::toPlist() const
{
    QVariantList list;
    for (const ColorInfo& info : colors)
        list.append(info.toPlist());
    return list;
}
