#pragma once

#include "canvas/MoveView.h"

#include <QImage>

class ImageButton;
class QLabel;

// A tap button: an image button with a title drawn over it that fires only when a press that began on it is
// released inside it. It reports itself, not the image button underneath, as the sender.
class LXButton : public MoveView {
    Q_OBJECT
public:
    explicit LXButton(QWidget* parent = nullptr);
    LXButton(const QImage& image, const QImage& alternateImage, QWidget* parent = nullptr);

    ImageButton* button() const { return m_button; }
    QLabel* titleTF() const { return m_titleTF; }
    bool isTapEvent() const { return m_isTapEvent; }
    void setTitle(const QString& title);
    QString title() const;

Q_SIGNALS:
    void tapped(LXButton* sender);

protected:
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseExited(QEvent* event) override;
    void layoutSubviews() override;

private:
    bool m_isTapEvent = false;
    ImageButton* m_button = nullptr;
    QLabel* m_titleTF = nullptr;
};
