#pragma once

#include <QMainWindow>

// The editor's window: for now the desk with its sheet of paper, where the canvas will be placed.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
