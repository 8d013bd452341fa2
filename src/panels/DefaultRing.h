#pragma once

#include <QPointer>
#include <QWidget>

// The ring that marks the button Return presses in an alert or a chooser: a light rounded outline drawn
// around the button, taking no click. It follows the button's place and visibility.
class DefaultRing : public QWidget {
    Q_OBJECT
public:
    // Made beside `button`, in its parent.
    explicit DefaultRing(QWidget* button);

    // Rings another button of the same parent.
    void setButton(QWidget* button);
    QWidget* button() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_button;
};
