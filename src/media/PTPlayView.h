#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class PTPlayViewDelegate;
class PlayImageLoader;
class ProjectDataModel;

// Plays a project's pages as an animation: the background under the page image, both scaled to fill the
// view. A 0.02 s main-thread timer moves the clock; a page lasts 2 / (animationSpeed x 25) s and a late tick
// skips pages. Stepping, the current page and every delegate message stay on the main thread; only the image
// files are read on a worker, and a newer request always wins over an older one still in flight.
//
// A small player (a project card's) reads the pictures it is asked for once it is painted: of a library of
// thousands of cards, only those in sight read theirs. Of the small players, only the
// kSmallPlayersWithPictures painted last keep their pictures (a playing one keeps them too); the others let
// them go, and read them again at their next paint.
class PTPlayView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSmallPlayersWithPictures = 64;
    // Monotonic seconds; replaceable so tests can drive the stepping with a fake clock.
    using Clock = std::function<double()>;

    explicit PTPlayView(QWidget* parent = nullptr);
    ~PTPlayView() override;

    // Keeps the project, sets the current page to 1 and shows the background of page 1 (page image untouched).
    void setDataModel(std::shared_ptr<ProjectDataModel> model);
    std::shared_ptr<ProjectDataModel> dataModel() const { return m_model; }

    // Stops a running playback (one playViewDidStop), takes the loop flag, clamps the page to 0 .. imageCount,
    // makes it current and shows its background (static picture reloaded) and page image. `filesWritten`
    // runs on the reading worker before the first read: the writes of the page files still under way.
    void praperToPlay(qint64 page, bool loop, std::function<void()> filesWritten = {});
    // Starts playback from the current page in the given direction, after the delegate's veto.
    void play(bool reverse);
    // Ends the timer and sends playViewDidStop, also when nothing plays.
    void stop();
    // Shows a page after the delegate's veto, clamped to 0 .. imageCount, then reports it.
    void gotoPage(qint64 page);
    // Shows page 1's background (static picture reloaded) and image without changing the current page. Like
    // every operation here it is called on the main thread; the files are read on the player's worker.
    void ansyLoadDefaultPage();

    bool isPlaying() const { return m_playTimer.isActive(); }
    qint64 cuPage() const { return m_currentPage; }
    bool isReserve() const { return m_isReserve; }
    void setIsReserve(bool reserve) { m_isReserve = reserve; }
    bool isCircle() const { return m_isCircle; }
    void setIsCircle(bool circle) { m_isCircle = circle; }
    bool playMini() const { return m_playMini; }
    void setPlayMini(bool mini);
    // Whether pictures asked for are read at once; a small player's wait for its next paint otherwise.
    bool readsPictures() const { return !m_playMini || m_readsPictures; }
    PTPlayViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it (or destroys the player) before it goes away.
    void setDelegate(PTPlayViewDelegate* delegate) { m_delegate = delegate; }

    // The timer's action: advances by the whole page durations elapsed since the current page began.
    void stepPage();
    // Advances n pages in the playback's direction, wrapping when looping, ending the playback otherwise.
    void needStepPage(qint64 n);
    // Shows the background for a page; a static picture is reloaded only when `destory` is true.
    void updateBGImageWithPage(qint64 page, bool destory);
    // Loads and shows a page's image.
    void updateImageWithPage(qint64 page);

    // Seconds one page lasts for the current (or last) playback; infinite for a speed of 0.
    double offsetInterval() const { return m_offsetInterval; }
    // A null clock brings back the system's monotonic clock.
    void setClock(Clock clock);
    // What is on screen now (null when nothing is); the background is hidden while the project's switch is off.
    QImage shownPageImage() const { return m_pageImage; }
    QImage shownBackgroundImage() const { return m_bgImage; }
    bool isBackgroundShown() const { return m_bgVisible; }
    // Blocks until every image request made so far has been shown.
    void waitForImages();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void requestImage(bool background, const QString& path, bool keepWhenUnchanged);
    void showLoadedImage(bool background, quint64 generation, const QImage& image);
    QString pageImagePath(qint64 page) const;
    QString backgroundImagePath(qint64 page) const;
    qint64 clampedPage(qint64 page) const;
    void prefetchAfter(qint64 page);
    void endPlayback();
    // A small player painted: it reads the pictures it was asked for, and the small player painted longest
    // ago beyond the number that keep their pictures lets its pictures go.
    void notePainted();
    void readWaitingPictures();
    void releasePictures();

    std::shared_ptr<ProjectDataModel> m_model;
    bool m_playMini = false;
    bool m_isCircle = false;
    bool m_isReserve = false;
    bool m_bgVisible = true;
    QTimer m_playTimer;
    double m_offsetInterval = 0.0;
    double m_preInterval = 0.0;
    qint64 m_currentPage = 0;
    PTPlayViewDelegate* m_delegate = nullptr;
    Clock m_clock;
    QImage m_bgImage;
    QImage m_pageImage;
    QString m_bgPath;
    std::unique_ptr<PlayImageLoader> m_loader;
    bool m_readsPictures = false;
    // By slot (background, page): the picture last asked for, and the one waiting for the next paint.
    std::array<std::optional<QString>, 2> m_asked;
    std::array<std::optional<QString>, 2> m_waiting;
};
