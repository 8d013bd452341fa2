#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class StampsItemViewDelegate;

// A 230 x 57 row of the stamp list: the poster, the title and a folder mark. The row's drawing and its
// click are the row's own interface, still to come. Main thread only.
class StampsItemView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{230, 57};

    StampsItemView(const QImage& posterImage, const QString& title, bool isDirectory, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QImage posterImage() const { return m_posterImage; }
    bool isDirectory() const { return m_isDirectory; }

    StampsItemViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(StampsItemViewDelegate* delegate) { m_delegate = delegate; }

private:
    StampsItemViewDelegate* m_delegate = nullptr;
    QImage m_posterImage;
    QString m_title;
    bool m_isDirectory = false;
};
