#pragma once

#include <QString>
#include <QWidget>

class AddBackgroundViewDelegate;
class ImageButton;

// The last tile of the user's backgrounds, 120 x 90: its button asks for a PNG or JPEG picture and hands
// the picture to the delegate, which makes a background of it. Pictures are read within Qt's allocation
// limit; one that is too large or cannot be read is refused with a message and reaches nobody. Main thread
// only.
class AddBackgroundView : public QWidget {
    Q_OBJECT

public:
    explicit AddBackgroundView(QWidget* parent = nullptr);

    // The button's action: the file dialog, then addPictureFile.
    void backgroundAdd();
    // Reads the picture and hands it to the delegate; the message that says why not, or an empty string.
    QString addPictureFile(const QString& path);

    ImageButton* button() const { return m_button; }
    AddBackgroundViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(AddBackgroundViewDelegate* delegate) { m_delegate = delegate; }

private:
    AddBackgroundViewDelegate* m_delegate = nullptr;
    ImageButton* m_button = nullptr;
};
