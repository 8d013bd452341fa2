#pragma once

#include <QPainterPath>
#include <QWidget>

#include <memory>

class YoutubeManagerVC;

// The gallery's floating window: frameless, its corners rounded off by the window's shape (so no window
// manager shows them as black squares), above the editor's window. It can be
// dragged by its background (its top stays below the top of the screen); showing it resets and centres the
// gallery without signing out; closing it from its own button tells the Window menu.
class YoutubeWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 14;

    explicit YoutubeWindow(QWidget* parent = nullptr);
    ~YoutubeWindow() override;

    YoutubeManagerVC* viewController() const { return m_viewController.get(); }

    // Shows (with the gallery's reset) or hides the window.
    void setIsVisible(bool visible);
    // The gallery's own close: hides the window and posts "UpdateYoutubeManagerMenuNotification" with
    // "visable" NO.
    void hiddenYoutube();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QPainterPath cardPath(const QRectF& bounds);

    std::unique_ptr<YoutubeManagerVC> m_viewController;
};
