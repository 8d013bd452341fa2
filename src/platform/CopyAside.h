#pragma once

#include <QString>

#include <optional>

// Before a file the program could not read as it should is replaced (a damaged list rebuilt, values of the
// wrong kind repaired), a copy of it is kept beside it, so that the rewrite never destroys the only copy of
// what the user had.
class CopyAside {
public:
    CopyAside() = delete;

    // Copies the file to "<path><suffix>", or to "<path><suffix>1", "2", ... when that name is taken by other
    // bytes; a copy already holding exactly these bytes is kept as it is. Answers the copy's path; empty when
    // the file cannot be read or no copy could be written (the caller must then not replace the file).
    static std::optional<QString> keep(const QString& path, const QString& suffix);
    // Moves the file itself aside under the first free of those names, for a file too large to be worth
    // reading or copying: nothing of it is read. Answers where it went; empty when it could not be moved (the
    // caller must then not replace it).
    static std::optional<QString> moveAway(const QString& path, const QString& suffix);
};
