#pragma once

#include <memory>

class QFileDialog;
class QWidget;

// The save panel of the Export menu: the movie types the exporter writes as their names say (others allowed
// too), the proposed name "Movie" in the user's home folder, and "mov" added to a name typed without an
// extension, so that the file gets a container the exporter and the players agree on.
class VideoFileDialog {
public:
    static std::unique_ptr<QFileDialog> exportDialog(QWidget* parent);
};
