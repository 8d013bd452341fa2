#pragma once

#include <QFileDialog>

// The open panel of a picture import: several pictures, or folders of pictures, may be chosen. Qt's own
// dialog (never the platform's, which takes no accessory) shows the accepted extensions; its confirm button
// takes a chosen folder as it is instead of opening it.
class PictureOpenPanel : public QFileDialog {
    Q_OBJECT

public:
    explicit PictureOpenPanel(QWidget* parent = nullptr);

public Q_SLOTS:
    void accept() override;
};
