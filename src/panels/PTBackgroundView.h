#pragma once

#include <QString>
#include <QWidget>

class ImageView;
class PTBackgroundViewDelegate;

// One tile of the background library, 120 x 90: the background's icon on a light frame, with a bright
// frame around it while it is the chosen one. A click (a press and a release without a drag) toggles the
// choice; the second press of a double click goes to the delegate instead and its release chooses nothing.
// Main thread only.
class PTBackgroundView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 90;

    // `icon` is the background's icon, read by the caller from the library.
    PTBackgroundView(const QString& backgroundName, const QImage& icon, QWidget* parent = nullptr);

    QString backgroundName() const { return m_backgroundName; }
    // BackgroundType, from the name's prefix.
    int type() const { return m_type; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    PTBackgroundViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(PTBackgroundViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PTBackgroundViewDelegate* m_delegate = nullptr;
    QString m_backgroundName;
    int m_type = 0;
    bool m_selected = false;
    // The current press is no plain click.
    bool m_move = false;
    ImageView* m_bgImageView = nullptr;
    ImageView* m_selectedBGView = nullptr;
};
