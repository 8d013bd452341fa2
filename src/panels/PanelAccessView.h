#pragma once

#include <QWidget>

class QFileDialog;

// A plain view that rides below the file list of an open panel. Only Qt's own file dialog can carry one,
// so attaching switches the panel to it.
class PanelAccessView : public QWidget {
    Q_OBJECT
public:
    explicit PanelAccessView(QWidget* parent = nullptr);

    // Makes the panel non-native and places this view under its controls; the panel owns it afterwards.
    void attachToOpenPanel(QFileDialog& panel);
};
