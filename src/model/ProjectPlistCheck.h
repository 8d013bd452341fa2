#pragma once

#include <QStringList>
#include <QVariantMap>

// Which keys of a "Project.plist" read from disk hold a value of another kind than the program writes there
// (a string where the pages belong, a page that is no dictionary, a lay name that is a number). Reading
// such a file repairs it, reading each value as the table of defaults says, and the next save would write the
// repaired list over the only copy of what was there: the model keeps a copy aside first when this answers
// anything. A missing key is no damage, and a number stored as another numeric kind reads as meant.
namespace ProjectPlistCheck {

// The damaged top-level keys, in the file's key order; empty for a file of the right kinds throughout.
QStringList damagedKeys(const QVariantMap& plist);

}  // namespace ProjectPlistCheck
