#pragma once

#include <QString>
#include <QWidget>

// A narrow strip that shows a title turned by -90 degrees, read from the bottom up: the part of the
// project manager that stays on screen when it slides aside. A click on it asks for the strip to be shown or
// tucked away ("ShowFileManagerNotification"), as the desk's project button does.
class VerticalTitleView : public QWidget {
    Q_OBJECT
public:
    explicit VerticalTitleView(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_title;
};
