#pragma once

#include <QString>
#include <QStringList>

class UserDefaults;

// An import of pictures that the quit stopped between two pictures keeps the pages it made; the next start says
// how many of how many pictures came in. The record waits in the user defaults under a key of its own, which a
// program without it ignores, and goes once it has been read.
namespace ImportCutShort {

// The defaults key of the record.
extern const QString kDefaultsKey;

// Records that `imported` of `pictures` pictures came into the project `project` (in memory: the quit's save
// writes it with the defaults).
void note(UserDefaults& defaults, const QString& project, qint64 imported, qint64 pictures);
// The sentences for the imports recorded, in the order they were cut; the record goes from the defaults (in
// memory, until their next save). A record of another shape is passed over.
QStringList take(UserDefaults& defaults);

}  // namespace ImportCutShort
