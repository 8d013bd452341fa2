#include "media/PTPlayView.h"

#include "media/PTPlayViewDelegate.h"
#include "media/PlayImageLoader.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int kStepMilliseconds = 20;
// Pages per second at a speed of 1 is 12.5: one page lasts 2 ticks of 1/25 s.
constexpr double kTicksPerPage = 2.0;
constexpr double kTickRate = 25.0;
// Far beyond any real page count, yet small enough that c + n never overflows.
constexpr double kMaxStep = 1e15;

bool isAnimatedBackground(int type)
{
    return type >= 3 && type <= 6;
}

// The small players that have their pictures, the one painted last first. Main thread only.
QList<PTPlayView*>& smallPlayersWithPictures()
{
    static QList<PTPlayView*> players;
    return players;
}

double monotonicSeconds()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

} // namespace

PTPlayView::PTPlayView(QWidget* parent)
    : QWidget(parent)
    , m_clock(monotonicSeconds)
    , m_loader(std::make_unique<PlayImageLoader>(
          this, [this](PlayImageLoader::Slot slot, quint64 generation, const QImage& image) {
              showLoadedImage(slot == PlayImageLoader::Background, generation, image);
          }))
{
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    m_playTimer.setInterval(kStepMilliseconds);
    m_playTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_playTimer, &QTimer::timeout, this, &PTPlayView::stepPage);
}

PTPlayView::~PTPlayView()
{
    smallPlayersWithPictures().removeOne(this);
}

void PTPlayView::setPlayMini(bool mini)
{
    m_playMini = mini;
    if (!mini) {
        smallPlayersWithPictures().removeOne(this);
        readWaitingPictures();
    }
}

void PTPlayView::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicSeconds);
}

void PTPlayView::setDataModel(std::shared_ptr<ProjectDataModel> model)
{
    m_model = std::move(model);
    m_loader->clearCache();
    m_currentPage = 1;
    requestImage(true, backgroundImagePath(1), false);
}

void PTPlayView::praperToPlay(qint64 page, bool loop, std::function<void()> filesWritten)
{
    if (isPlaying())
        stop();
    m_isCircle = loop;
    m_loader->clearCache();
    m_loader->waitBeforeReads(std::move(filesWritten));
    m_currentPage = clampedPage(page);
    updateBGImageWithPage(m_currentPage, true);
    updateImageWithPage(m_currentPage);
}

void PTPlayView::play(bool reverse)
{
    if (m_delegate && !m_delegate->playViewshouldPlay(this))
        return;
    m_isReserve = reverse;
    m_preInterval = m_clock();
    const double speed = m_model ? static_cast<double>(m_model->animationSpeed()) : 0.0;
    // A speed of 0 holds the page until stopped; any other speed that is not a positive number (a damaged
    // project) does the same, rather than walking the wrong way or feeding NaN into the step count.
    const bool moves = speed > 0.0 && std::isfinite(speed);
    m_offsetInterval = moves ? kTicksPerPage / (speed * kTickRate) : std::numeric_limits<double>::infinity();
    m_playTimer.start();
    prefetchAfter(m_currentPage);
    if (m_delegate)
        m_delegate->playViewDidPlay(this);
}

void PTPlayView::stop()
{
    m_playTimer.stop();
    if (m_delegate)
        m_delegate->playViewDidStop(this);
}

void PTPlayView::stepPage()
{
    if (!isPlaying())
        return;
    const double elapsed = m_clock() - m_preInterval;
    if (!(elapsed >= m_offsetInterval))
        return;
    const double steps = std::floor(elapsed / m_offsetInterval);
    // The part of a page already spent carries over, so playback keeps time with the clock.
    m_preInterval += steps * m_offsetInterval;
    needStepPage(static_cast<qint64>(std::min(steps, kMaxStep)));
}

void PTPlayView::needStepPage(qint64 n)
{
    const qint64 count = m_model ? m_model->imageCount() : 0;
    const qint64 current = m_currentPage;
    const qint64 target = m_isReserve ? current - n : current + n;
    if (target >= 1 && target <= count) {
        gotoPage(target);
        return;
    }
    if (!m_isCircle) {
        endPlayback();
        return;
    }
    // Wrapping by whole loops keeps a tick that comes more than one loop late (the main thread was
    // blocked, the machine slept) on a real page instead of ending the loop or landing on a blank page.
    if (count == 0) {
        gotoPage(0);
        return;
    }
    const qint64 offset = (target - 1) % count;
    gotoPage((offset < 0 ? offset + count : offset) + 1);
}

void PTPlayView::endPlayback()
{
    gotoPage(m_isReserve ? (m_model ? m_model->imageCount() : 0) : 1);
    // The delegate may have stopped the player from its page report; that stop was this playback's notice.
    if (isPlaying())
        stop();
}

void PTPlayView::gotoPage(qint64 page)
{
    if (m_delegate && !m_delegate->playViewshouldPlay(this, page))
        return;
    m_currentPage = clampedPage(page);
    updateBGImageWithPage(m_currentPage, false);
    updateImageWithPage(m_currentPage);
    if (isPlaying())
        prefetchAfter(m_currentPage);
    if (m_delegate)
        m_delegate->playViewDidPlay(this, m_currentPage);
}

