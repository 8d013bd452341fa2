#pragma once

#include <QLabel>

// A one-line label that shortens a text too long for its width in the middle ("UD2026…0507") and shows the
// whole text as its tool tip, so a long project or background name never spills out of a narrow strip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as painted at the current width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
