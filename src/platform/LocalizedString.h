#pragma once

#include <QString>

// The English text of a user-visible string, looked up by its identifier key in the bundle's
// "Localizable.plist"; an unknown key answers the key itself.
QString LocalizedString(const QString& key);