void PTPlayView::ansyLoadDefaultPage()
{
    updateBGImageWithPage(1, true);
    updateImageWithPage(1);
}

void PTPlayView::updateBGImageWithPage(qint64 page, bool destory)
{
    if (!m_model || !m_model->backgroundEnabled()) {
        if (m_bgVisible) {
            m_bgVisible = false;
            update();
        }
        return;
    }
    if (!m_bgVisible) {
        m_bgVisible = true;
        update();
    }
    if (isAnimatedBackground(m_model->backgroundType()) || destory)
        requestImage(true, backgroundImagePath(page), !destory);
}

void PTPlayView::updateImageWithPage(qint64 page)
{
    requestImage(false, pageImagePath(page), false);
}

void PTPlayView::waitForImages()
{
    m_loader->waitForIdle();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void PTPlayView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (m_playMini)
        notePainted();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_bgVisible && !m_bgImage.isNull())
        painter.drawImage(rect(), m_bgImage);
    if (!m_pageImage.isNull())
        painter.drawImage(rect(), m_pageImage);
}

void PTPlayView::requestImage(bool background, const QString& path, bool keepWhenUnchanged)
{
    if (background) {
        // Animated backgrounds repeat frames for several pages (and stopping ones hold their last frame):
        // the picture on screen is already the right one.
        if (keepWhenUnchanged && path == m_bgPath)
            return;
        m_bgPath = path;
    }
    const auto slot = background ? PlayImageLoader::Background : PlayImageLoader::Page;
    m_asked[slot] = path;
    if (!readsPictures()) {
        // What is on its way for the slot was asked for before this.
        m_loader->forget(slot);
        m_waiting[slot] = path;
        return;
    }
    m_loader->request(slot, path);
}

void PTPlayView::notePainted()
{
    QList<PTPlayView*>& players = smallPlayersWithPictures();
    players.removeOne(this);
    players.prepend(this);
    if (!m_readsPictures) {
        m_readsPictures = true;
        readWaitingPictures();
    }
    for (qsizetype i = players.size() - 1; i >= 0 && players.size() > kSmallPlayersWithPictures; --i) {
        PTPlayView* player = players[i];
        if (player == this || player->isPlaying())
            continue;
        players.removeAt(i);
        player->releasePictures();
    }
}

void PTPlayView::readWaitingPictures()
{
    for (const auto slot : {PlayImageLoader::Background, PlayImageLoader::Page}) {
        if (std::optional<QString> path = std::exchange(m_waiting[slot], std::nullopt))
            m_loader->request(slot, *path);
    }
}

void PTPlayView::releasePictures()
{
    m_readsPictures = false;
    for (const auto slot : {PlayImageLoader::Background, PlayImageLoader::Page}) {
        m_loader->forget(slot);
        m_waiting[slot] = m_asked[slot];
    }
    m_loader->clearCache();
    m_bgImage = QImage();
    m_pageImage = QImage();
}

void PTPlayView::showLoadedImage(bool background, quint64 generation, const QImage& image)
{
    const auto slot = background ? PlayImageLoader::Background : PlayImageLoader::Page;
    if (generation != m_loader->latest(slot))
        return;
    (background ? m_bgImage : m_pageImage) = image;
    update();
}

QString PTPlayView::pageImagePath(qint64 page) const
{
    if (!m_model)
        return {};
    return m_playMini ? m_model->iconFullPathAtPage(page, false) : m_model->snapshotFullPathAtPage(page, false);
}

QString PTPlayView::backgroundImagePath(qint64 page) const
{
    if (!m_model)
        return {};
    if (isAnimatedBackground(m_model->backgroundType())) {
        const QString name = m_model->curBackgroundName().value_or(QString());
        if (name.isEmpty())
            return {};
        const BackgroundLibrary& library = PTDataModel::sharedModel().backgroundLibrary();
        return m_playMini ? library.dynamicBackgroundIconFullPathWithBackgroundName(name, page)
                          : library.dynamicBackgroundFullPathWithBackgroundName(name, page);
    }
    return m_playMini ? m_model->backgroundIconFullPath() : m_model->backgroundFullPath();
}

void PTPlayView::prefetchAfter(qint64 page)
{
    if (!readsPictures())
        return;
    // The next page is read while this one is shown, so that the step to it shows it at once.
    const qint64 count = m_model ? m_model->imageCount() : 0;
    qint64 next = m_isReserve ? page - 1 : page + 1;
    if (next < 1 || next > count) {
        if (!m_isCircle || count == 0)
            return;
        next = m_isReserve ? count : 1;
    }
    m_loader->prefetch(pageImagePath(next));
    if (m_model->backgroundEnabled() && isAnimatedBackground(m_model->backgroundType()))
        m_loader->prefetch(backgroundImagePath(next), PlayImageLoader::Background);
}

qint64 PTPlayView::clampedPage(qint64 page) const
{
    const qint64 count = m_model ? m_model->imageCount() : 0;
    return std::clamp<qint64>(page, 0, count);
}
