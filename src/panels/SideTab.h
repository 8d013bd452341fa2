#pragma once

#include <QAbstractButton>

// The tab along a floating panel's edge: a click shows or tucks the panel away. Its title runs up the tab,
// turned by -90 degrees; the tab draws nothing else, so the panel's backdrop shows through.
class SideTab : public QAbstractButton {
    Q_OBJECT

public:
    explicit SideTab(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
