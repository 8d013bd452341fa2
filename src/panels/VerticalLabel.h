#pragma once

#include <QLabel>

class QPainter;

// A label whose text runs up the widget, turned by -90 degrees, for the titles of tabs along a screen's
// or a panel's edge. Mouse presses pass through it to what lies below.
class VerticalLabel : public QLabel {
    Q_OBJECT

public:
    explicit VerticalLabel(QWidget* parent = nullptr);

    // Draws `text` bold and centred, reading upwards, over `area` (unturned widget numbers).
    static void drawTurnedText(QPainter& painter, const QRect& area, const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
