#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class ImageButton;
class ImageView;
class QLabel;
class StampsItemViewDelegate;

// One row of the clip tool's stamp-set list: the set's poster, its name and, for a row that opens a set,
// a folder mark, over a bar; the whole row is one click target. Main thread only.
class StampsItemView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{230, 57};

    StampsItemView(const QImage& posterImage, const QString& title, bool isDirectory, QWidget* parent = nullptr);

    void setPosterImage(const QImage& image);
    QImage posterImage() const;
    void setTitle(const QString& title);
    QString title() const;
    void setIsDirectory(bool isDirectory);
    bool isDirectory() const;
    // A tag for the owner; the row does not use it.
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    StampsItemViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(StampsItemViewDelegate* delegate) { m_delegate = delegate; }

    // The row's click.
    void selected();

    ImageView* posterIV() const { return m_posterIV; }
    QLabel* titleTF() const { return m_titleTF; }
    ImageView* isDirectoryIV() const { return m_isDirectoryIV; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadView();

    ImageView* m_backgroundIV = nullptr;
    ImageView* m_posterIV = nullptr;
    QLabel* m_titleTF = nullptr;
    ImageView* m_isDirectoryIV = nullptr;
    ImageButton* m_button = nullptr;
    StampsItemViewDelegate* m_delegate = nullptr;
    int m_type = 0;
};
