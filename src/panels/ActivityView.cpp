#include "panels/ActivityView.h"

#include "panels/ActivityViewLayout.h"
#include "panels/Spinner.h"
#include "platform/MainThread.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The indicator made last; it clears itself when that view goes.
QPointer<ActivityView>& sharedActivityView()
{
    static QPointer<ActivityView> shared;
    return shared;
}

// Counts the indicators made: what a worker tells the indicator is queued, and is dropped when another
// indicator (another desk's) has come meanwhile.
std::atomic<quint64>& indicatorCount()
{
    static std::atomic<quint64> indicators{0};
    return indicators;
}

// Counts the begins and the indicators made: a progress reporter belongs to the run under way when it was made,
// and its reports are dropped once another run or another indicator has come.
std::atomic<quint64>& runCount()
{
    static std::atomic<quint64> runs{0};
    return runs;
}

}  // namespace

ActivityView::ActivityView(QWidget* parent)
    : MoveView(parent), m_activityView(new Spinner(this)), m_progressLbl(new QLabel(this))
{
    sharedActivityView() = this;
    m_indicator = ++indicatorCount();
    ++runCount();
    m_progressLbl->setAlignment(Qt::AlignCenter);
    m_progressLbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_progressLbl->font();
    font.setPointSize(16);
    m_progressLbl->setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(62, 42, 26));
    setPalette(p);
    placeSubviews();
    m_activityView->startAnimation();
    m_activityView->stopAnimation();
    hide();
}

ActivityView::~ActivityView() = default;

ActivityView* ActivityView::sharedInstance()
{
    return sharedActivityView();
}

void ActivityView::beginAnimationWithTitle(const QString& title)
{
    ++runCount();
    postState(true, title);
}

void ActivityView::changeAnimationWithTitle(const QString& title)
{
    postState(true, title);
}

void ActivityView::stopAnimation()
{
    postState(false, QString());
}

std::function<void(double)> ActivityView::progressReporter(const QString& title)
{
    auto shown = std::make_shared<std::atomic<int>>(-1);
    const quint64 run = runCount().load();
    return [title, shown, run](double fraction) {
        // Workers may report out of order: the text only moves forward.
        const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
        int previous = shown->load();
        while (percent > previous && !shown->compare_exchange_weak(previous, percent)) {
        }
        if (percent <= previous)
            return;
        // A report queued while another run began, or another desk's indicator came, is not theirs: it would put
        // its text over theirs, or run an indicator that nothing stops, which takes every press on its desk.
        postState(true, QStringLiteral("%1 %2%").arg(title).arg(percent), run);
    };
}

void ActivityView::postState(bool enable, const QString& message, std::optional<quint64> run)
{
    // Work on other threads (the picture import) reports through here too: the indicator is looked up and
    // changed on the main thread, in the order of the calls.
    MainThread::runOnMain([enable, message, run, indicator = indicatorCount().load()] {
        ActivityView* view = sharedInstance();
        if (view && view->m_indicator == indicator && (!run || *run == runCount().load()))
            view->stateShouldChange({{QStringLiteral("enable"), enable}, {QStringLiteral("message"), message}});
    });
}

void ActivityView::stateShouldChange(const QVariantMap& state)
{
    const bool enable = state.value(QStringLiteral("enable")).toBool();
    const QRectF frame = ActivityViewLayout::viewFrame(size(), enable);
    const qreal parentHeight = parentWidget() ? parentWidget()->height() : height();
    setGeometry(SpecGeometry::toQt(frame, parentHeight).toRect());
    if (enable) {
        show();
        raise();
        m_activityView->startAnimation();
    } else {
        m_activityView->stopAnimation();
    }
    m_progressLbl->setText(state.value(QStringLiteral("message")).toString());
}

bool ActivityView::isAnimating() const
{
    return m_activityView->isAnimating();
}

QString ActivityView::message() const
{
    return m_progressLbl->text();
}

void ActivityView::paintEvent(QPaintEvent* event)
{
    MoveView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(62, 42, 26, 90), 1));
    painter.setBrush(QColor(255, 251, 242, 225));
    const QRectF plate = SpecGeometry::toQt(ActivityViewLayout::plateFrame(size()), height());
    painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void ActivityView::layoutSubviews()
{
    placeSubviews();
    MoveView::layoutSubviews();
}

void ActivityView::placeSubviews()
{
    const QSizeF s = size();
    m_activityView->setGeometry(SpecGeometry::toQt(ActivityViewLayout::spinnerFrame(s), s.height()).toRect());
    m_progressLbl->setGeometry(SpecGeometry::toQt(ActivityViewLayout::labelFrame(s), s.height()).toRect());
}
