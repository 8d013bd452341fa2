#pragma once

#include <QFileDialog>

// The open panel of a picture import: several pictures, or folders of pictures, may be chosen. Qt's own
// dialog (never the platform's, which takes no accessory) shows the accepted extensions; its confirm button
// takes a chosen folder as it is instead of opening it. A folder's name typed into the name field and
// confirmed there with Return opens the folder, as in every file panel.
class PictureOpenPanel : public QFileDialog {
    Q_OBJECT

public:
    explicit PictureOpenPanel(QWidget* parent = nullptr);

public Q_SLOTS:
    void accept() override;
};
